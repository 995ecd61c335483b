#pragma once

#include <cstddef>

// What erasing one player's records did.
struct RecordReset {
  int charactersErased = 0;
  std::size_t keysCleared = 0;
  std::size_t picturesDeleted = 0;
  // Characters whose stored attempt count was larger than anything the store could hold.
  int damagedCounts = 0;
};

// Erases every record of `player` (the stored number: 1 or −130): per
// character the attempt count, the best score, and for each attempt its score,
// stroke verdicts, missed points, reached check points and picture. The keys change in one
// store transaction, so an interrupted reset leaves them whole or erased; the
// pictures go after it commits. A picture a kill leaves behind belongs to no
// stored attempt, so nothing shows it, and the next attempt of that number
// writes over it. A key that was never stored stays absent (it
// reads 0 all the same), so a player with nothing stored writes nothing.
RecordReset eraseRecords(int player);
