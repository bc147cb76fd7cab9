// The two printed text forms read back as the same value: random entries are
// evaluated, their result is printed in the plain form (which programs read
// back) and in the human form (which people see and copy), and both texts are
// evaluated again at a point, where they must agree.
#include "app/engine.h"
#include "app/entry_run.h"
#include "core/error_record.h"
#include "core/node_pool.h"
#include "lang/compiler.h"
#include "lang/eval_hooks.h"
#include "lang/variables.h"
#include "output/expr_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>

namespace vantrel {
namespace {

// Random entries over x and y: sums, differences, products, quotients,
// powers with number and symbol bases, negations, roots and calls.
class EntryGenerator {
 public:
  explicit EntryGenerator(unsigned seed) : m_random(seed) {}

  WString next() { return fromUtf8(sum(2)); }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

  std::string sum(int depth) {
    std::string s = product(depth);
    for (int n = pick(3); n > 0; --n) s += (pick(2) ? "+" : "-") + product(depth);
    return s;
  }
  std::string product(int depth) {
    std::string s = factor(depth);
    for (int n = pick(3); n > 0; --n) s += (pick(3) ? "*" : "/") + factor(depth);
    return s;
  }
  std::string factor(int depth) {
    switch (pick(6)) {
      case 0: return "-" + atom(depth);
      case 1: return atom(depth) + "^" + exponent(depth);
      default: return atom(depth);
    }
  }
  std::string exponent(int depth) {
    static const char* const kExponents[] = {"2", "3", "-1", "(1/2)", "(-2)", "x", "y", "(2/3)"};
    if (depth > 0 && pick(5) == 0) return "(" + sum(depth - 1) + ")";
    return kExponents[pick(int(std::size(kExponents)))];
  }
  std::string atom(int depth) {
    static const char* const kAtoms[] = {"x", "y", "2", "3", "7", "0.25", "1.5", "\xCF\x80", "1/3", "5"};
    static const char* const kCalls[] = {"sin", "cos", "exp", "ln", "abs", "\xE2\x88\x9A"};
    if (depth > 0) {
      switch (pick(5)) {
        case 0: return "(" + sum(depth - 1) + ")";
        case 1: return std::string(kCalls[pick(int(std::size(kCalls)))]) + "(" + sum(depth - 1) + ")";
        default: break;
      }
    }
    return kAtoms[pick(int(std::size(kAtoms)))];
  }

  std::mt19937 m_random;
};

class TextFormRoundTrip : public ::testing::Test {
 protected:
  void TearDown() override {
    errorRecord().clear();
    nodePool().rewind();
  }

  // The entry's result, printed with `settings` before the pool moves on.
  static std::optional<WString> printed(const WString& entry, const PrintSettings& settings) {
    VariableTable variables;
    Expr* result = run(entry, variables);
    if (!result) return std::nullopt;
    return toText(result, settings);
  }

  // The value of the text at x = 0.7, y = -1.3, or nothing when it has none.
  static std::optional<Complex> valueAt(const WString& text) {
    VariableTable variables;
    Expr* result = run(u"x=0.7;y=-1.3;" + text, variables);
    if (!result) return std::nullopt;
    result = hookApproximate(result);
    if (!result || !result->is(ExprKind::Number) || result->numberTag() != NumberTag::Finite) return std::nullopt;
    if (!std::isfinite(result->value.re) || !std::isfinite(result->value.im)) return std::nullopt;
    return result->value;
  }

  static Expr* run(const WString& text, VariableTable& variables) {
    errorRecord().clear();
    nodePool().rewind();
    std::vector<Instr> code;
    if (!compileText(text, code)) return nullptr;
    Expr* result = runEntryCode(std::move(code), variables);
    return errorRecord().hasError() ? nullptr : result;
  }

  static bool close(Complex a, Complex b, double tolerance) {
    const double scale = std::max(1.0, std::hypot(a.re, a.im));
    return std::hypot(a.re - b.re, a.im - b.im) <= tolerance * scale;
  }

  Engine m_engine;
};

TEST_F(TextFormRoundTrip, PlainAndHumanFormsReadBackAsTheSameValue) {
  PrintSettings plain;
  plain.roundTrip = true;  // every digit, so that only the form is compared
  PrintSettings human = plain;
  human.human = true;
  EntryGenerator generator(20261213);
  int checked = 0;
  int differing = 0;
  for (int i = 0; i < 400; ++i) {
    const WString entry = generator.next();
    if (!valueAt(entry)) continue;  // undefined at the point (a pole, a failed call)
    const std::optional<WString> plainText = printed(entry, plain);
    const std::optional<WString> humanText = printed(entry, human);
    ASSERT_TRUE(plainText && humanText) << toUtf8(entry);
    const std::optional<Complex> plainValue = valueAt(*plainText);
    const std::optional<Complex> humanValue = valueAt(*humanText);
    ASSERT_TRUE(plainValue) << toUtf8(entry) << " printed " << toUtf8(*plainText);
    ASSERT_TRUE(humanValue) << toUtf8(entry) << " printed " << toUtf8(*humanText);
    EXPECT_TRUE(close(*plainValue, *humanValue, 1e-12))
        << toUtf8(entry) << ": " << toUtf8(*plainText) << " and " << toUtf8(*humanText);
    ++checked;
    differing += *plainText != *humanText;
  }
  // The generator reaches the cases where the two forms differ.
  EXPECT_GT(checked, 150);
  EXPECT_GT(differing, 50);
}

}  // namespace
}  // namespace vantrel
