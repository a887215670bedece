/*
 * Prints the stored requests as text lines by handing a row-printing callback to the store; a
 * failure to open or read gives status 2.
 */
#include "dump_command.h"

#include "line_escape.h"
#include "request_store.h"

namespace backend {

int runDump(const std::string& dbPath, std::ostream& out, std::ostream& err) {
    std::string error;
    // Read-only: a mistyped name must not leave an empty database behind.
    auto store = RequestStore::open(dbPath, RequestStore::Access::ReadOnly, error);
    if (!store) {
        err << "rubout-backend: " << error << "\n";
        return 2;
    }
    const bool read = store->forEach(
        [&out](const RequestRow& row) {
            out << row.receivedAt << ' ' << escapeForLine(row.method) << ' ' << escapeForLine(row.path) << ' '
                << row.status << " access-key:" << (row.hasAccessKey ? "yes" : "no") << ' ' << escapeForLine(row.body)
                << '\n';
        },
        error);
    // Rows printed before a failed read stay in the output and are flushed ahead of the error
    // message.
    out.flush();
    if (!read) {
        err << "rubout-backend: cannot read " << dbPath << ": " << error << "\n";
        return 2;
    }
    return 0;
}

}  // namespace backend
