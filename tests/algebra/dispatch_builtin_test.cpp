/*
 * Tests dispatchBuiltin, which takes a call of a built-in and returns its result, or null when the
 * call stays as written. callOf builds calls from tree descriptions with each argument
 * canonicalized, and dispatched canonicalizes the result and prints it, so each table row reads
 * id, arguments and expected text. The fixture clears the pool and error record, unregisters every
 * builtin family and sets empty hooks. Each test then registers only the families and hooks it
 * needs, to check messages, routing of calls to families, hand-over to library functions and
 * reading files from a data directory.
 */
#include "algebra/dispatch_builtin.h"

#include "algebra/builtin_hooks.h"
#include "algebra/canonical_form.h"
#include "algebra/simplification_rules.h"
#include "core/error_record.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/expr_dump.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using test::tree;

// A call of a built-in with arguments given as tree descriptions; a text in
// quotes is a string (a Symbol of that name).
Expr* callOf(uint8_t id, std::vector<std::string> args) {
  // The call gets one slot per argument, and each slot is filled in order.
  Expr* c = callWithSlots(id, static_cast<uint32_t>(args.size()));
  for (uint32_t i = 0; i < c->count; ++i) {
    const std::string& a = args[i];
    // A leading quote marks a text: the first and last characters are dropped, so "\"abc\""
    // becomes the symbol abc. Any other text is parsed and canonicalized.
    c->children[i] = a.size() >= 2 && a.front() == '"' ? symbol(fromUtf8(a.substr(1, a.size() - 2)))
                                                        : canonicalize(tree(a));
  }
  return c;
}

// The dispatcher's result, canonicalized as the stack machine does, in debug
// form; "none" when it gives nothing.
std::string dispatched(uint8_t id, std::vector<std::string> args) {
  Expr* result = dispatchBuiltin(callOf(id, std::move(args)));
  // A null result prints as "none", so rows can expect the call to stay.
  return result ? debugForm(canonicalize(result)) : "none";
}

std::string takenMessage() { return toUtf8(errorRecord().message()); }

class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    nodePool().rewind();
    errorRecord().clear();
    // With every family unregistered, calls of their ids reach no family unless a test registers
    // one.
    for (int f = 0; f < kBuiltinFamilyCount; ++f) registerBuiltinFamily(static_cast<BuiltinFamily>(f), nullptr);
  }
  void TearDown() override {
    nodePool().rewind();
    errorRecord().clear();
  }
  // Empty hooks: no library function, clock or data directory until a test sets its own with
  // setBuiltinHooks.
  ScopedBuiltinHooks m_hooks{BuiltinHooks{}};
  ScopedEvalModes m_modes{EvalMode::Exact, AngleMode::Radians};
};

struct Case {
  uint8_t id;
  std::vector<std::string> args;
  const char* expected;
};

void expectDispatched(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    errorRecord().clear();
    // The failure label is the function spelling followed by its arguments.
    std::string text = toUtf8(functionSpelling(c.id)) + "(";
    for (const std::string& a : c.args) text += a + ",";
    EXPECT_EQ(dispatched(c.id, c.args), c.expected) << text << ")";
    // Every row must also leave no error recorded, even when the result is "none".
    EXPECT_FALSE(errorRecord().hasError()) << text << "): " << takenMessage();
  }
}

using F = FunctionId;

TEST_F(Dispatcher, NumberFunctions) {
  // "none" rows are calls the dispatcher leaves alone, such as Abs of a symbol or Conj of a list.
  expectDispatched({
      {F::Abs, {"-3"}, "3"},
      {F::Abs, {"3 + 4i"}, "5"},
      {F::Abs, {"x"}, "none"},
      {F::Arg, {"-1"}, "3.141592653589793"},
      {F::Sqrt, {"8"}, "(* 2 (^ 2 0.5))"},
      {F::Sqrt, {"-9"}, "3i"},
      {F::Sqrt, {"a"}, "(^ a 0.5)"},
      {F::Re, {"x + 2i*y"}, "x"},
      {F::Im, {"x + 2i*y"}, "(* 2 y)"},
      {F::Conj, {"x + 2i*y"}, "(+ x (* -2i y))"},
      {F::Conj, {"{1, 2}"}, "none"},
      {F::DegreeSign, {"30"}, "(* 0.16666666666666669 π)"},
      {F::Rgb, {"1", "0.5", "0"}, "32767"},
      {F::Number, {"pi/2"}, "1.5707963267948966"},
      {F::Number, {"x^2 + 1", "x", "3"}, "10"},
      {F::IsNumber, {"pi"}, "1"},
      {F::IsNumber, {"x"}, "0"},
      {F::Simplify, {"x + x"}, "(* 2 x)"},
  });
}

