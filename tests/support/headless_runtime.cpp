/*
 * Makes the engine on its own temporary data folder first, since installing the static entries
 * needs it.
 */
#include "support/headless_runtime.h"

HeadlessRuntime::HeadlessRuntime(double step, bool headless) {
    engine::Runtime::Options o;
    o.dataDir = dir.str();
    o.headless = headless;
    o.fixedStep = step;
    rt = std::make_unique<engine::Runtime>(o);
    staticEntries.emplace(*rt);
    rt->log.setEchoToStderr(false);
    rt->log.setCapture(true);
}
