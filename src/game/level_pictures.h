#pragma once

#include <string>
#include <vector>

#include "game/level_catalogue.h"

// The picture files a level shows: its tree's and its templates' (the win picture, the next
// phases, the ticks), each once, in tree order, joined to the content folder.
std::vector<std::string> levelPictureFiles(const LoadedLevel& level, const std::string& contentDir);

// The pictures of every level of the catalogue, level after level in play order from this
// level number on (the catalogue repeats), for decoding ahead in that order.
std::vector<std::string> picturesInPlayOrder(const std::vector<Level>& catalogue, int fromLevel);
