#pragma once

#include <string>

#include "engine/store/stored_value.h"

// Whether a value read from the store is one the game could have saved under
// that key. The store reads a refused value as absent, so that a damaged or
// hostile count, scale or position never reaches a loop or a conversion.
bool isSoundStoredValue(const std::string& key, const engine::StoredValue& value);

// The highest attempt count believed: far beyond any player's practice, and
// far enough below the int range that every walk and every next attempt
// number stays inside it.
inline constexpr int kMaxStoredAttempts = 1 << 24;
