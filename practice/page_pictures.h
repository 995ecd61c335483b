#pragma once

#include <string>
#include <vector>

// The pictures the practice page of a character shows from its start: its
// paper, buttons and marks, the character's own pictures, the judgement's
// stamps, and, when the strip has thumbnails, their stamps and digits. Read
// together on a few threads as the page is built, instead of one after another.
std::vector<std::string> pagePictures(int character, bool withThumbnails);
