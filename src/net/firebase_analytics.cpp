/*
 * Starts the library's dependency check and, if it succeeds, switches collection on and sets the
 * flag that AnalyticsBridge tests before sending.
 */
#include "net/firebase_analytics.h"

#include "engine/adapters/analytics_sdk.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

void Firebase_Analytics::start() {
    AnalyticsSdk* sdk = engine::serviceFor<AnalyticsSdk>(*this);
    if (!sdk) {
        engine::logError("analytics dependencies are not resolved: no analytics library in this build");
        return;
    }
    // The callback holds its own share of the flag and does not capture this, so a late answer
    // still writes to live memory.
    sdk->checkAndFixDependencies([sdk, flag = isInit_firebase_](AnalyticsSdk::DependencyStatus status) {
        if (status == AnalyticsSdk::DependencyStatus::Available) {
            sdk->setAnalyticsCollectionEnabled(true);
            // Set last, so that isInit_firebase turns true only after collection was enabled.
            flag->store(true);
        } else {
            engine::logError("analytics dependencies are not resolved: " + AnalyticsSdk::statusName(status));
        }
    });
}
