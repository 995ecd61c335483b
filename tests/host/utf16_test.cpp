/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions: well-formed text comes back
 * unchanged, and malformed input turns into U+FFFD while the valid characters around it survive.
 */
#include "engine/host/utf16.h"

#include <gtest/gtest.h>

namespace {

struct Conversion {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

TEST(Utf16Test, WellFormedTextRoundTrips) {
  // The flag needs four bytes in UTF-8 and a surrogate pair in UTF-16. The nul row gives its
  // length, 3, since a plain literal would stop at the NUL.
  const std::vector<Conversion> cases = {
      {"empty", "", u""},
      {"ascii", "market://details?id=com.example", u"market://details?id=com.example"},
      {"two bytes", "caf\xc3\xa9", u"caf\u00e9"},
      {"kana", "てならい", u"てならい"},
      {"outside the basic plane", "\xf0\x9f\x8e\x8c", u"\U0001F38C"},
      {"nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& [name, utf8, utf16] : cases) {
    EXPECT_EQ(engine::utf8ToUtf16(utf8), utf16) << name;
    EXPECT_EQ(engine::utf16ToUtf8(utf16), utf8) << name;
  }
}

TEST(Utf16Test, IllFormedInputBecomesReplacementCharacters) {
  // One replacement stands for one bad byte, not for one bad sequence: the two bytes e3 81 give
  // two.
  const std::vector<Conversion> fromUtf8 = {
      {"lone continuation", "a\x80z", u"a\uFFFDz"},
      {"truncated sequence", "a\xe3\x81", u"a\uFFFD\uFFFD"},
      {"overlong", "\xc0\xaf", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond unicode", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead", "\xff", u"\uFFFD"},
  };
  for (const auto& [name, utf8, utf16] : fromUtf8) EXPECT_EQ(engine::utf8ToUtf16(utf8), utf16) << name;
  // An unpaired surrogate, high or low, becomes the three bytes ef bf bd.
  EXPECT_EQ(engine::utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xef\xbf\xbdx");
  EXPECT_EQ(engine::utf16ToUtf8(u"x" + std::u16string(1, char16_t(0xDC00))), "x\xef\xbf\xbd");
}

}  // namespace
