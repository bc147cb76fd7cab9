/*
 * Finds the DejaVu Sans file, first at the fixed Debian path and then through fontconfig. Loads it
 * with FreeType at a pixel size and renders glyphs into coverage bitmaps only when they are first
 * asked for. glyph() serves from a per-font cache: a 256-slot array for codes below 256 and a hash
 * map for the rest. On a miss it calls render(), which maps the code through displayCharacter and
 * falls back to a plain substitute character. ScreenFonts::load opens three fonts for a scale and
 * replaces its set only when all three open.
 */
#include "ui/platform/freetype_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <sys/stat.h>
#include <unordered_map>

namespace vantrel {

// glyph() returns references into this map, and they stay valid after later insertions because
// unordered_map never moves its elements when it rehashes.
struct GlyphMap {
  std::unordered_map<WChar, Glyph> glyphs;
};

struct FreeTypeFont::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    // The face is released before the library it was created from.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

constexpr const char* kDebianFontDir = "/usr/share/fonts/truetype/dejavu/";

bool fileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Asks fontconfig for DejaVu Sans of the style; accepts only that family, so a
// substitute font cannot silently change every measurement.
std::string fontconfigLookup(FontStyle style) {
  if (!FcInit()) return {};
  std::string result;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(
      style == FontStyle::Bold ? "DejaVu Sans:style=Bold" : "DejaVu Sans:style=Book"));
  if (!pattern) return {};
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pattern, &res);
  if (match) {
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    // A match without a family or a file, or one from another family, leaves result empty.
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(family)) == "DejaVu Sans")
      result = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return result;
}

// Plain characters drawn when the font lacks a sign's own glyph.
WChar substituteFor(char32_t c) {
  switch (c) {
    case U'\u2148': return u'i';  // ⅈ
    case U'\u212F': return u'e';  // ℯ
    case U'\u1D07': return u'E';  // small capital E of the exponent sign
    default: return u'?';
  }
}

}  // namespace

std::string findFontFile(FontStyle style) {
  const std::string debian =
      std::string(kDebianFontDir) + (style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  // The fixed path is used even when fontconfig would choose a different file.
  if (fileExists(debian)) return debian;
  return fontconfigLookup(style);
}

FreeTypeFont::FreeTypeFont() : m_face(std::make_unique<Face>()), m_others(std::make_unique<GlyphMap>()) {}
FreeTypeFont::~FreeTypeFont() = default;

std::unique_ptr<FreeTypeFont> FreeTypeFont::open(FontStyle style, int pixelSize, std::string* error) {
  const std::string path = findFontFile(style);
  if (path.empty()) {
    if (error)
      *error = std::string("Font not found: DejaVu Sans") +
               (style == FontStyle::Bold ? " Bold" : "") +
               " (install the package fonts-dejavu-core)";
    return nullptr;
  }
  return openFile(path, pixelSize, error);
}

std::unique_ptr<FreeTypeFont> FreeTypeFont::openFile(const std::string& path, int pixelSize,
                                                     std::string* error) {
  if (pixelSize < 4 || pixelSize > 256) {
    if (error) *error = "Font size out of range: " + std::to_string(pixelSize);
    return nullptr;
  }
  std::unique_ptr<FreeTypeFont> font(new FreeTypeFont());
  Face& f = *font->m_face;
  // On any failure the partly built font is dropped, and the Face destructor frees whatever
  // FreeType had already opened.
  if (FT_Init_FreeType(&f.library) != 0) {
    if (error) *error = "Cannot start the font engine";
    return nullptr;
  }
  if (FT_New_Face(f.library, path.c_str(), 0, &f.face) != 0) {
    if (error) *error = "Cannot read the font file " + path;
    return nullptr;
  }
  if (FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(pixelSize)) != 0) {
    if (error) *error = "Font file " + path + " has no size " + std::to_string(pixelSize);
    return nullptr;
  }
  const FT_Size_Metrics& m = f.face->size->metrics;
  // FreeType metrics are 26.6 fixed point. Adding 63 before shifting by 6 rounds up to whole
  // pixels: an ascender of 929 (14.52 px) gives 15. The descender is negative, hence the minus.
  font->m_ascent = int((m.ascender + 63) >> 6);
  const int descent = int((-m.descender + 63) >> 6);
  // The line height is at least ascent plus descent, even when the font's own height is smaller.
  font->m_height = std::max(font->m_ascent + descent, int((m.height + 63) >> 6));
  return font;
}

const Glyph& FreeTypeFont::glyph(WChar c) {
  // Codes below 256 use the array, with no hashing. An empty pointer marks a glyph that has not
  // been rendered yet, and each glyph keeps its address once rendered.
  if (c < 256) {
    if (m_latin[c]) {
      ++m_hits;
      return *m_latin[c];
    }
    ++m_misses;
    m_latin[c] = std::make_unique<Glyph>(render(c));
    return *m_latin[c];
  }
  auto it = m_others->glyphs.find(c);
  if (it != m_others->glyphs.end()) {
    ++m_hits;
    return it->second;
  }
  ++m_misses;
  return m_others->glyphs.emplace(c, render(c)).first->second;
}

Glyph FreeTypeFont::render(WChar c) {
  Glyph g;
  FT_Face face = m_face->face;
  const char32_t shown = displayCharacter(c);
  FT_UInt index = FT_Get_Char_Index(face, shown);
  // Index 0 means the face has no glyph for the character. If the substitute is missing too, index
  // 0 itself is loaded, which is the font's missing-glyph shape.
  if (index == 0) index = FT_Get_Char_Index(face, substituteFor(shown));
  // If loading fails, the glyph is returned empty with advance 0, so the character takes no space.
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return g;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  // The advance is rounded to the nearest pixel: 608 (9.5 px) + 32 = 640, and 640 >> 6 = 10.
  g.advance = int((slot->advance.x + 32) >> 6);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  // Only 8-bit grey bitmaps are copied. Other modes and empty bitmaps, such as a space, keep size
  // 0 but keep their advance and offsets.
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
  g.width = int(bm.width);
  g.height = int(bm.rows);
  g.coverage.resize(size_t(g.width) * size_t(g.height));
  for (int r = 0; r < g.height; ++r) {
    // Rows are copied one at a time because pitch, the byte step between rows, can be larger than
    // the width or negative for a bottom-up bitmap.
    const unsigned char* src = bm.buffer + ptrdiff_t(r) * bm.pitch;
    std::copy(src, src + g.width, g.coverage.begin() + ptrdiff_t(r) * g.width);
  }
  return g;
}

bool ScreenFonts::load(double scale, std::string* error) {
  if (!(scale >= 0.5)) scale = 0.5;  // also catches NaN
  scale = std::min(scale, 4.0);
  // At scale 1 the sizes are 16 and 11 pixels; at 1.5 they are 24 and 17, since 16.5 rounds away
  // from zero.
  const int normal = int(std::lround(kNormalPixels * scale));
  const int small = int(std::lround(kSmallPixels * scale));
  auto n = FreeTypeFont::open(FontStyle::Regular, normal, error);
  if (!n) return false;
  auto b = FreeTypeFont::open(FontStyle::Bold, normal, error);
  if (!b) return false;
  auto s = FreeTypeFont::open(FontStyle::Regular, small, error);
  if (!s) return false;
  // The new fonts replace the old ones only after all three have opened, so a failure leaves the
  // old set in place. A success destroys the old fonts, so any FontSet taken before the call must
  // be fetched again.
  m_normal = std::move(n);
  m_bold = std::move(b);
  m_small = std::move(s);
  return true;
}

}  // namespace vantrel