TEST_F(Dispatcher, ConstantsAndPolishedNumbers) {
  // Constant matches names regardless of case, and a name it does not take, such as "Speed", gives
  // 0. A second argument is multiplied in as a unit symbol. PolishNumber turns a float into a surd
  // form only where it finds one; with 0.001 as a second argument, 1.0001 becomes 1.
  expectDispatched({
      {F::Constant, {"\"light\""}, "299792458"},
      {F::Constant, {"\"SPEED OF LIGHT\""}, "299792458"},
      {F::Constant, {"\"Speed\""}, "0"},
      {F::Constant, {"\"hbar eV\""}, "6.58212202e-16"},
      {F::Constant, {"\"gravity\"", "\"m/s^2\""}, "(* 9.80665 m/s^2)"},
      {F::PolishNumber, {"0.6666666666666666"}, "0.6666666666666666"},
      {F::PolishNumber, {"0.7071067811865476"}, "(* 0.5 (^ 2 0.5))"},
      {F::PolishNumber, {"0.05"}, "0.05"},
      {F::PolishNumber, {"3.14159"}, "3.14159"},
      {F::PolishNumber, {"0.5 + 0.8660254037844386i"}, "(+ 0.5 (* 0.5i (^ 3 0.5)))"},
      {F::PolishNumber, {"1.0001", "0.001"}, "1"},
      {F::PolishNumber, {"x"}, "none"},
  });
}

TEST_F(Dispatcher, DegreeSignInDegreeModeIsTheNumber) {
  // In degree mode the degree sign leaves 30 as 30, while radian mode gives 30/180·π, as in
  // NumberFunctions.
  ScopedEvalModes degrees(EvalMode::Exact, AngleMode::Degrees);
  EXPECT_EQ(dispatched(F::DegreeSign, {"30"}), "30");
}

TEST_F(Dispatcher, ListsAndMatrices) {
  // Part with an index past the end gives nothing, but a non-number index gives 0. Size gives
  // {rows, columns} for a matrix and the length for a list.
  expectDispatched({
      {F::Left, {"x = 2"}, "x"},
      {F::Right, {"x = 2"}, "2"},
      {F::Right, {"x"}, "0"},
      {F::Left, {"{x = 1, y = 2}"}, "{x y}"},
      {F::Part, {"{a, b, c}", "2"}, "b"},
      {F::Part, {"{a, b}", "x"}, "0"},
      {F::Part, {"{a, b}", "5"}, "none"},
      {F::Variables, {"x*y + z + pi"}, "{z x y}"},
      {F::Variables, {"2*x"}, "x"},
      {F::Variables, {"3"}, "0"},
      {F::Sum, {"{1, 2, x}"}, "(+ 3 x)"},
      {F::Product, {"{2, 3, x}"}, "(* 6 x)"},
      {F::Sum, {"[[1, 2]]"}, "none"},
      {F::Length, {"{1, 2, 3}"}, "3"},
      {F::Length, {"\"hello\""}, "5"},
      {F::Size, {"[[1, 2, 3], [4, 5, 6]]"}, "{2 3}"},
      {F::Size, {"{1, 2}"}, "2"},
      {F::Size, {"x"}, "1"},
      {F::Zeros, {"0"}, "0"},
      {F::Zeros, {"2"}, "{{0 0} {0 0}}"},
      {F::Ones, {"2", "3"}, "{{1 1 1} {1 1 1}}"},
      {F::Matrix, {"1", "2"}, "{{0 0}}"},
      {F::List, {"3"}, "{0 0 0}"},
      {F::List, {"[[1, 2], [3, 4]]"}, "{1 2 3 4}"},
      {F::IsList, {"{1}"}, "1"},
      {F::IsList, {"x"}, "0"},
      {F::IsMatrix, {"[[1, 2]]"}, "1"},
      {F::IsMatrix, {"{1, 2}"}, "0"},
      {F::Sort, {"{3, 1, 2}"}, "{1 2 3}"},
      {F::Reverse, {"{1, 2, 3}"}, "{3 2 1}"},
      {F::Append, {"{1, 2}", "{3}"}, "{1 2 3}"},
      {F::Append, {"{1, 2}", "x"}, "{1 2 x}"},
      {F::Append, {"[[1, 2]]", "[[3, 4]]"}, "{{1 2} {3 4}}"},
      {F::Append, {"[[1, 2]]", "{3, 4}"}, "{{1 2} {3 4}}"},
      {F::Append, {"12", "34"}, "1234"},
      {F::Append, {"\"x\"", "12"}, "x12"},
      {F::Norm, {"{3, 4}"}, "5"},
      {F::Norm, {"{3, -4}", "inf"}, "4"},
      {F::Norm, {"{1, 1}", "1"}, "2"},
      {F::Norm, {"{1, 2}", "-inf"}, "none"},
      {F::Choose, {"0", "5", "1", "7"}, "7"},
      {F::Choose, {"0", "5", "x", "7"}, "none"},
      {F::Eval, {"x^2", "x", "3"}, "9"},
      {F::Eval, {"x + y", "{x, y}", "{1, 2}"}, "3"},
      {F::Eval, {"2*t", "5"}, "10"},
  });
}

