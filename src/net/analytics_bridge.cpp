/*
 * Forwards a named event to the analytics library once Firebase_Analytics has recorded a
 * successful start, and otherwise drops it without queuing.
 */
#include "net/analytics_bridge.h"

#include "engine/adapters/analytics_sdk.h"
#include "engine/core/world.h"
#include "net/firebase_analytics.h"

void AnalyticsBridge::LogEventFirebase(const std::string& eventName) {
    Firebase_Analytics* analytics = Firebase_Analytics::current;
    if (!analytics || !analytics->isInit_firebase()) return;
    if (AnalyticsSdk* sdk = engine::serviceFor<AnalyticsSdk>(*analytics)) sdk->logEvent(eventName);
}
