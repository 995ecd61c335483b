#pragma once

#include <algorithm>
#include <array>

// The numbers characters go by, in the store, in picture names and on the
// command line: hiragana 1 to 50, kanji 51 to 100, katakana 101 to 150. The
// kana tables leave four places of the ya and wa rows empty, so those numbers
// stand for no character.
inline constexpr int kFirstCharacterNumber = 1;
inline constexpr int kLastCharacterNumber = 150;
inline constexpr std::array<int, 8> kEmptyCharacterNumbers = {37, 39, 47, 49, 137, 139, 147, 149};

constexpr bool isEmptyCharacterNumber(int number) {
  return std::find(kEmptyCharacterNumbers.begin(), kEmptyCharacterNumbers.end(), number) !=
         kEmptyCharacterNumbers.end();
}

// Whether the number is one of a character.
constexpr bool isCharacterNumber(int number) {
  return number >= kFirstCharacterNumber && number <= kLastCharacterNumber && !isEmptyCharacterNumber(number);
}
