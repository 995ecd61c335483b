#pragma once

#include <string>

namespace engine {
class Files;
}

// Points `files` at the game's assets when neither --assets nor TENARAI_ASSETS
// names them: the folder the install put beside the executable's own prefix, or,
// for a build, the `assets` link beside the build's executable. Found from where
// the executable is, so an installed tree still works when moved, and a copy of
// the game never reads another copy's assets. False, with the places looked at
// in `error`, when neither is there.
bool findAssetsBesideExecutable(engine::Files& files, std::string& error);
