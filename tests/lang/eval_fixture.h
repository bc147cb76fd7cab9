// Test fixture for evaluation: compiles entry text, runs it on a ScriptVm
// over a shared VariableTable, and gives the result's debug form or the
// error's message (with its 1-based line when it has one).
#pragma once

#include "core/error_record.h"
#include "core/expr_builders.h"
#include "core/expr_dump.h"
#include "core/node_pool.h"
#include "lang/compiler.h"
#include "lang/eval_hooks.h"
#include "lang/stack_machine.h"
#include "lang/trace.h"
#include "lang/variables.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::test {

// A stand-in for canonicalize in these tests: folds sums, products and
// powers of numbers with the folding builders, so that results are numbers
// where the real simplifier would give numbers.
inline Expr* foldNumbers(Expr* e) {
  if (!e) return nullptr;
  switch (e->kind) {
    case ExprKind::Sum: {
      Expr* acc = number(e->value);
      for (uint32_t i = 0; i < e->count; ++i) acc = add(acc, foldNumbers(e->children[i]));
      return acc;
    }
    case ExprKind::Product: {
      Expr* acc = number(e->value);
      for (uint32_t i = 0; i < e->count; ++i) acc = multiply(acc, foldNumbers(e->children[i]));
      return acc;
    }
    case ExprKind::Power:
      if (e->count == 1) return raise(foldNumbers(e->children[0]), number(e->value));
      if (e->count == 2) return raise(foldNumbers(e->children[0]), foldNumbers(e->children[1]));
      return e;
    default:
      return e;
  }
}

class EvalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    errorRecord().clear();
    traceRecord().clear();
  }
  void TearDown() override { errorRecord().clear(); }

  static EvalHooks foldingHooks() {
    EvalHooks hooks;
    hooks.canonicalize = foldNumbers;
    return hooks;
  }

  // "value" as debug form, or "error: message" / "error: message @line".
  std::string eval(const std::string& text) {
    std::vector<Instr> code;
    if (!compileText(fromTypedUtf8(text), code)) return "compile: " + takeError();
    ScriptVm vm(std::move(code));
    Expr* result = vm.run(m_variables);
    if (!result) return errorRecord().hasError() ? "error: " + takeError() : "nothing";
    return debugForm(result);
  }

  struct Case {
    const char* input;
    const char* expected;
  };
  // Evaluates each input in order; every failing row is reported.
  void expectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(eval(c.input), c.expected) << "input: " << c.input;
  }

  std::string takeError() {
    TakenError e = errorRecord().take();
    std::string text = toUtf8(e.message);
    if (e.line > 0) text += " @" + std::to_string(e.line);
    return text;
  }

  ScopedEvalHooks m_hooks{foldingHooks()};
  VariableTable m_variables;
};

}  // namespace vantrel::test
