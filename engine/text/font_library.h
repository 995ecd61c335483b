#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/utf8.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

// One font file opened with FreeType, set to one pixel size at a time.
class FontFace {
 public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& path() const { return path_; }
  bool hasGlyph(char32_t c) const;
  void setPixelSize(int pixels);

  // Metrics at the current pixel size, in pixels.
  float ascender() const;
  float descender() const;  // negative: below the baseline
  float lineHeight() const;
  float advance(char32_t c);

  // Renders one glyph's coverage. `left`/`top` place the bitmap's top-left
  // corner relative to the pen on the baseline (top grows upward).
  struct Bitmap {
    int width = 0, height = 0, pitch = 0;
    int left = 0, top = 0;
    const unsigned char* coverage = nullptr;
  };
  Bitmap render(char32_t c);

 private:
  friend class FontLibrary;
  FontFace(FT_FaceRec_* face, std::string path) : face_(face), path_(std::move(path)) {}

  FT_FaceRec_* face_;
  std::string path_;
  int pixels_ = 0;
  std::map<char32_t, float> advances_;
};

// Opens fonts: a font file by asset name, or installed fonts by family through
// fontconfig. Faces stay open for the life of the process. Main thread only.
class FontLibrary {
 public:
  static FontLibrary& instance();
  ~FontLibrary();

  // The font file, found through Files or as a path; null (logged once) when it
  // is missing or not a font.
  FontFace* openFile(const std::string& name);
  // Installed fonts, best match for the family first, then the rest that
  // fontconfig offers in its fallback order.
  const std::vector<FontFace*>& family(const std::string& name);

  // The faces to draw `text` with: each code point uses the first face of
  // `preferred` that has it, else the first installed face that has it in
  // fontconfig's order for `fallbackFamily` (asked for Japanese when the code
  // point is kana or a CJK ideograph, so that Han characters get Japanese
  // shapes). One entry per code point, never null while any font is installed.
  std::vector<FontFace*> facesFor(const std::u32string& text, const std::vector<FontFace*>& preferred,
                                  const std::string& fallbackFamily);

 private:
  FontLibrary();
  FontFace* open(const std::string& path);

  FT_LibraryRec_* library_ = nullptr;
  std::map<std::string, std::unique_ptr<FontFace>> faces_;
  std::map<std::string, std::vector<FontFace*>> families_;
  std::map<std::string, bool> reportedMissing_;
};

}  // namespace engine
