// FreeTypeFont: the system's sans-serif font (DejaVu Sans regular and bold)
// rendered by FreeType into anti-aliased coverage glyphs, cached per character.
//
// The font file is looked for at the Debian path of fonts-dejavu-core and then
// through fontconfig; when neither has it, opening fails with a message that
// names the missing package. ScreenFonts opens the normal, bold and small
// (exponent) sizes for a scale setting, so text stays readable on high-DPI
// screens. This is the only file pair that includes FreeType.
#pragma once

#include "ui/platform/font.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vantrel {

enum class FontStyle { Regular, Bold };

struct GlyphMap;  // glyphs outside Latin-1, keyed by character

// Path of the DejaVu Sans file of a style, or empty when it cannot be found.
std::string findFontFile(FontStyle style);

class FreeTypeFont : public Font {
 public:
  // Opens a style of DejaVu Sans at a pixel size (4 .. 256); null with a
  // message in `error` when the font is missing or unreadable.
  static std::unique_ptr<FreeTypeFont> open(FontStyle style, int pixelSize, std::string* error);
  static std::unique_ptr<FreeTypeFont> openFile(const std::string& path, int pixelSize,
                                                std::string* error);
  ~FreeTypeFont() override;

  int height() const override { return m_height; }
  int ascent() const override { return m_ascent; }
  const Glyph& glyph(WChar c) override;

  // Glyph cache statistics (requests served from the cache, glyphs rendered).
  uint64_t cacheHits() const { return m_hits; }
  uint64_t cacheMisses() const { return m_misses; }

 private:
  struct Face;
  FreeTypeFont();
  Glyph render(WChar c);

  std::unique_ptr<Face> m_face;
  int m_height = 0;
  int m_ascent = 0;
  uint64_t m_hits = 0;
  uint64_t m_misses = 0;
  std::unique_ptr<Glyph> m_latin[256];
  std::unique_ptr<GlyphMap> m_others;
};

// The fonts of one scale: normal text, bold text, and the small size for
// exponents and subscripts.
class ScreenFonts {
 public:
  static constexpr int kNormalPixels = 16;  // at scale 1
  static constexpr int kSmallPixels = 11;

  // Opens the three fonts for a scale from 0.5 to 4 (clamped); false with a
  // message when the font files are missing.
  bool load(double scale, std::string* error);
  FontSet fonts() const { return FontSet{m_normal.get(), m_bold.get(), m_small.get()}; }

 private:
  std::unique_ptr<FreeTypeFont> m_normal;
  std::unique_ptr<FreeTypeFont> m_bold;
  std::unique_ptr<FreeTypeFont> m_small;
};

}  // namespace vantrel
