/*
 * Tests the mapping between function names and numeric ids. Lookup folds the case of ASCII letters
 * only, several aliases resolve to one id, and unknown names return −1. It also checks the
 * canonical printed names, which are empty for ids that are accepted but never printed, that every
 * printed name reads back as its own id, and the parameter hints shown in the catalog.
 */
#include "core/function_id.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Aliases share an id, as with ceil and Ceiling, Int and Integrate, loop and for, elseif and "else
// if", Eye and identity. "D" resolves while "d" does not, and prefixes or extensions of known
// names such as si or sinx are unknown.
TEST(FunctionId, NamesMatchIgnoringAsciiCase) {
  struct Case {
    const char16_t* name;
    int id;
  };
  const Case cases[] = {
      {u"sin", 1},          {u"SIN", 1},          {u"sIn", 1},
      {u"cos", 0},          {u"acoth", 23},       {u"asech", 21},
      {u"ceil", 26},        {u"Ceiling", 26},     {u"PolishNumber", 53},
      {u"polish_number", 53}, {u"rgb", 55},       {u"Simplify", 144},
      {u"D", 155},          {u"d", -1},           {u"Int", 156},
      {u"Integrate", 156},  {u"INTEGRATE", 156},  {u"loop", 220},
      {u"for", 220},        {u"If", 221},         {u"elseif", 224},
      {u"else if", 224},    {u"Eye", 192},        {u"identity", 192},
      {u"SingularValues", 198}, {u"SVD", 198},    {u"FPdf", 127},
      {u"Fpdf", 127},       {u"Plot3D", 252},     {u"ParametricPlot3D", 77},
      {u"add_func_loop", 110}, {u"value", 178},   {u"Limit", -1},
      {u"nSolve", -1},      {u"TrigExpand", -1},  {u"", -1},
      {u"sinx", -1},        {u"si", -1},          {u"else", -1},
      {u"end", -1},         {u"break", -1},
      // Only letters fold: '3' and 'S' differ by 32 but are different characters.
      {u"PlotSD", -1},      {u"Plot\u0013D", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(functionIdFromName(c.name), c.id) << toUtf8(c.name);
}

// A 300-character name, a trailing NUL counted in the length, and a non-ASCII letter are all
// unknown. The NUL case shows that the full length takes part in the match.
TEST(FunctionId, LongAndStrangeNamesAreUnknown) {
  EXPECT_EQ(functionIdFromName(WString(300, u'a')), -1);
  EXPECT_EQ(functionIdFromName(WString(u"sin\0", 4)), -1);
  EXPECT_EQ(functionIdFromName(u"s\u00C9n"), -1);
}

// functionName returns one canonical spelling, such as "Identity" for the id that "Eye" also
// reaches. functionSpelling still gives "Simplify" for an id whose printed name is empty.
TEST(FunctionId, PrintedNames) {
  EXPECT_EQ(functionName(FunctionId::Sin), u"sin");
  EXPECT_EQ(functionName(FunctionId::Integrate), u"Integrate");
  EXPECT_EQ(functionName(FunctionId::Ceil), u"ceil");
  EXPECT_EQ(functionName(FunctionId::ElseIf), u"else if");
  EXPECT_EQ(functionName(FunctionId::Identity), u"Identity");
  // Accepted but never printed, internal, and unassigned ids.
  for (uint8_t id : {55, 144, 154, 178, 197, 199, 209, 227, 103, 104, 107, 29, 222, 255})
    EXPECT_EQ(functionName(id), u"") << int(id);
  EXPECT_EQ(functionSpelling(FunctionId::Simplify), u"Simplify");
  EXPECT_TRUE(isFunctionIdAssigned(FunctionId::UserFunctionCall));
  EXPECT_FALSE(isFunctionIdAssigned(29));
}

// Every printed name reads back as its own id.
TEST(FunctionId, PrintedNamesRoundTrip) {
  // The loop covers every uint8_t id, skipping those that have no printed name.
  for (int id = 0; id < 256; ++id) {
    WString name = functionName(uint8_t(id));
    if (name.empty()) continue;
    EXPECT_EQ(functionIdFromName(name), id) << toUtf8(name);
  }
}

// Help strings list parameter names: "n=1" marks a default, square brackets mark an optional
// parameter, and a user function call has no help.
TEST(FunctionId, CatalogHelp) {
  EXPECT_EQ(functionHelp(FunctionId::NormalCdf), u"lower, upper, mu, sigma");
  EXPECT_EQ(functionHelp(FunctionId::D), u"function, var, n=1");
  EXPECT_EQ(functionHelp(FunctionId::Scroll), u"var, min, max, [step]");
  EXPECT_EQ(functionHelp(FunctionId::Plot3D), u"expression");
  EXPECT_EQ(functionHelp(FunctionId::Sort), u"list");
  EXPECT_EQ(functionHelp(FunctionId::UserFunctionCall), u"");
}

}  // namespace
}  // namespace vantrel
