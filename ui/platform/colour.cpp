/*
 * Mixes two RGB565 pixels channel by channel with a 0..255 coverage weight.
 */
#include "ui/platform/colour.h"

namespace vantrel {

Pixel565 blend565(Pixel565 under, Pixel565 over, uint8_t coverage) {
  if (coverage == 255) return over;
  if (coverage == 0) return under;
  const unsigned a = coverage;
  const unsigned b = 255 - a;
  auto mix = [&](unsigned shift, unsigned mask) {
    unsigned u = (under >> shift) & mask;
    unsigned o = (over >> shift) & mask;
    // Rounded weighted mean; for example u=0, o=31, a=128 gives (3968+127)/255 = 16.
    return ((u * b + o * a + 127) / 255) << shift;
  };
  return Pixel565(mix(11, 0x1F) | mix(5, 0x3F) | mix(0, 0x1F));
}

}  // namespace vantrel
