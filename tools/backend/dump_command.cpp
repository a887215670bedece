#include "dump_command.h"

#include "line_escape.h"
#include "request_store.h"

namespace backend {

int runDump(const std::string& dbPath, std::ostream& out, std::ostream& err) {
    // Read-only: a mistyped name must not leave an empty database behind.
    engine::Result<std::unique_ptr<RequestStore>> store = RequestStore::open(dbPath, RequestStore::Access::ReadOnly);
    if (!store) {
        err << "rubout-backend: " << store.error() << "\n";
        return 2;
    }
    const engine::Result<void> read = store.value()->forEach([&out](const RequestRow& row) {
        out << row.receivedAt << ' ' << escapeForLine(row.method) << ' ' << escapeForLine(row.path) << ' ' << row.status
            << " access-key:" << (row.hasAccessKey ? "yes" : "no") << ' ' << escapeForLine(row.body) << '\n';
    });
    out.flush();
    if (!read) {
        err << "rubout-backend: cannot read " << dbPath << ": " << read.error() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace backend
