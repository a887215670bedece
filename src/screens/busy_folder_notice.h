#pragma once

#include <string>

// A second game on a data folder that another game holds: the line that says
// so, shown in a window of its own for a few seconds (or until closed). Touches
// nothing of the folder. False when no window could be opened. The last frame
// goes to screenshotFile when one is given.
bool showBusyFolderNotice(const std::string& line, const std::string& contentDir, double seconds,
                          const std::string& screenshotFile = "");