TEST_F(Dispatcher, Texts) {
  // Char maps a text to its code, or to a list of codes, and a number back to a one-letter text.
  // Extract, Delete and Insert count positions from 1, so ("hello", 2, 3) gives "ell".
  expectDispatched({
      {F::Char, {"\"A\""}, "65"},
      {F::Char, {"\"AB\""}, "{65 66}"},
      {F::Char, {"\"\""}, "0"},
      {F::Char, {"66"}, "B"},
      {F::Extract, {"\"hello\"", "2", "3"}, "ell"},
      {F::Extract, {"{a, b, c}", "2"}, "{b}"},
      {F::Delete, {"\"hello\"", "1", "2"}, "llo"},
      {F::Delete, {"{a, b, c}", "2"}, "{a c}"},
      {F::Insert, {"\"hlo\"", "\"el\"", "2"}, "hello"},
      {F::Insert, {"{a, c}", "b", "2"}, "{a b c}"},
      {F::Caps, {"\"aBc\"", "2"}, "1"},
      {F::Caps, {"\"aBc\"", "1"}, "0"},
      {F::Caps, {"\"abc\"", "1", "\"upper\""}, "Abc"},
      {F::Replace, {"x^2 + x", "x", "y"}, "(+ (^ y 2) y)"},
      {F::Replace, {"Sort(q)", "q", "{2, 1}"}, "{1 2}"},
      {F::String, {"\"a\"", "\"b\""}, "ab"},
      {F::Value, {"\"12.5abc\""}, "12.5"},
      {F::Setting, {"\"angle\""}, "0"},
      {F::Setting, {"\"numerical\""}, "0"},
      {F::Setting, {"\"other\""}, "-1"},
  });
}

TEST_F(Dispatcher, DateReadsTheClock) {
  BuiltinHooks hooks;
  // The clock hook returns a fixed time, so each format letter has one expected value. For
  // example, hour 15 gives 3 for "H" and 15 for "h".
  hooks.localTime = [] { return LocalTime{2026, 12, 24, 15, 4, 5, 678}; };
  setBuiltinHooks(hooks);
  expectDispatched({
      {F::Date, {"\"d\""}, "24"},  {F::Date, {"\"m\""}, "12"}, {F::Date, {"\"y\""}, "2026"},
      {F::Date, {"\"H\""}, "3"},   {F::Date, {"\"h\""}, "15"}, {F::Date, {"\"i\""}, "4"},
      {F::Date, {"\"s\""}, "5"},   {F::Date, {"\"u\""}, "678"}, {F::Date, {"\"A\""}, "PM"},
      {F::Date, {"\"a\""}, "pm"},  {F::Date, {"\"q\""}, "none"},
  });
}

