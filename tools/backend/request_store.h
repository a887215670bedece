#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

// One request as it is kept: keys already taken out by the caller.
struct RequestRow {
    long long id = 0;  // set when read back
    std::string receivedAt;
    std::string method;
    std::string path;
    bool hasAccessKey = false;
    std::string body;
    int status = 0;
};

// The SQLite file of received requests, table
// requests(id, received_at, method, path, has_access_key, body, status).
// Safe to use from several server threads.
class RequestStore {
public:
    enum class Access { ReadWrite, ReadOnly };

    // Opens the file (ReadWrite makes it and its table when missing). A
    // failure says why; a file that is not ours is never changed.
    static engine::Result<std::unique_ptr<RequestStore>> open(const std::string& path, Access access);

    // Only open() can make one; the key keeps the constructor to itself.
    class OpenKey {
        friend class RequestStore;
        OpenKey() = default;
    };
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    RequestStore(OpenKey, Database db);

    ~RequestStore();
    RequestStore(const RequestStore&) = delete;
    RequestStore& operator=(const RequestStore&) = delete;

    // Fails with the reason when the row could not be written.
    engine::Result<void> insert(const RequestRow& row);
    // Calls `visit` for every row in the order received.
    engine::Result<void> forEach(const std::function<void(const RequestRow&)>& visit);

private:
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    engine::Result<Statement> prepare(const char* sql);

    std::mutex mutex_;
    Database db_;
    Statement insert_;
};

}  // namespace backend
