// The physical constants table and number polishing.
#include "numeric/number_polishing.h"
#include "numeric/physical_constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

TEST(PhysicalConstants, LookupByEitherNameIgnoringLetterCase) {
  const struct {
    const char16_t* name;
    double value;
  } cases[] = {
      {u"light", 299792458.0},
      {u"LIGHT", 299792458.0},
      {u"Speed of light", 299792458.0},
      {u"hbar eV", 6.58212202e-16},
      {u"Boltzmann eV", 8.61738573e-05},
      {u"Avagadro constant", 6.022136736e+23},
      {u"avogadro", 6.022136736e+23},
      {u"Neutron mass eV", 939565632.8},
      {u"Avogadro constant", 0},  // only the table's spellings are names
      {u"Speed", 0},              // no partial names
      {u"Speed@of@light", 0},     // only letters match without case
      {u"", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lookupConstant(c.name), c.value) << toUtf8(c.name);
  }
  EXPECT_EQ(physicalConstants().size(), 32u);
  EXPECT_FALSE(findConstant(u"nothing").has_value());
}

TEST(NumberPolishing, Parts) {
  const struct {
    double v;
    double value;
    int radicand;
  } cases[] = {
      {0.6666666666666666, 420.0 / 630, 0},        // a multiple of 1/630
      {std::sqrt(2.0) / 2, 0.5, 2},                // N = 2·30²
      {0.05, 0.05, 1},                             // N = 9 = 1·3²
      {3.14159, 3.14159, 0},                       // nothing within tolerance
      {3, 3, 0},                                   // integers stay exact
      {-0.2, -0.2, 0},
      {-std::sqrt(3.0), -1, 3},
      {1.0 / 17, 38.0 / 646, 0},                   // denominators of 646 = 2·17·19
      {1.0 / 23, 26.0 / 598, 0},
      {1e300, 1e300, 0},
  };
  for (const auto& c : cases) {
    const PolishedPart part = polishPart(c.v, kPolishTolerance * std::fabs(c.v));
    EXPECT_EQ(part.value, c.value) << c.v;
    EXPECT_EQ(part.radicand, c.radicand) << c.v;
  }
}

TEST(NumberPolishing, ComplexNumbers) {
  const PolishedNumber n = polishNumber(Complex(0.5, std::sqrt(3.0) / 2));
  ASSERT_TRUE(n.hasReal && n.hasImaginary);
  EXPECT_EQ(n.real.value, 0.5);
  EXPECT_EQ(n.real.radicand, 0);
  EXPECT_EQ(n.imaginary.value, 0.5);
  EXPECT_EQ(n.imaginary.radicand, 3);

  const PolishedNumber zero = polishNumber(Complex(0.0));
  EXPECT_FALSE(zero.hasReal || zero.hasImaginary);

  // A part far below the other one vanishes.
  const PolishedNumber tiny = polishNumber(Complex(1e-20, 2));
  EXPECT_FALSE(tiny.hasReal);
  EXPECT_EQ(tiny.imaginary.value, 2);

  // A looser tolerance accepts rougher values.
  EXPECT_EQ(polishNumber(Complex(0.33334), 1e-4).real.value, 210.0 / 630);
  EXPECT_EQ(polishNumber(Complex(0.33334)).real.value, 0.33334);
}

}  // namespace
}  // namespace vantrel
