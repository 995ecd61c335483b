/*
 * Opens font files with FreeType, asks fontconfig for installed ones, and picks a face for each
 * code point of a text. Both sources go through open(), which keeps one entry per path, null for a
 * failure, so the plain pointers in the family lists stay valid as long as the library does.
 * facesFor() tries the preferred faces first and fetches family lists only for characters they
 * lack. A face holds one pixel size at a time, so setPixelSize() must precede metrics, advances
 * and rendering.
 */
#include "engine/text/font_library.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// FreeType gives these metrics in 64ths of a pixel: a raw 832 is 13 pixels.
constexpr float k26Dot6 = 64.0f;

// Hangul syllables (from U+AC00) lie outside these ranges, so they skip the Japanese lookup in
// facesFor().
bool isCjk(char32_t c) {
  return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xff00 && c <= 0xffef) ||
         (c >= 0x20000 && c <= 0x3ffff);
}
// The family asked for when a code point is in none of the preferred fonts.
const char* const kFallbackFamily = "sans-serif";

}  // namespace

FontFace::~FontFace() { FT_Done_Face(face_); }

bool FontFace::hasGlyph(char32_t c) const { return FT_Get_Char_Index(face_, c) != 0; }

void FontFace::setPixelSize(int pixels) {
  if (pixels == pixels_) return;
  pixels_ = pixels;
  // The cached advances were measured at the old size.
  advances_.clear();
  if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels)) != 0 && face_->num_fixed_sizes > 0) {
    FT_Select_Size(face_, 0);  // bitmap-only fonts offer fixed sizes only
  }
}

float FontFace::ascender() const { return face_->size->metrics.ascender / k26Dot6; }
float FontFace::descender() const { return face_->size->metrics.descender / k26Dot6; }
float FontFace::lineHeight() const { return face_->size->metrics.height / k26Dot6; }

// A glyph that fails to load is cached with width 0, so it is not tried again at this size.
float FontFace::advance(char32_t c) {
  if (auto found = advances_.find(c); found != advances_.end()) return found->second;
  float width = 0;
  if (FT_Load_Char(face_, c, FT_LOAD_DEFAULT) == 0) width = face_->glyph->advance.x / k26Dot6;
  advances_[c] = width;
  return width;
}

// The coverage pointer refers to the face's single glyph slot. The next glyph loaded into this
// face, by render() or an uncached advance(), overwrites it, so use the bitmap before then. A
// failed load or a format other than 8-bit gray gives null coverage.
FontFace::Bitmap FontFace::render(char32_t c) {
  if (FT_Load_Char(face_, c, FT_LOAD_RENDER) != 0) return {};
  const FT_GlyphSlot slot = face_->glyph;
  if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return {};
  return {static_cast<int>(slot->bitmap.width),
          static_cast<int>(slot->bitmap.rows),
          slot->bitmap.pitch,
          slot->bitmap_left,
          slot->bitmap_top,
          slot->bitmap.buffer};
}

FontLibrary& FontLibrary::instance() {
  static FontLibrary fonts;
  return fonts;
}

FontLibrary::FontLibrary() {
  if (FT_Init_FreeType(&library_) != 0) {
    log("text: FreeType does not start; no text can be drawn");
    library_ = nullptr;
  }
}

FontLibrary::~FontLibrary() {
  // Faces go first: FT_Done_FreeType would free them itself, and ~FontFace would then free them a
  // second time.
  faces_.clear();
  if (library_) FT_Done_FreeType(library_);
}

FontFace* FontLibrary::open(const std::string& path) {
  if (auto found = faces_.find(path); found != faces_.end()) return found->second.get();
  FT_Face face = nullptr;
  if (!library_ || FT_New_Face(library_, path.c_str(), 0, &face) != 0) {
    // The null entry makes later calls for this path return at once.
    faces_[path] = nullptr;
    return nullptr;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  auto& slot = faces_[path];
  slot.reset(new FontFace(face, path));
  return slot.get();
}

FontFace* FontLibrary::openFile(const std::string& name) {
  const std::string path = Files::instance().fullPath(name);
  FontFace* face = path.empty() ? nullptr : open(path);
  if (!face && !reportedMissing_[name]) {
    reportedMissing_[name] = true;
    log("text: font \"%s\" %s; using an installed font", name.c_str(),
        path.empty() ? "not found" : "is not a readable font");
  }
  return face;
}

const std::vector<FontFace*>& FontLibrary::family(const std::string& name) {
  if (auto found = families_.find(name); found != families_.end()) return found->second;
  // The entry is made before the lookup, so a family without fonts is remembered as an empty list.
  // Map nodes do not move, so the returned reference survives later insertions.
  std::vector<FontFace*>& faces = families_[name];
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (!pattern) return faces;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // FcTrue drops fonts that add no characters to those earlier in the list.
  if (FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result)) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
      if (FontFace* face = open(reinterpret_cast<const char*>(file))) faces.push_back(face);
    }
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(pattern);
  if (faces.empty()) log("text: no installed font for \"%s\"", name.c_str());
  return faces;
}

std::vector<FontFace*> FontLibrary::facesFor(const std::u32string& text,
                                             const std::vector<FontFace*>& preferred,
                                             const std::string& fallbackFamily) {
  auto firstWith = [](const std::vector<FontFace*>& faces, char32_t c) -> FontFace* {
    for (FontFace* face : faces)
      if (face->hasGlyph(c)) return face;
    return nullptr;
  };
  std::vector<FontFace*> chosen(text.size(), nullptr);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    // Control characters (line feeds) are never drawn; any face will do.
    if (c < 0x20 && !preferred.empty()) {
      chosen[i] = preferred.front();
      continue;
    }
    chosen[i] = firstWith(preferred, c);
    // A Han character such as U+6F22 missing from the preferred fonts tries "sans-serif:lang=ja"
    // before plain "sans-serif", when that is the fallback family.
    if (!chosen[i] && isCjk(c)) chosen[i] = firstWith(family(fallbackFamily + ":lang=ja"), c);
    if (!chosen[i]) chosen[i] = firstWith(family(fallbackFamily), c);
    if (!chosen[i]) chosen[i] = firstWith(family(kFallbackFamily), c);
    // Nothing has it: draw the missing-glyph box of the first font there is.
    if (!chosen[i]) {
      const std::vector<FontFace*>& any = preferred.empty() ? family(kFallbackFamily) : preferred;
      chosen[i] = any.empty() ? nullptr : any.front();
    }
  }
  return chosen;
}

}  // namespace engine
