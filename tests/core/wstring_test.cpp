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
