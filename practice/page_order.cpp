/*
 * Joins three runs of numbers into one ring: the switch handles the seams, and other steps move by
 * one, or by two over an empty number. next and previous mirror each other, so a seam changed in
 * one must change in both.
 */
#include "practice/page_order.h"

#include "app/character_numbers.h"

namespace page_order {

namespace {

bool isEmpty(int number) { return isEmptyCharacterNumber(number); }

}  // namespace

bool isCharacter(int number) { return isCharacterNumber(number); }

int characterOrFirst(int number) { return isCharacter(number) ? number : 1; }

// A number without a character counts as 1 before the step.
int next(int number) {
  number = characterOrFirst(number);
  switch (number) {
    case 100:
      return 1;
    case 50:
      return 101;
    case kLastCharacterNumber:
      return 51;
    default:
      break;
  }
  return isEmpty(number + 1) ? number + 2 : number + 1;
}

int previous(int number) {
  number = characterOrFirst(number);
  switch (number) {
    case 1:
      return 100;
    case 51:
      return kLastCharacterNumber;
    case 101:
      return 50;
    default:
      break;
  }
  return isEmpty(number - 1) ? number - 2 : number - 1;
}

}  // namespace page_order
