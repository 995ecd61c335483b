/*
 * Turns the character numbers into a closed ring in which previous() undoes next(). Both replace a
 * number without a character by 1 first, then treat the three block ends apart from the ordinary
 * step.
 */
#include "practice/page_order.h"

#include <algorithm>
#include <array>

namespace page_order {

namespace {

constexpr std::array<int, 8> kEmptyNumbers = {37, 39, 47, 49, 137, 139, 147, 149};

bool isEmpty(int number) {
  return std::find(kEmptyNumbers.begin(), kEmptyNumbers.end(), number) != kEmptyNumbers.end();
}

}  // namespace

bool isCharacter(int number) { return number >= 1 && number <= 150 && !isEmpty(number); }

int characterOrFirst(int number) { return isCharacter(number) ? number : 1; }

int next(int number) {
  number = characterOrFirst(number);
  switch (number) {
    case 100:
      return 1;
    case 50:
      return 101;
    case 150:
      return 51;
    default:
      break;
  }
  // Gaps are one number wide, so a step of two clears them: 36 goes to 38.
  return isEmpty(number + 1) ? number + 2 : number + 1;
}

int previous(int number) {
  number = characterOrFirst(number);
  switch (number) {
    case 1:
      return 100;
    case 51:
      return 150;
    case 101:
      return 50;
    default:
      break;
  }
  return isEmpty(number - 1) ? number - 2 : number - 1;
}

}  // namespace page_order
