#include "engine/http/fetch_answer.h"

namespace engine {

long effectiveTimeoutMs(const HttpRequestSpec& spec) { return spec.timeoutMs > 0 ? spec.timeoutMs : 5000; }

HttpAnswer fetchAnswer(const HttpRequestSpec& spec, FetchEnd end) {
    if (end.status == 0) {
        const long limit = effectiveTimeoutMs(spec);
        // The browser says only that nothing came; the clock tells a time-out apart.
        if (end.elapsedMs >= limit)
            return HttpAnswer::failed("Operation timed out after " + std::to_string(limit) + " milliseconds");
        return HttpAnswer::failed("request failed: no answer reached the browser");
    }
    if (end.body.size() > spec.maxResponseBytes) return HttpAnswer::failed(tooLargeText(spec.maxResponseBytes));
    return HttpAnswer::answered(end.status, std::move(end.body));
}

}  // namespace engine
