#pragma once

#include "engine/text/label.h"

// The words that stand on a paper whose stored picture is missing or
// unreadable (the disk was full when it was judged), so that a blank paper is
// not taken for an attempt written without ink. `width` and `fontSize` are the
// points it is shown at; it is centred on its position.
engine::Label* missingPictureNote(float width, float fontSize);
