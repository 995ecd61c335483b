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

bool isHiragana(char32_t c) { return c >= 0x3041 && c <= 0x309f; }

// Characters that may not begin a line.
bool staysWithPrevious(char32_t c) {
  static const std::u32string kClosing =
      U"、。，．・：；？！ー」』）〕］｝〉》】…‥ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ,.!?:;)]}";
  return kClosing.find(c) != std::u32string::npos;
}

// Punctuation that ends a phrase.
bool endsPhrase(char32_t c) {
  static const std::u32string kPunctuation = U"、。，．・：；？！」』）〕］｝〉》】…‥,.!?:;)]}";
  return kPunctuation.find(c) != std::u32string::npos;
}

// A particle ends a phrase when a new word follows it. Without a dictionary,
// a following kana of the same script is taken as the rest of a word: で in
// ですか, に in には. を is never part of a word.
bool particleEndsPhrase(char32_t particle, char32_t next) {
  static const std::u32string kParticles = U"のをはがにでともへや";
  if (kParticles.find(particle) == std::u32string::npos) return false;
  return particle == U'を' || !isHiragana(next);
}

// Polite and past endings of verbs: a line neither starts with one nor breaks
// inside one, so でした stays whole after 開けません.
bool inWordEnding(const std::u32string& text, std::size_t i) {
  static const std::u32string kEndings[] = {U"ませんでした", U"ました", U"ません",  U"でした",
                                            U"ます",         U"です",   U"ください"};
  for (const std::u32string& ending : kEndings) {
    const std::size_t first = i + 1 >= ending.size() ? i + 1 - ending.size() : 0;
    for (std::size_t start = first; start <= i; ++start)
      if (text.compare(start, ending.size(), ending) == 0) return true;
  }
  return false;
}

enum class Place { None, BetweenCharacters, EndOfPhrase };

// How good a place right before text[i] is to end a line (there is no space there).
Place placeBefore(const std::u32string& text, std::size_t i) {
  const char32_t c = text[i], previous = text[i - 1];
  if (staysWithPrevious(c) || !(breaksBetweenCharacters(c) || isIdeographic(previous))) return Place::None;
  if (inWordEnding(text, i)) return Place::None;
  if (endsPhrase(previous) || particleEndsPhrase(previous, c)) return Place::EndOfPhrase;
  return Place::BetweenCharacters;
}

struct Layout {
  std::vector<TextLine> lines;
  // Lines that end between two characters inside a phrase.
  int splitPhrases = 0;
};

Layout layOut(const std::u32string& text, const std::vector<float>& advances, float maxWidth) {
  Layout layout;
  std::vector<TextLine>& lines = layout.lines;
  std::size_t begin = 0;
  while (true) {
    TextLine line{begin, begin, 0};
    // Last places this line may end, by kind: the index it ends at and where the next starts.
    struct Candidate {
      std::size_t end = 0, next = 0;
      bool found = false;
    } phrase, anywhere;
    std::size_t i = begin;
    for (; i < text.size() && text[i] != U'\n'; ++i) {
      const char32_t c = text[i];
      if (c == U' ' && i > begin) {
        phrase = {i, i + 1, true};
      } else if (i > begin) {
        const Place place = placeBefore(text, i);
        if (place == Place::EndOfPhrase) phrase = {i, i, true};
        if (place == Place::BetweenCharacters) anywhere = {i, i, true};
      }
      const float w = advances[i];
      if (maxWidth > 0 && c != U' ' && line.width + w > maxWidth && i > begin) break;
      line.width += w;
    }
    if (i < text.size() && text[i] != U'\n') {
      // A word wider than the line is cut where it overflows.
      const Candidate chosen = phrase.found ? phrase : anywhere.found ? anywhere : Candidate{i, i, true};
      if (!phrase.found) ++layout.splitPhrases;
      line.end = chosen.end;
      line.width = 0;
      for (std::size_t k = line.begin; k < line.end; ++k) line.width += advances[k];
      lines.push_back(line);
      begin = chosen.next;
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
  return layout;
}

}  // namespace

bool breaksBetweenCharacters(char32_t c) { return isIdeographic(c) && !staysWithPrevious(c); }

std::vector<TextLine> breakLines(const std::u32string& text, const std::vector<float>& advances,
                                 float maxWidth, bool balance) {
  Layout widest = layOut(text, advances, maxWidth);
  if (!balance || maxWidth <= 0 || widest.lines.size() < 2) return std::move(widest.lines);
  // The narrowest width that needs no more lines and splits no more phrases
  // evens the lines out; a few halvings come close enough to it.
  float low = 0, high = maxWidth;
  Layout best = std::move(widest);
  for (int step = 0; step < 16; ++step) {
    const float middle = (low + high) / 2;
    Layout narrower = layOut(text, advances, middle);
    if (narrower.lines.size() == best.lines.size() && narrower.splitPhrases <= best.splitPhrases) {
      high = middle;
      best = std::move(narrower);
    } else {
      low = middle;
    }
  }
  return std::move(best.lines);
}

}  // namespace engine
