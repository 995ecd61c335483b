#pragma once

#include <string_view>

// The character data's generated texts, compiled in: the centre line of every
// stroke ("number N" lines, then one "stroke x,y x,y …" line per stroke) and
// where each guide picture draws its stroke numbers ("radius R", then
// "number N x,y …"), both in the 480-unit grid.
std::string_view centreLinesText();
std::string_view guideNumbersText();
