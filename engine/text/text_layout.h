#pragma once

#include <string>
#include <vector>

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// One laid-out line: the code points [begin, end) of the text, and its width.
// Spaces at which a line was broken are not part of either line.
struct TextLine {
  std::size_t begin = 0;
  std::size_t end = 0;
  float width = 0;
};

// Breaks text into lines. Explicit line feeds always break. With a maximum
// width above 0, a line that would grow wider breaks at the last place that
// ends a phrase: a space, or in Japanese script a place after punctuation or
// after a particle (の, を, は, が, に, で, と, も, へ, や) followed by a new
// word. Only when no such place fits does it break between any two Japanese or
// Chinese characters; never before closing punctuation or a small kana, which
// stay with the character before them, nor inside or before a verb ending such
// as ました, ません or でした. A word wider than the whole width is
// broken between characters. With `balance`, the lines are made as even as
// they can be without adding a line or splitting another phrase, as a centred
// message wants. `advances` holds the width of each code point, in the unit of
// `maxWidth`.
std::vector<TextLine> breakLines(const std::u32string& text, const std::vector<float>& advances,
                                 float maxWidth, bool balance = false);

// Whether a line may break right before `c`, with no space there.
bool breaksBetweenCharacters(char32_t c);

}  // namespace engine