TEST_F(Dispatcher, RandomStaysInItsRange) {
  // Twenty draws must all fall within [2, 3].
  for (int i = 0; i < 20; ++i) {
    Expr* r = dispatchBuiltin(callOf(F::Random, {"2", "3"}));
    ASSERT_TRUE(r && isFiniteNumber(r));
    EXPECT_GE(r->value.re, 2);
    EXPECT_LE(r->value.re, 3);
  }
  // Four arguments give a nested list, and a third argument of 0 or 10⁹ gives nothing.
  EXPECT_EQ(debugForm(dispatchBuiltin(callOf(F::Random, {"0", "1", "2", "3"}))).substr(0, 2), "{{");
  EXPECT_EQ(dispatchBuiltin(callOf(F::Random, {"0", "1", "0"})), nullptr);
  EXPECT_EQ(dispatchBuiltin(callOf(F::Random, {"0", "1", "1000000000"})), nullptr);
}

TEST_F(Dispatcher, SizesBeyondTheLimitAreRefused) {
  // A size of 10⁸ or 10¹² is refused, and the call stays.
  EXPECT_EQ(dispatched(F::Zeros, {"100000000"}), "none");
  EXPECT_EQ(dispatched(F::List, {"1e12"}), "none");
}

struct ErrorCase {
  uint8_t id;
  std::vector<std::string> args;
  const char* message;
  uint8_t code;
  const char* detail;
};

TEST_F(Dispatcher, MessagesOfTheDispatcher) {
  // Each row gives the message, the function id and the detail expected in the error record. The
  // detail is non-empty only when the variable is missing, where it shows the call completed with
  // x.
  const ErrorCase cases[] = {
      {F::D, {"x*y"}, "Please specify a variable", F::D, "D((* x y),x)"},
      {F::Solve, {"3"}, "Please specify a variable", F::Solve, "Solve(3,x)"},
      {F::D, {"x^2", "2"}, "Parameter 2 is not a variable", F::D, ""},
      {F::Degree, {"x^2", "3"}, "Parameter 2 is not a variable", F::Degree, ""},
      {F::SimpleLimit, {"x", "1", "0"}, "Parameter 2 is not a variable", F::SimpleLimit, ""},
      {F::SimpleIntegrate, {"x", "3"}, "Parameter 2 is 3 and is not a variable.", F::SimpleIntegrate, ""},
      {F::Det, {"5"}, "Parameter 1 is not a matrix", F::Det, ""},
      {F::Inverse, {"{1, 2}"}, "Parameter 1 is not a matrix", F::Inverse, ""},
      {F::Choose, {"1"}, "Not enough parameters", F::Choose, ""},
      {F::Choose, {"1", "2", "3"}, "Not enough parameters", F::Choose, ""},
      {F::Replace, {"x", "y"}, "This function takes 3 parameters.", F::Replace, ""},
      {F::Eval, {"x*y", "2"}, "Too many variables", F::Eval, ""},
      {F::Table, {"x", "{x, 0, 1}", "y"}, "Parameter 2 is not a list of length 4", F::Table, ""},
      {F::Table, {"x", "{x, 0, 1, 1}", "2"}, "Parameter 3 is not a variable", F::Table, ""},
      {F::Table, {"x*z", "{x, 0, 1, 1}", "y"}, "Too many variables", F::Table, ""},
      {F::PolishNumber, {"0.5", "i"}, "Parameter 2 is not a real number", F::PolishNumber, ""},
  };
  for (const ErrorCase& c : cases) {
    errorRecord().clear();
    // A failing call returns null and leaves its message, its function id and a detail in the
    // error record.
    EXPECT_EQ(dispatchBuiltin(callOf(c.id, c.args)), nullptr) << c.message;
    EXPECT_EQ(takenMessage(), c.message);
    EXPECT_EQ(errorRecord().functionId(), c.code) << c.message;
    EXPECT_EQ(toUtf8(errorRecord().detail()), c.detail) << c.message;
  }
}

