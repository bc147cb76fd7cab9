// The notebook's user functions as compiled programs reach them: the resolver
// and evaluator that the application registers at start-up, driven through
// real entries and the complex program runner.
#include "app/application.h"
#include "app/engine.h"
#include "core/error_record.h"
#include "core/node_pool.h"
#include "numeric/numeric_program.h"
#include "support/temp_folder.h"
#include "ui/platform/key_value_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vantrel {
namespace {

// The members are declared so that the folder, store and engine exist before m_app, whose
// constructor takes them. C++ builds members in declaration order, so moving m_app up would hand
// it objects that are not built yet.
class ProgramUserFunctionsTest : public ::testing::Test {
 protected:
  ProgramUserFunctionsTest()
      : m_dir("vantrel-program-functions"), m_app(m_store, m_engine.evaluator(), m_dir / "home", m_dir / "docs") {
    // Start-up registers the notebook's user-function resolver and evaluator, which
    // programUserFunctionResolver() and programUserFunctionEvaluator() return below.
    m_app.startUp();
  }
  ~ProgramUserFunctionsTest() override { m_app.shutDown(); }

  void solve(const char16_t* text) {
    m_app.entries().selectedEntry()->setText(text);
    m_app.solveSelected();
  }

  // Runs one user function the way a compiled program reaches it: the name is resolved to an
  // index, and the evaluator gets that index, the argument count and a pointer to the arguments. A
  // missing hook, an unknown name or a refused evaluation gives nullopt.
  static std::optional<Complex> call(WStringView name, std::vector<Complex> args) {
    const auto resolve = programUserFunctionResolver();
    const auto evaluate = programUserFunctionEvaluator();
    if (!resolve || !evaluate) return std::nullopt;
    const auto f = resolve(name);
    if (!f) return std::nullopt;
    Complex out;
    if (!evaluate(f->index, static_cast<int>(args.size()), args.data(), &out)) return std::nullopt;
    return out;
  }

  TempFolder m_dir;
  MemoryKeyValueStore m_store;
  Engine m_engine;
  Application m_app;
};

TEST_F(ProgramUserFunctionsTest, RegisteredEvaluatorAppliesNotebookFunctions) {
  solve(u"f(x)=x^2+1");
  solve(u"g(x,y)=sin(x)*y");
  solve(u"h(x)=x+unknown");
  solve(u"k=5");

  const auto f = programUserFunctionResolver()(u"f");
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->argumentCount, 1);
  // (1+2i)^2+1 = 1+4i-4+1 = -2+4i.
  EXPECT_EQ(call(u"f", {Complex(1, 2)}), Complex(-2, 4));
  EXPECT_EQ(call(u"g", {Complex(0), Complex(3)}), Complex(0));
  EXPECT_FALSE(programUserFunctionResolver()(u"k")) << "a plain variable is no function";
  EXPECT_FALSE(programUserFunctionResolver()(u"nope"));
  EXPECT_FALSE(call(u"h", {Complex(1)})) << "a body that stays symbolic is no number";
  EXPECT_FALSE(call(u"f", {Complex(1), Complex(2)})) << "wrong argument count";
  EXPECT_FALSE(call(u"f", {Complex(NAN)})) << "a non-finite result is no value";

  // Samples leave nothing behind: no pool nodes, no pending error.
  const uint32_t used = nodePool().used();
  // h stays symbolic at every sample, so each call takes the refusing path; a thousand of them
  // would show any node or error it left behind.
  for (int i = 0; i < 1000; ++i) call(u"h", {Complex(i)});
  EXPECT_EQ(nodePool().used(), used);
  EXPECT_FALSE(errorRecord().hasError());

  // Through the runner: 2·f(z) at z = i is 0.
  std::vector<Complex> stack(3);
  // Postfix order: 2 and z are pushed, the user function at f's index takes one argument, and the
  // product follows. The depth never passes two, within the three slots given. With z = i, f(i) =
  // i^2+1 = 0.
  const ProgramEntry program[] = {ProgramEntry::number(2), ProgramEntry::variableOf(u'z'),
                                  ProgramEntry::userFunction(f->index, 1),
                                  ProgramEntry::op(ProgramOperator::Multiply)};
  const ProgramInputs inputs{{{u'z', Complex(0, 1)}}};
  EXPECT_EQ(runComplexProgram(program, inputs, AngleMode::Radians, stack), Complex(0));
}

}  // namespace
}  // namespace vantrel
