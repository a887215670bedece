#pragma once

#include <iosfwd>
#include <string>

// rubout --contact-sheet OUT.png: the start picture and the win picture of every level of
// contentDir/levels side by side, one pair per level in play order under its file name and
// title, for review at a glance. A level the game would skip gets a cell naming its fault.
// Needs no window. Returns 0 when the sheet was written, 2 when it could not be.
int runContactSheet(const std::string& outPng, const std::string& contentDir, std::ostream& err);