// Every id with every argument count from 0 to 5 and arguments of every
// shape gives a result or nothing, without crashing or touching its input.
TEST_F(Dispatcher, AnyIdWithAnyArgumentsIsSafe) {
  // One argument of each kind: a symbol, a float, a list, a matrix, a text, an equation and an
  // infinity.
  const char* shapes[] = {"x", "-2.5", "{1, x}", "[[1, 2], [3, 4]]", "\"abc\"", "x = 1", "inf"};
  for (int id = 0; id < 256; ++id) {
    // UserFunctionCall and UserDerivativeCall are left out of the sweep.
    if (id == FunctionId::UserFunctionCall || id == CallTag::UserDerivativeCall) continue;
    for (uint32_t argc = 0; argc <= 5; ++argc) {
      for (const char* shape : shapes) {
        nodePool().rewind();
        errorRecord().clear();
        // 256 ids × 6 argument counts × 7 shapes: each call repeats one shape in every slot.
        Expr* c = callOf(static_cast<uint8_t>(id), std::vector<std::string>(argc, shape));
        const std::string before = debugForm(c);
        Expr* result = dispatchBuiltin(c);
        if (result) canonicalize(result);
        // The call must print the same after dispatch, which shows its input was not changed.
        EXPECT_EQ(debugForm(c), before) << "id " << id << " argc " << argc << " " << shape;
        EXPECT_FALSE(nodePool().outOfMemory()) << "id " << id << " argc " << argc << " " << shape;
      }
    }
  }
}

TEST_F(Dispatcher, DispatcherStopsWhileAnErrorIsRecorded) {
  // An error already recorded makes the dispatcher return null and keep the earlier message.
  errorRecord().recordFunction(F::Abs, u"earlier");
  EXPECT_EQ(dispatchBuiltin(callOf(F::Abs, {"-3"})), nullptr);
  EXPECT_EQ(takenMessage(), "earlier");
}

TEST_F(Dispatcher, FamiliesReceiveTheirCallsOnceRegistered) {
  // Unregistered: the call stays.
  EXPECT_EQ(dispatched(F::D, {"x^2"}), "none");
  EXPECT_EQ(dispatched(F::Det, {"[[1, 2], [3, 4]]"}), "none");
  // A static variable can be used inside the lambda without a capture.
  static std::string seen;
  registerBuiltinFamily(BuiltinFamily::Differentiation, [](Expr* call) -> Expr* {
    seen = debugForm(call);
    return number(42.0);
  });
  // One argument with one variable: the family works in that variable.
  EXPECT_EQ(dispatched(F::D, {"x^2"}), "42");
  // The family receives the call with x added as the second argument.
  EXPECT_EQ(seen, "D((^ x 2) x)");
  // D(f, x, n) with n <= 0 is f itself, without the family.
  seen.clear();
  EXPECT_EQ(dispatched(F::D, {"x^2", "x", "0"}), "(^ x 2)");
  EXPECT_EQ(seen, "");
}

