/*
 * Starts with no SDK installed, so current() returns null until an AdMediationInstallation exists.
 */
#include "engine/adapters/ad_mediation_sdk.h"

AdMediationSdk* AdMediationSdk::installed_ = nullptr;
