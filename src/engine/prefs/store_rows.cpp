/*
 * Loads the rows of the prefs table into a map, either through a connection the caller already
 * holds or from a file opened just for that read. A file is tried in up to three ways, each with
 * its own connection, and the first complete read wins. Every way ends in the same row loop, which
 * learns a value's type first and fetches texts and blobs separately, so their size is known
 * before memory is spent on them.
 */
#include "engine/prefs/store_rows.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine::prefs {

namespace {

// An OK code becomes SQLITE_ERROR, so a failure cannot pass for success with callers that look
// only at rc.
RowsRead failure(sqlite3* db, int rc, const char* during) {
    return {rc == SQLITE_OK ? SQLITE_ERROR : rc, std::string(during) + ": " + sqlite3_errmsg(db)};
}

struct BlobDeleter {
    void operator()(sqlite3_blob* b) const { sqlite3_blob_close(b); }
};

// The name comes from typeof() in the query: the value column is NULL for texts and blobs, so its
// own column type would not tell them apart.
int typeNamed(const unsigned char* name) {
    const std::string_view n = name ? reinterpret_cast<const char*>(name) : "";
    if (n == "integer") return SQLITE_INTEGER;
    if (n == "real") return SQLITE_FLOAT;
    if (n == "text") return SQLITE_TEXT;
    if (n == "blob") return SQLITE_BLOB;
    return SQLITE_NULL;
}

RowsRead readWith(sqlite3* db, StoredValues& out) {
    const std::string sql = std::string("SELECT key, ") + kValueColumns + " FROM prefs";
    sqlite::Statement s = sqlite::prepare(db, sql.c_str());
    if (!s) return failure(db, sqlite3_extended_errcode(db), "cannot be read");
    // Filled apart from out, so a read that fails midway leaves out as it was for the next way of
    // opening.
    StoredValues rows;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        // A TEXT column can still hold a blob as key; such a row is skipped and the others are
        // kept.
        if (sqlite3_column_type(s.get(), 0) != SQLITE_TEXT) continue;
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)),
                        static_cast<size_t>(sqlite3_column_bytes(s.get(), 0)));
        StoredValue value;
        // The key is column 0, so type, number and rowid are columns 1, 2 and 3.
        const int read = readBoundedValue(db, s.get(), 1, kMaxValueBytes, value);
        if (read != SQLITE_OK) return failure(db, read, "cannot be read");
        rows.insert_or_assign(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) return failure(db, rc, "cannot be read");
    out = std::move(rows);
    return {};
}

enum class Way { Shared, Exclusive, Immutable };

// A URI for the file, with the characters a URI gives meaning to escaped.
std::string uriOf(const std::string& file) {
    std::string uri = "file:";
    for (char c : file) {
        // For example, a?b.db becomes file:a%3Fb.db?immutable=1; unescaped, the name would end at
        // its own question mark.
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

RowsRead openAndRead(const std::string& file, Way way, StoredValues& out) {
    sqlite3* raw = nullptr;
    const bool immutable = way == Way::Immutable;
    // The exclusive lock needs a descriptor open for writing; nothing is written through it.
    int flags = (way == Way::Exclusive ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX |
                SQLITE_OPEN_EXRESCODE | (immutable ? SQLITE_OPEN_URI : 0);
    int rc = sqlite3_open_v2(immutable ? uriOf(file).c_str() : file.c_str(), &raw, flags, nullptr);
    // Owned before rc is checked, because a failed open can still leave a handle to close.
    sqlite::Connection db(raw);
    if (rc != SQLITE_OK)
        return {rc, std::string("cannot be opened: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))};
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(db.get(), 0);
    // An exclusive lock lets SQLite keep the log's index in its own memory
    // instead of the -shm file, which a full disk or a read-only folder refuses.
    if (way == Way::Exclusive &&
        sqlite3_exec(db.get(), "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure(db.get(), sqlite3_extended_errcode(db.get()), "cannot be read");
    RowsRead read = readWith(db.get(), out);
    // The exclusive way has write access, so an ordinary close could change the main file.
    sqlite::closeWithoutCheckpoint(db);
    return read;
}

}  // namespace

int readBoundedValue(sqlite3* db, sqlite3_stmt* s, int first, std::size_t maxBytes, StoredValue& out) {
    out = {};
    out.type = typeNamed(sqlite3_column_text(s, first));
    if (out.type == SQLITE_INTEGER) out.integer = sqlite3_column_int64(s, first + 1);
    if (out.type == SQLITE_FLOAT) out.real = sqlite3_column_double(s, first + 1);
    if (out.type != SQLITE_TEXT && out.type != SQLITE_BLOB) return SQLITE_OK;
    sqlite3_blob* raw = nullptr;
    int rc = sqlite3_blob_open(db, "main", "prefs", "value", sqlite3_column_int64(s, first + 2), 0, &raw);
    std::unique_ptr<sqlite3_blob, BlobDeleter> blob(raw);
    if (rc != SQLITE_OK) return rc;
    out.bytes = sqlite3_blob_bytes(blob.get());
    // With a bound of 4194304, a value of that size is read and one a byte longer is only flagged,
    // still with SQLITE_OK.
    if (static_cast<std::size_t>(out.bytes) > maxBytes) {
        out.oversized = true;
        return SQLITE_OK;
    }
    out.text.resize(static_cast<std::size_t>(out.bytes));
    return out.bytes == 0 ? SQLITE_OK : sqlite3_blob_read(blob.get(), out.text.data(), static_cast<int>(out.bytes), 0);
}

RowsRead readAllRows(sqlite3* db, StoredValues& out) { return readWith(db, out); }

RowsRead readRowsReadOnly(const std::string& file, StoredValues& out) {
    RowsRead shared = openAndRead(file, Way::Shared, out);
    // This result is kept to the end: when the fallbacks fail too, the caller gets the first
    // problem, not theirs.
    if (shared.rc == SQLITE_OK) return shared;
    if (openAndRead(file, Way::Exclusive, out).rc == SQLITE_OK) return {};
    // Without a log (or with an empty one) beside it the main file holds every committed value, and
    // can be read with no lock and no -shm at all.
    std::error_code ec;
    const auto logSize = std::filesystem::file_size(file + "-wal", ec);
    if ((ec || logSize == 0) && openAndRead(file, Way::Immutable, out).rc == SQLITE_OK) return {};
    return shared;
}

}  // namespace engine::prefs