// Each family receives exactly the calls of its ids, wherever the ids sit in
// the id space; the dispatcher's own checks still come first.
TEST_F(Dispatcher, CallsReachTheFamilyOfTheirId) {
  static std::vector<std::string> seen;
  const BuiltinFamily families[] = {BuiltinFamily::Polynomials, BuiltinFamily::Matrices, BuiltinFamily::Plots,
                                    BuiltinFamily::IntegrationAndLimits};
  for (BuiltinFamily family : families) {
    registerBuiltinFamily(family, [](Expr* call) -> Expr* {
      seen.push_back(toUtf8(functionSpelling(call->tag)) + ":" +
                     std::to_string(static_cast<int>(functionFamily(call->tag))));
      return number(1.0);
    });
  }
  const auto familyOf = [](BuiltinFamily f) { return std::to_string(static_cast<int>(f)); };
  // Sum with four arguments reaches the polynomial family, but Sum(k, k) does not. Trace and Sin
  // reach none of the four families.
  const struct {
    uint8_t id;
    std::vector<std::string> args;
    std::string reached;  // "" when no family is reached
  } cases[] = {
      {F::Expand, {"(x+1)^2"}, "Expand:" + familyOf(BuiltinFamily::Polynomials)},
      {F::IsPoly, {"x^2", "x"}, "IsPoly:" + familyOf(BuiltinFamily::Polynomials)},
      {F::Sum, {"k", "k", "1", "3"}, "Sum:" + familyOf(BuiltinFamily::Polynomials)},
      {F::Sum, {"k", "k"}, ""},
      {F::Dot, {"[1, 2]", "[3, 4]"}, "Dot:" + familyOf(BuiltinFamily::Matrices)},
      {F::Det, {"[[1, 2], [3, 4]]"}, "Det:" + familyOf(BuiltinFamily::Matrices)},
      {F::Plot3D, {"x*y"}, "Plot3D:" + familyOf(BuiltinFamily::Plots)},
      {F::ListPlot, {"[1, 2]", "[3, 4]"}, "ListPlot:" + familyOf(BuiltinFamily::Plots)},
      {F::DrawColor, {"1"}, "DrawColor:" + familyOf(BuiltinFamily::Plots)},
      {F::NIntegrate, {"x", "x", "0", "1"}, "NIntegrate:" + familyOf(BuiltinFamily::IntegrationAndLimits)},
      {F::SimpleLimit, {"1/x", "x", "0", "1"}, "SimpleLimit:" + familyOf(BuiltinFamily::IntegrationAndLimits)},
      {F::Trace, {"x"}, ""},
      {F::Sin, {"x"}, ""},
  };
  for (const auto& c : cases) {
    seen.clear();
    errorRecord().clear();
    dispatched(c.id, c.args);
    EXPECT_EQ(seen.empty() ? "" : seen.front(), c.reached) << toUtf8(functionSpelling(c.id));
    EXPECT_FALSE(errorRecord().hasError()) << toUtf8(functionSpelling(c.id)) << ": " << takenMessage();
  }
  // A matrix function of one argument needs a matrix before its family sees it.
  seen.clear();
  EXPECT_EQ(dispatched(F::Det, {"[1, 2]"}), "none");
  EXPECT_EQ(takenMessage(), "Parameter 1 is not a matrix");
  EXPECT_TRUE(seen.empty());
}

TEST_F(Dispatcher, SolveHandsOverToTheLibrary) {
  static std::string called;
  BuiltinHooks hooks;
  // Records the library name and argument list, so each row shows the choice: pSolve for a
  // polynomial, TrigSolve for a trigonometric equation, nSolve when a third argument is given.
  hooks.callLibraryFunction = [](WStringView name, Expr* args) -> Expr* {
    called = toUtf8(name) + debugForm(args);
    return number(1.0);
  };
  setBuiltinHooks(hooks);
  const struct {
    std::vector<std::string> args;
    const char* call;
  } cases[] = {
      {{"x^3 - x", "x"}, "pSolve{(+ (^ x 3) (* -1 x)) x}"},
      {{"sin(x) = 0.5", "x"}, "TrigSolve{(= sin(x) 0.5) x}"},
      {{"x^2 = 2", "x", "1"}, "nSolve{(= (^ x 2) 2) x 1}"},
  };
  for (const auto& c : cases) {
    called.clear();
    EXPECT_EQ(dispatched(F::Solve, c.args), "1");
    EXPECT_EQ(called, c.call);
  }
}

TEST_F(Dispatcher, FunctionLoopsCallTheLibrary) {
  BuiltinHooks hooks;
  // f(a, b) = a·b, and the text err for the element 0.
  hooks.callLibraryFunction = [](WStringView, Expr* args) -> Expr* {
    if (isZero(args->child(0))) return symbol(u"err");
    return multiply(args->child(0), args->child(1));
  };
  setBuiltinHooks(hooks);
  // With f(a, b) = a·b, the rows agree with summing f(element, 10) from the second element on: 20
  // + 30 = 50. They also agree with multiplying f(element, 2) over all three: 2·4·6 = 48. For {1,
  // 0, 3} the err text stops the sum at 1.
  EXPECT_EQ(dispatched(F::AddFuncLoop, {"\"f\"", "{1, 2, 3}", "2", "10"}), "50");
  EXPECT_EQ(dispatched(F::MultFuncLoop, {"\"f\"", "{1, 2, 3}", "1", "2"}), "48");
  EXPECT_EQ(dispatched(F::AddFuncLoop, {"\"f\"", "{1, 0, 3}", "1", "1"}), "1");
  setBuiltinHooks(BuiltinHooks{});
  // Without a library hook the loop gives 0.
  EXPECT_EQ(dispatched(F::AddFuncLoop, {"\"f\"", "{1, 2}", "1", "1"}), "0");
}

