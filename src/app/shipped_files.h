#pragma once

#include <string>

// Where the shipped data (levels, art, translations) and settings are.
std::string findContentDir();
std::string findShippedSettings();
