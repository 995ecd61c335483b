#pragma once

// Process-wide counters the screens share.
namespace globalShared {

// Grade-1 results since the title was last shown: the judgement counts up, the title sets it to 0.
extern int goodCounter;

}  // namespace globalShared
