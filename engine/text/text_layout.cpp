#include "engine/text/text_layout.h"

#include <algorithm>

namespace engine {

namespace {

bool isIdeographic(char32_t c) {
  return (c >= 0x2e80 && c <= 0x9fff) ||  // radicals, punctuation, kana, CJK ideographs
         (c >= 0xac00 && c <= 0xd7af) ||  // hangul
         (c >= 0xf900 && c <= 0xfaff) ||  // compatibility ideographs
         (c >= 0xff00 && c <= 0xffef) ||  // full-width forms
         (c >= 0x20000 && c <= 0x3ffff);
}

// Characters that may not begin a line.
bool staysWithPrevious(char32_t c) {
  static const std::u32string kClosing =
      U"、。，．・：；？！ー」』）〕］｝〉》】…‥ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ,.!?:;)]}";
  return kClosing.find(c) != std::u32string::npos;
}

}  // namespace

bool breaksBetweenCharacters(char32_t c) { return isIdeographic(c) && !staysWithPrevious(c); }

std::vector<TextLine> breakLines(const std::u32string& text, const std::vector<float>& advances,
                                 float maxWidth) {
  std::vector<TextLine> lines;
  std::size_t begin = 0;
  while (true) {
    TextLine line{begin, begin, 0};
    // Last place this line may end: the index it ends at and where the next starts.
    std::size_t breakEnd = 0, breakNext = 0;
    bool canBreak = false;
    std::size_t i = begin;
    for (; i < text.size() && text[i] != U'\n'; ++i) {
      const char32_t c = text[i];
      if (c == U' ' && i > begin) {
        breakEnd = i, breakNext = i + 1, canBreak = true;
      } else if (i > begin && (breaksBetweenCharacters(c) || isIdeographic(text[i - 1])) &&
                 !staysWithPrevious(c)) {
        breakEnd = i, breakNext = i, canBreak = true;
      }
      const float w = advances[i];
      if (maxWidth > 0 && c != U' ' && line.width + w > maxWidth && i > begin) {
        if (!canBreak) breakEnd = breakNext = i;  // a word wider than the line
        break;
      }
      line.width += w;
    }
    if (i < text.size() && text[i] != U'\n') {
      line.end = breakEnd;
      line.width = 0;
      for (std::size_t k = line.begin; k < line.end; ++k) line.width += advances[k];
      lines.push_back(line);
      begin = breakNext;
      while (begin < text.size() && text[begin] == U' ') ++begin;
      continue;
    }
    line.end = i;
    lines.push_back(line);
    if (i >= text.size()) break;
    begin = i + 1;
  }
  // Trailing spaces take room but show nothing; alignment should not see them.
  for (TextLine& line : lines) {
    while (line.end > line.begin && text[line.end - 1] == U' ') line.width -= advances[--line.end];
  }
  return lines;
}

}  // namespace engine
