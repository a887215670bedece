/*
 * Reads the requests table straight from the SQLite file. One function takes a snapshot of the
 * rows, and the waiting one repeats it until enough rows are there or time runs out. Each snapshot
 * opens its own read-only connection, which the owning pointers close on every way out.
 */
#include "request_rows.h"

#include <sqlite3.h>

#include <memory>
#include <thread>

namespace {

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

std::string text(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length, so sqlite3_column_bytes counts the bytes of that same
    // UTF-8 form. NULL becomes an empty string.
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return value ? std::string(value, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

}  // namespace

std::vector<StoredRequest> readStoredRequests(const std::string& dbPath) {
    std::vector<StoredRequest> rows;
    sqlite3* raw = nullptr;
    sqlite3_open_v2(dbPath.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // sqlite3_open_v2 usually hands out a handle even when opening fails, and that one has to be
    // closed too; the prepare below then fails and the result is empty.
    std::unique_ptr<sqlite3, DatabaseCloser> db(raw);
    if (!db) return rows;
    sqlite3_busy_timeout(db.get(), 2000);
    sqlite3_stmt* rawStatement = nullptr;
    if (sqlite3_prepare_v2(db.get(),
                           "SELECT received_at, method, path, has_access_key, body, status FROM requests ORDER BY id",
                           -1, &rawStatement, nullptr) != SQLITE_OK) {
        return rows;
    }
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement(rawStatement);
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        rows.push_back({text(statement.get(), 0), text(statement.get(), 1), text(statement.get(), 2),
                        sqlite3_column_int(statement.get(), 3), text(statement.get(), 4),
                        sqlite3_column_int(statement.get(), 5)});
    }
    return rows;
}

std::vector<StoredRequest> waitForStoredRequests(const std::string& dbPath, std::size_t count,
                                                 std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<StoredRequest> rows = readStoredRequests(dbPath);
    // The count is a minimum. At the deadline a shorter list comes back, so its size still needs
    // checking.
    while (rows.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        rows = readStoredRequests(dbPath);
    }
    return rows;
}
