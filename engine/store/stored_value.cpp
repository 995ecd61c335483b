/*
 * Maps a stored value's type tag to a fixed lower-case word, with "unknown" for a tag outside the
 * enumerators.
 */
#include "engine/store/stored_value.h"

namespace engine {

const char* typeName(StoredType type) {
  switch (type) {
    case StoredType::Integer:
      return "integer";
    case StoredType::Float:
      return "float";
    case StoredType::Text:
      return "text";
    case StoredType::Boolean:
      return "boolean";
  }
  return "unknown";
}

}  // namespace engine
