/*
 * Keeps requests in an SQLite table over one connection, which insert() and forEach() share under
 * one mutex. open() sets up the connection and, for read-write access, the table and the statement
 * that insert() reuses for each row; forEach() prepares its own select. Failures come back as
 * values holding a reason, mostly SQLite's own message.
 */
#include "request_store.h"

#include <sqlite3.h>

namespace backend {

namespace {

// The insert names no id, so SQLite numbers the rows itself, and reading by id gives them in the
// order they were inserted.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS requests("
    "id INTEGER PRIMARY KEY, received_at TEXT NOT NULL, method TEXT NOT NULL, path TEXT NOT NULL, "
    "has_access_key INTEGER NOT NULL, body TEXT NOT NULL, status INTEGER NOT NULL)";
constexpr const char* kInsert =
    "INSERT INTO requests(received_at, method, path, has_access_key, body, status) VALUES(?, ?, ?, ?, ?, ?)";
constexpr const char* kSelectAll =
    "SELECT received_at, method, path, has_access_key, body, status, id FROM requests ORDER BY id";

std::string columnText(sqlite3_stmt* statement, int column) {
    // The text is asked for before its size, because fetching it may convert the value and the
    // size must be that of the converted form. Using the size keeps text after a NUL byte.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return "";
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

bool bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // Bodies are bound with their length: they may hold NUL bytes.
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

}  // namespace

void RequestStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void RequestStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

RequestStore::RequestStore(OpenKey, Database db) : db_(std::move(db)) {}
RequestStore::~RequestStore() {
    // Statements go before the connection they belong to.
    insert_.reset();
}

engine::Result<std::unique_ptr<RequestStore>> RequestStore::open(const std::string& path, Access access) {
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    // Owned before the result is checked, since a failed open usually still leaves a handle that
    // must be closed. The handle is null only when SQLite could not allocate it, and then the
    // message comes from the code alone.
    Database db(raw);
    if (opened != SQLITE_OK)
        return engine::Failure{"cannot open " + path + ": " + (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(opened))};
    // A dump may read while the server writes.
    sqlite3_busy_timeout(db.get(), 2000);
    auto store = std::make_unique<RequestStore>(OpenKey{}, std::move(db));
    // Read-only access leaves insert_ empty, which is how insert() knows to refuse.
    if (access == Access::ReadWrite) {
        char* message = nullptr;
        if (sqlite3_exec(store->db_.get(), kCreateTable, nullptr, nullptr, &message) != SQLITE_OK) {
            // The message belongs to SQLite, so it is copied before it is freed.
            std::string why = path + " cannot be used: " + (message ? message : "unknown error");
            sqlite3_free(message);
            return engine::Failure{std::move(why)};
        }
        // Preparing now finds a table of another shape before any request is lost.
        engine::Result<Statement> insert = store->prepare(kInsert);
        if (!insert) return engine::Failure{path + " cannot be used: " + insert.error()};
        store->insert_ = std::move(insert).value();
    }
    return store;
}

// Takes no lock itself: forEach() already holds the mutex, which cannot be locked twice by one
// thread, and open() calls this before anyone else has the store.
engine::Result<RequestStore::Statement> RequestStore::prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr) != SQLITE_OK)
        return engine::Failure{sqlite3_errmsg(db_.get())};
    return Statement(raw);
}

engine::Result<void> RequestStore::insert(const RequestRow& row) {
    std::lock_guard lock(mutex_);
    if (!insert_) return engine::Failure{"the file was opened read-only"};
    sqlite3_stmt* statement = insert_.get();
    // A statement must be reset before it can be bound again. Clearing the bindings keeps no value
    // from the row before.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    const bool bound = bindText(statement, 1, row.receivedAt) && bindText(statement, 2, row.method) &&
                       bindText(statement, 3, row.path) &&
                       sqlite3_bind_int(statement, 4, row.hasAccessKey ? 1 : 0) == SQLITE_OK &&
                       bindText(statement, 5, row.body) && sqlite3_bind_int(statement, 6, row.status) == SQLITE_OK;
    if (!bound || sqlite3_step(statement) != SQLITE_DONE) {
        // The message is copied before the reset, as later calls on the connection may replace it.
        // The reset then leaves the statement ready for the next row.
        engine::Failure failed{sqlite3_errmsg(db_.get())};
        sqlite3_reset(statement);
        return failed;
    }
    sqlite3_reset(statement);
    return {};
}

// The mutex is held for the whole walk, so inserts from other threads wait until it ends, and
// `visit` must not call insert() or forEach() on this store: it would wait for itself.
engine::Result<void> RequestStore::forEach(const std::function<void(const RequestRow&)>& visit) {
    std::lock_guard lock(mutex_);
    engine::Result<Statement> prepared = prepare(kSelectAll);
    if (!prepared) return prepared.failure();
    const Statement select = std::move(prepared).value();
    int step;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        RequestRow row;
        row.receivedAt = columnText(select.get(), 0);
        row.method = columnText(select.get(), 1);
        row.path = columnText(select.get(), 2);
        row.hasAccessKey = sqlite3_column_int(select.get(), 3) != 0;
        row.body = columnText(select.get(), 4);
        row.status = sqlite3_column_int(select.get(), 5);
        row.id = sqlite3_column_int64(select.get(), 6);
        visit(row);
    }
    // The loop ends on anything but a row, and only SQLITE_DONE means the table was read to its
    // end. Rows visited before an error have already been handed over.
    if (step != SQLITE_DONE) return engine::Failure{sqlite3_errmsg(db_.get())};
    return {};
}

}  // namespace backend
