#pragma once

#include <string>

namespace engine {
class KeyValueStore;
}

// What tidying the attempt pictures at start did.
struct PictureTidy {
  int removed = 0;   // pictures no stored attempt points at
  int setAside = 0;  // pictures kept, but out of the way of new attempts
  std::string asideIn;
};

// Squares the attempt pictures in `directory` with the records in `store`,
// before any attempt is made:
// - a picture beyond its character's stored attempt count belongs to no
//   attempt (erased by a reset the process did not finish, or written just
//   before a kill kept its records from landing) and is removed;
// - when the store was just set aside as damaged, or a count cannot be read
//   while that attempt's score can, the pictures are moved into a folder
//   beside the store, so new attempts numbered from 1 never overwrite them;
// - a link or anything else that is not a plain file at a picture's name is
//   moved aside the same way and never followed.
// Nothing is touched when the store cannot be written: its records are not
// the ones the next start will see.
PictureTidy tidyAttemptPictures(const engine::KeyValueStore& store, const std::string& directory);
