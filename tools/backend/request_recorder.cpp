/*
 * Cleans an exchange into a row, logs that row and then inserts it, so the log line and the store
 * show the same text. A failed insert is logged after the line it speaks of and is not reported to
 * the caller.
 */
#include "request_recorder.h"

#include "line_escape.h"
#include "redaction.h"
#include "utc_time.h"

namespace backend {

RequestRecorder::RequestRecorder(RequestStore& store, ConsoleLog& log, std::vector<std::string> secrets)
    : store_(store), log_(log), secrets_(std::move(secrets)) {}

void RequestRecorder::record(const Exchange& exchange) {
    RequestRow row;
    row.receivedAt = utcTimestamp();
    row.method = scrubSecrets(exchange.method, secrets_);
    // Removing by parameter name also hides a wrong or short key, which the scrub for known
    // secrets would leave.
    row.path = scrubSecrets(redactApiKeyParams(exchange.target), secrets_);
    row.hasAccessKey = exchange.hasAccessKey;
    row.body = scrubSecrets(exchange.body, secrets_);
    row.status = exchange.status;

    std::string line = row.receivedAt + " " + (row.method.empty() ? "-" : escapeForLine(row.method)) + " " +
                       (row.path.empty() ? "-" : escapeForLine(row.path)) + " -> " + std::to_string(row.status) + " (" +
                       std::to_string(row.body.size()) + " bytes" + (row.hasAccessKey ? ", access key" : "") + ")";
    log_.info(line);

    if (engine::Result<void> kept = store_.insert(row); !kept)
        log_.error("the request above was not kept: " + kept.error());
}

}  // namespace backend
