#include "support/headless_runtime.h"

HeadlessRuntime::HeadlessRuntime(double step) {
    engine::Runtime::Options o;
    o.dataDir = dir.str();
    o.headless = true;
    o.fixedStep = step;
    rt = std::make_unique<engine::Runtime>(o);
    rt->log.setEchoToStderr(false);
    rt->log.setCapture(true);
}
