#pragma once

#include <string>

// Game code's way into the analytics library: one event of that name without
// parameters, dropped unless the library is up. The completion rules call it
// here; the platform facade (CC_Interface) inherits it, so
// CC_Interface::LogEventFirebase is this same call.
class AnalyticsBridge {
public:
    static void LogEventFirebase(const std::string& eventName);
};
