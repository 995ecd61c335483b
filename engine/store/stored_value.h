#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace engine {

// One saved value. The alternative in use is the value's type: a key read as
// another type than it was written with answers that type's zero.
using StoredValue = std::variant<std::int32_t, float, std::string, bool>;

enum class StoredType { Integer, Float, Text, Boolean };

inline StoredType typeOf(const StoredValue& value) { return static_cast<StoredType>(value.index()); }

const char* typeName(StoredType type);

// Whether a value read back from the file is one the program could have
// saved under that key; a refused value reads as absent.
using ValueCheck = std::function<bool(const std::string& key, const StoredValue& value)>;

}  // namespace engine
