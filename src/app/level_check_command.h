#pragma once

#include <iosfwd>
#include <string>

// rubout --check-levels [DIR]: one line per fault on out, a summary on err.
// Pictures and translations are looked up in the folder above DIR (as data/ is above data/levels).
// Design warnings follow the faults. Returns 1 when a level is faulty, 0 when all are sound
// (also with warnings), 2 when DIR is not a folder.
int runLevelCheck(const std::string& levelsDir, std::ostream& out, std::ostream& err);

// The content folder that a level folder belongs to.
std::string contentDirOfLevels(const std::string& levelsDir);
