/*
 * Serves the maker's page over HTTP: its files, JSON views of the received requests and a form
 * that reads and writes the remote configuration. A caller asks serves() first and then answer(),
 * which sends the request through route() and puts one set of headers on whatever comes back. The
 * two views of requests read the store afresh on each call and hand the rows to readRecords(), so
 * nothing is cached in between. Submitted values pass checkConfigForm() before the ConfigFile is
 * written.
 */
#include "maker_page.h"

#include <nlohmann/json.hpp>

#include "admin_token.h"
#include "line_escape.h"
#include "maker_page_files.h"
#include "record_kinds.h"

namespace backend {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kAssets = "/maker/";
constexpr std::string_view kApi = "/maker/api/";
constexpr std::size_t kMostRowsSent = 500;

Answer json(int status, const Json& body) {
    // Bodies come from anyone who can reach the server: invalid UTF-8 is replaced, never a throw.
    return {status, body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json"};
}

std::string param(const Incoming& request, const std::string& name) {
    const auto found = request.params.find(name);
    return found == request.params.end() ? "" : found->second;
}

bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// A store that cannot be read shows what was read before the fault, and the console says why.
std::vector<RequestRow> allRows(RequestStore& store, ConsoleLog& log) {
    // Rows keep the order forEach gives them. requests() walks them backwards and stops at the
    // first old id, so it counts on ids rising here.
    std::vector<RequestRow> rows;
    if (engine::Result<void> read = store.forEach([&](const RequestRow& row) { rows.push_back(row); }); !read)
        log.error("the maker's page cannot read the received requests: " + read.error());
    return rows;
}

// No value becomes JSON null, so a level without a median is not sent as zero seconds.
Json optionalNumber(const std::optional<double>& value) { return value ? Json(*value) : Json(); }

}  // namespace

// The store, the config file and the log are held by reference and must outlive the page. baseUrl_
// stays empty until setBaseUrl() is called, and saveConfig() passes it to the form check.
MakerPage::MakerPage(MakerPageSettings settings, RequestStore& store, ConfigFile& config, ConsoleLog& log)
    : settings_(std::move(settings)), store_(store), config_(config), log_(log) {}

bool MakerPage::serves(const std::string& method, const std::string& path) const {
    const bool reads = method == "GET" || method == "HEAD";
    // The page's own address is claimed only for reads: when it is "/", a POST there is a game
    // record and has to go on to the game's endpoints. Other paths under /maker/ are claimed
    // whatever the method.
    if (path == settings_.pagePath) return reads;
    return startsWith(path, kAssets);
}

namespace {

// Nothing from elsewhere, no framing by other sites, and the token in the
// address never leaves in a Referer.
Answer guarded(Answer answer) {
    // The assignment replaces all headers, so one set inside route() would be lost.
    answer.headers = {{"Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'; base-uri 'none'"},
                      {"X-Frame-Options", "DENY"},
                      {"Referrer-Policy", "no-referrer"},
                      {"X-Content-Type-Options", "nosniff"},
                      {"Cache-Control", "no-store"}};
    return answer;
}

}  // namespace

Answer MakerPage::answer(const Incoming& request) const { return guarded(route(request)); }

Answer MakerPage::route(const Incoming& request) const {
    const bool reads = request.method == "GET" || request.method == "HEAD";
    // Style and script go out before the token check, so anything else placed above that check
    // becomes public too.
    if (reads && request.path == "/maker/page.css") return {200, std::string(kMakerPageCss), "text/css; charset=utf-8"};
    if (reads && request.path == "/maker/page.js") {
        return {200, std::string(kMakerPageJs), "text/javascript; charset=utf-8"};
    }
    if (!isAdminToken(param(request, "token"), settings_.token)) {
        return {401, "this page needs the token the backend printed at its start\n", "text/plain"};
    }
    if (request.path == settings_.pagePath) return {200, std::string(kMakerPageHtml), "text/html; charset=utf-8"};
    // A path outside /maker/api/ leaves route empty, which matches no name below and ends in the
    // 404.
    const std::string route = startsWith(request.path, kApi) ? request.path.substr(kApi.size()) : "";
    if (route == "requests" && reads) return requests(request);
    if (route == "summary" && reads) return summary();
    if (route == "config" && reads) return configForm();
    if (route == "config" && request.method == "POST") return saveConfig(request);
    return {404, "not found\n", "text/plain"};
}

Answer MakerPage::requests(const Incoming& request) const {
    long long after = 0;
    try {
        // A missing number counts as 0. stoll throws both on text without a number and on one too
        // large for long long, and either becomes a 400.
        after = std::stoll(param(request, "after").empty() ? "0" : param(request, "after"));
    } catch (const std::exception&) {
        return {400, "after must be a request number\n", "text/plain"};
    }
    const std::vector<RequestRow> rows = allRows(store_, log_);
    // The records point into rows, so rows must stay alive and unchanged while they are used. All
    // rows are read even for a small answer, because a record's player comes from an earlier
    // notice.
    const std::vector<ReadRecord> records = readRecords(rows);
    Json list = Json::array();
    // Newest first, so the cap drops the oldest. With after=40 and ids up to 45, the rows 45 to 41
    // are sent and the loop stops at 40.
    for (auto record = records.rbegin(); record != records.rend() && list.size() < kMostRowsSent; ++record) {
        const RequestRow& row = *record->row;
        if (row.id <= after) break;
        list.push_back({{"id", row.id},
                        {"time", row.receivedAt},
                        {"method", row.method},
                        {"path", row.path},
                        {"status", row.status},
                        {"accessKey", row.hasAccessKey},
                        {"body", row.body},
                        {"kind", nameOf(record->kind)},
                        {"player", record->player},
                        {"level", record->level ? Json(*record->level) : Json()}});
    }
    // The total counts the rows read from the store, not those in this answer.
    return json(200, {{"requests", list}, {"total", rows.size()}});
}

Answer MakerPage::summary() const {
    const std::vector<RequestRow> rows = allRows(store_, log_);
    const Summary figures = summarize(readRecords(rows));
    Json levels = Json::array();
    for (const LevelFigures& level : figures.levels) {
        levels.push_back({{"level", level.level},
                          {"plays", level.plays},
                          {"fails", level.fails},
                          {"passes", level.passes},
                          {"medianPassSeconds", optionalNumber(level.medianPassSeconds)},
                          {"playersStoppedHere", level.playersStoppedHere}});
    }
    Json placements = Json::array();
    for (const PlacementFigures& placement : figures.placements) {
        placements.push_back({{"kind", placement.kind},
                              {"placement", placement.placement},
                              {"records", placement.records},
                              {"levels", placement.levels}});
    }
    return json(200, {{"levels", levels}, {"placements", placements}, {"players", figures.players}});
}

Answer MakerPage::configForm() const {
    const auto values = config_.formValues();
    // A failure here is one error text, while saveConfig() answers errors keyed by field.
    if (!values) return json(500, {{"error", values.error()}});
    Json fields = Json::array();
    for (const ConfigField& field : kConfigFields) {
        const std::string name(field.name);
        fields.push_back({{"name", name}, {"type", nameOf(field.type)}, {"value", values.value()[name]}});
    }
    return json(200, {{"fields", fields}, {"file", config_.path()}});
}

Answer MakerPage::saveConfig(const Incoming& request) const {
    if (request.bodyState != BodyState::Complete) return json(400, {{"errors", {{"form", "did not arrive whole"}}}});
    // With exceptions turned off a malformed body comes back as a discarded value, which the next
    // test refuses along with arrays and plain values.
    const Json body = Json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("values")) {
        return json(400, {{"errors", {{"form", "is not a JSON object with values"}}}});
    }
    const FormErrors errors = checkConfigForm(body["values"], settings_.linkPolicy, baseUrl_);
    if (!errors.empty()) {
        std::string refused;
        // Field names are escaped because a line break in one would split the log line.
        for (const auto& [field, why] : errors)
            refused += (refused.empty() ? "" : "; ") + escapeForLine(field) + " " + why;
        log_.warning("the maker's page: the configuration was not saved: " + refused);
        return json(400, {{"errors", errors}});
    }
    // Reached only with no form errors, so a failure here answers 500 where a refused form answers
    // 400.
    const auto saved = config_.save(body["values"]);
    if (!saved) {
        log_.error("the maker's page: " + saved.error());
        return json(500, {{"errors", {{"form", saved.error()}}}});
    }
    log_.info("the maker's page saved the configuration to " + config_.path() + "; the next query gets it");
    return json(200, {{"saved", true}, {"file", config_.path()}});
}

}  // namespace backend