// Integrate goes to the integration family first and then to the library
// function "Integrate" with the call's arguments.
TEST_F(Dispatcher, IntegrateHandsOverToTheLibrary) {
  static std::string called;
  called.clear();
  BuiltinHooks hooks;
  hooks.callLibraryFunction = [](WStringView name, Expr* args) -> Expr* {
    called = toUtf8(name) + debugForm(args);
    return number(7.0);
  };
  setBuiltinHooks(hooks);
  EXPECT_EQ(dispatched(F::Integrate, {"x^2", "x", "0", "1"}), "7");
  EXPECT_EQ(called, "Integrate{(^ x 2) x 0 1}");
  called.clear();
  // Once the integration family returns a result, the library is not called.
  registerBuiltinFamily(BuiltinFamily::IntegrationAndLimits, [](Expr*) -> Expr* { return number(3.0); });
  EXPECT_EQ(dispatched(F::Integrate, {"x^2", "x"}), "3");
  EXPECT_EQ(called, "");
  // Without the library the call stays as typed.
  registerBuiltinFamily(BuiltinFamily::IntegrationAndLimits, nullptr);
  setBuiltinHooks(BuiltinHooks{});
  // The call stays as written without recording an error.
  EXPECT_EQ(dispatched(F::Integrate, {"x^2", "x"}), "none");
  EXPECT_FALSE(errorRecord().hasError());
}

TEST_F(Dispatcher, TableOfValues) {
  // A table node: a header {x y}, then one {x, value} row for each of x = 0, 1 and 2.
  EXPECT_EQ(dispatched(F::Table, {"x^2", "{x, 0, 3, 1}", "y"}), "(table {x y} {0 0} {1 1} {2 4})");
}

class DataFiles : public Dispatcher {
 protected:
  void SetUp() override {
    Dispatcher::SetUp();
    // The process id in the folder name keeps runs in separate processes apart.
    m_folder = ::testing::TempDir() + "vantrel_data_" + std::to_string(::getpid());
    std::filesystem::create_directories(m_folder);
    BuiltinHooks hooks;
    hooks.dataDirectory = m_folder;
    setBuiltinHooks(hooks);
  }
  void TearDown() override {
    // The folder and every file written into it are removed before the base fixture tears down.
    std::filesystem::remove_all(m_folder);
    Dispatcher::TearDown();
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(m_folder + "/" + name) << text; }
  std::string m_folder;
};

TEST_F(DataFiles, LoadListAndLoadMatrixReadNumbers) {
  // Commas, spaces, CRLF and an empty line all separate numbers, and the token x5 reads as 0. Each
  // non-empty line becomes one matrix row.
  write("data.txt", "1, 2.5 3\r\n\n4,x5 6\n");
  EXPECT_EQ(dispatched(F::LoadList, {"\"data.txt\""}), "{1 2.5 3 4 0 6}");
  EXPECT_EQ(dispatched(F::LoadMatrix, {"\"data.txt\""}), "{{1 2.5 3} {4 0 6}}");
}

TEST_F(DataFiles, MissingAndOutsideFilesAreReported) {
  // A missing file and names that leave the data folder, through .. or an absolute path, are
  // reported with the name. Each leaves LoadList as the function id.
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"none.txt", "none.txt was not found"},
      {"../secret.txt", "../secret.txt is not a file of the data folder"},
      {"/etc/passwd", "/etc/passwd is not a file of the data folder"},
      {"C:\\data.txt", "C:\\data.txt is not a file of the data folder"},
  };
  for (const auto& c : cases) {
    errorRecord().clear();
    EXPECT_EQ(dispatched(F::LoadList, {std::string("\"") + c.name + "\""}), "none");
    EXPECT_EQ(takenMessage(), c.message);
    EXPECT_EQ(errorRecord().functionId(), F::LoadList);
  }
}

}  // namespace
}  // namespace vantrel
