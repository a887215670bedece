#pragma once

#include <string>

namespace engine {

// Moments a page measures the game by ("FirstLevelDrawn"). In a web page the
// first time of each becomes Module.rubout<Name>Ms (performance.now()) once
// the frame that shows it is drawn; elsewhere nothing is kept.
void markMilestone(const std::string& name);
// Called by the frame loop after a frame is drawn.
void publishMilestones();

}  // namespace engine
