#pragma once

#include <sqlite3.h>

#include <memory>

namespace engine::sqlite {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

// Null when the statement cannot be prepared; sqlite3_errmsg tells why.
inline Statement prepare(sqlite3* db, const char* sql, unsigned flags = 0) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v3(db, sql, -1, flags, &s, nullptr);
    return Statement(s);
}

// Closing normally would fold the write-ahead log into the main file; a file
// about to be moved aside must keep the bytes it had.
inline void closeWithoutCheckpoint(Connection& db) {
    if (!db) return;
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    db.reset();
}

// The result code without its extended detail.
inline int primaryCode(int rc) { return rc & 0xff; }

inline bool isDamage(int rc) {
    int p = primaryCode(rc);
    return p == SQLITE_CORRUPT || p == SQLITE_NOTADB;
}

}  // namespace engine::sqlite
