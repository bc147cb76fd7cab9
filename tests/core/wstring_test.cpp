#include "core/wstring.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(WString, Utf8RoundTripMapsSignsToPrivateCodes) {
  const char* text = "2\u03C0r + \u221E \u2148 x\u00B0 \u221A(2)";
  WString w = fromUtf8(text);
  EXPECT_NE(w.find(CharCode::Pi), WString::npos);
  EXPECT_NE(w.find(CharCode::Infinity), WString::npos);
  EXPECT_NE(w.find(CharCode::ImaginaryUnit), WString::npos);
  EXPECT_NE(w.find(CharCode::SquareRoot), WString::npos);
  EXPECT_EQ(toUtf8(w), text);
}

TEST(WString, MalformedUtf8BecomesQuestionMarks) {
  EXPECT_EQ(fromUtf8("a\xFF" "b"), u"a?b");
  EXPECT_EQ(fromUtf8("a\xE2\x88"), u"a?");
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// Every sign prints as its Unicode character and reads back as the same code.
TEST(WString, EverySignRoundTrips) {
  const WChar signs[] = {CharCode::Integral, CharCode::SquareRoot, CharCode::Pi,
                         CharCode::ExponentSign, CharCode::Gamma, CharCode::Infinity,
                         CharCode::Degree, CharCode::Angle, CharCode::Phi, CharCode::E,
                         CharCode::ImaginaryUnit, CharCode::Theta, CharCode::Division};
  for (WChar sign : signs) {
    WString text = u"a" + WString(1, sign) + u"b";
    std::string utf8 = toUtf8(text);
    EXPECT_GT(utf8.size(), 3u) << int(sign);  // a real multi-byte character
    EXPECT_EQ(fromUtf8(utf8), text) << int(sign);
    EXPECT_EQ(fromTypedUtf8(utf8), text) << int(sign);
  }
  // Other text survives too: ASCII, accented letters, CJK.
  std::string other = "x_1 = \"caf\xC3\xA9\" + \xE4\xB8\xAD";
  EXPECT_EQ(toUtf8(fromUtf8(other)), other);
}

TEST(WString, LatinLettersDoNotBecomeSigns) {
  // Ü (U+00DC) has the code of ℯ, å (U+00E5) that of θ.
  EXPECT_EQ(fromUtf8("\xC3\x9C\xC3\xA5"), u"??");
  EXPECT_EQ(fromUtf8("\xE2\x85\x87"), WString(1, CharCode::E));  // ⅇ reads as ℯ
}

TEST(WString, TypedEscapes) {
  struct Case {
    const char* typed;
    WString expected;
  };
  const Case cases[] = {
      {"2\\pi r", u"2\u0088 r"},
      {"\\gamma\\inf\\deg\\angle\\phi\\theta", u"\u008A\u00AC\u00B0\u00B9\u00BD\u00E5"},
      {"\\e^(\\i\\pi)", u"\u00DC^(\u00DD\u0088)"},
      {"\\sqrt(2)\\int(x,x)", u"\u0087(2)\u0084(x,x)"},
      {"1\\E3", u"1\u00893"},
      {"\\ix", u"\u00DDx"},
      {"\\infinity", u"\u00ACinity"},
      {"\\x \\", u"\\x \\"},
      {"\\", u"\\"},
      {"\\pi\xCF\x80", u"\u0088\u0088"},
  };
  for (const Case& c : cases) EXPECT_EQ(fromTypedUtf8(c.typed), c.expected) << c.typed;
}

}  // namespace
}  // namespace vantrel
