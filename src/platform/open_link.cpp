/*
 * Takes a link through the engine check, the policy and then one outlet: the log, the runtime's
 * hook or the system.
 */
#include "platform/open_link.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "platform/open_link_policy.h"
#include "platform/system_link.h"

void openLink(const std::string& link) {
    engine::Runtime* rt = engine::StaticEntrySeam::runtime();
    if (!rt) {
        engine::logWarning("open-link: no engine running; not opened: " + printableLink(link));
        return;
    }
    if (std::string why = OpenLinkPolicy::fromSettings(rt->settings()).refusal(link); !why.empty()) {
        engine::logWarning("open-link: refused \"" + printableLink(link) + "\": " + why);
        return;
    }
    // Comes after the policy, so a headless log line in this form means the link was accepted, and
    // before the hook, which headless runs therefore never call.
    if (rt->headless()) {
        engine::logInfo("open-link: " + link);
        return;
    }
    if (rt->openLink) {
        rt->openLink(link);
        return;
    }
    if (std::string failed = handLinkToSystem(link); !failed.empty())
        engine::logWarning("open-link: the desktop could not open " + printableLink(link) + ": " + failed);
}
