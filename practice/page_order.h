#pragma once

// The order in which the practice page turns: hiragana 1..50, katakana
// 101..150, kanji 51..100, and round again; numbers without a character are
// skipped.
namespace page_order {

// Whether a number carries one of the 142 characters.
bool isCharacter(int number);
// `number` when it carries a character, else character 1.
int characterOrFirst(int number);
int next(int number);
int previous(int number);

}  // namespace page_order
