/*
 * Marked names wait in one shared list until the publish call, which hands each to the page's
 * script and empties the list. The time recorded is that of publishing, not of marking.
 */
#include <emscripten.h>

#include <vector>

#include "engine/platform/milestones.h"

EM_JS(void, rubout_publish_milestone, (const char* name), {
    var key = "rubout" + UTF8ToString(name) + "Ms";
    if (Module[key] == undefined) Module[key] = performance.now();
});

namespace engine {

namespace {
std::vector<std::string>& marked() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void markMilestone(const std::string& name) { marked().push_back(name); }

void publishMilestones() {
    for (const std::string& name : marked()) rubout_publish_milestone(name.c_str());
    marked().clear();
}

}  // namespace engine
