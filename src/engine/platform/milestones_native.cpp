/*
 * Both calls do nothing here, so marked names are dropped.
 */
#include "engine/platform/milestones.h"

namespace engine {

void markMilestone(const std::string&) {}

void publishMilestones() {}

}  // namespace engine
