#pragma once

// State shared across scenes for the life of the process.
namespace globalShared {

// Grade-1 results since the title screen was last shown; the title resets it.
extern int goodCounter;

}  // namespace globalShared
