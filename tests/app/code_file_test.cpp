/*
 * Tests that compiled scripts written to a code file load into a CodeFileRegistry and run, and
 * that script headers parse. The fixture writes to a temporary file named per process. script()
 * parses and compiles source text into a CodeFileScript. loadInto() empties the registry, installs
 * the loader, then loads the file. call() compiles an expression and runs it on a ScriptVm against
 * the fixture's variables. Loading reads only names and declarations; each function's code is read
 * from the file on its first call. Damaged or cut bytes are refused with the file's path.
 */
#include "app/code_file.h"

#include "app/engine.h"
#include "core/error_record.h"
#include "core/expr_dump.h"
#include "lang/compiler.h"
#include "lang/script_source.h"
#include "lang/stack_machine.h"
#include "lang/variables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace vantrel {
namespace {

class CodeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time from sharing one
    // file.
    m_path = std::filesystem::temp_directory_path() /
             ("vantrel_code_file_" + std::to_string(getpid()) + ".vtc");
  }
  void TearDown() override { std::filesystem::remove(m_path); }

  static CodeFileScript script(const char* text) {
    ScriptSource source;
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a void function and this
    // helper returns a value.
    EXPECT_TRUE(parseScriptSource(fromUtf8(text), source));
    CodeFileScript s;
    EXPECT_TRUE(compileScriptSource(source, s.code));
    s.name = source.name;
    // The declarations are stored as text, for the loader to parse back.
    s.declarations = parameterListText(source.params);
    return s;
  }

  // Loads the file at m_path into an emptied registry.
  void loadInto(CodeFileRegistry& registry) {
    // The global registry is cleared first so that functions from an earlier test do not remain.
    registry.clear();
    installCodeFileLoader(registry);
    WString message;
    // A fatal failure here only leaves this helper; callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test.
    ASSERT_TRUE(loadCodeFile(m_path, registry, message)) << toUtf8(message);
  }

  std::string call(CodeFileRegistry& registry, const char* text) {
    std::vector<Instr> code;
    EXPECT_TRUE(compileText(fromUtf8(text), code));
    ScriptVm vm(std::move(code));
    Expr* result = vm.run(m_variables);
    // A null result means the run failed; the message is taken from the error record.
    if (!result) return "error: " + toUtf8(errorRecord().take().message);
    (void)registry;
    return debugForm(result);
  }

  Engine m_engine;
  std::filesystem::path m_path;
  VariableTable m_variables;
};

TEST_F(CodeFileTest, WrittenFunctionsLoadLazilyAndRun) {
  std::vector<CodeFileScript> scripts = {
      script("Twice(x)\nreturn([x,x])"),
      script("Count(integer n, step=1)\ns=0\nfor(k,1,n,step)\ns=s+1\nend\ns"),
      script("NoParams\n42"),
  };
  ASSERT_TRUE(writeCodeFile(m_path, scripts));
  CodeFileRegistry& registry = codeFileRegistry();
  ASSERT_NO_FATAL_FAILURE(loadInto(registry));
  ASSERT_EQ(registry.functions().size(), 3u);
  // Right after loading, no function's code has been read yet.
  for (const auto& f : registry.functions()) EXPECT_FALSE(f->loaded);
  // The text is joined without spaces: "integer n, step=1" comes back as "integer n,step=1".
  EXPECT_EQ(toUtf8(parameterListText(registry.functions()[1]->params)), "integer n,step=1");

  EXPECT_EQ(call(registry, "Twice(a)"), "{a a}");
  EXPECT_TRUE(registry.functions()[0]->loaded);
  // Calling Twice reads only Twice; Count stays unread.
  EXPECT_FALSE(registry.functions()[1]->loaded);
  EXPECT_EQ(call(registry, "Count(4)"), "4");
  // With step 2, k takes 1 and 3, so s counts to 2.
  EXPECT_EQ(call(registry, "Count(4,2)"), "2");
  EXPECT_EQ(call(registry, "Count(2.5)"), "error: Parameter 1 is not an integer");
  // No function takes three arguments, so the call stays unevaluated and shows in debug form.
  EXPECT_EQ(call(registry, "Count(1,2,3)"), "Count(1 2 3)");  // no function of three arguments
  // Leaves the global registry empty for later tests.
  registry.clear();
}

// The loader finds a name and declarations by backing up from the section's
// end; with no declarations that tail is one line shorter, whatever the last
// instruction before it (number, name, call, string) looks like.
TEST_F(CodeFileTest, ScriptsWithoutParametersLoadUnderTheirNames) {
  // The sections end in a number, a name, a call and a string, plus one script with a parameter to
  // compare against.
  std::vector<CodeFileScript> scripts = {
      script("Answer\n42"),
      script("Named\nq=5\nq"),
      script("Called\nreturn(7)"),
      script("Text\nreturn(\"abc\")"),
      script("Inc(x)\nx+1"),
  };
  ASSERT_TRUE(writeCodeFile(m_path, scripts));
  CodeFileRegistry& registry = codeFileRegistry();
  ASSERT_NO_FATAL_FAILURE(loadInto(registry));
  std::vector<std::string> names;
  for (const auto& f : registry.functions())
    names.push_back(toUtf8(f->name) + "(" + toUtf8(parameterListText(f->params)) + ")");
  // Scripts without parameters are listed with an empty parameter list.
  EXPECT_EQ(names, (std::vector<std::string>{"Answer()", "Named()", "Called()", "Text()", "Inc(x)"}));
  // Call runs a script that takes no parameters.
  EXPECT_EQ(call(registry, "Call(Answer)"), "42");
  EXPECT_EQ(call(registry, "Call(Named)"), "5");
  EXPECT_EQ(call(registry, "Call(Called)"), "7");
  EXPECT_EQ(call(registry, "Inc(1)"), "2");
  registry.clear();
}

// Functions read on their first calls come from the file as it is then: a
// file removed after one function was read gives the others nothing.
TEST_F(CodeFileTest, FirstCallsReadTheFileAsItIsNow) {
  ASSERT_TRUE(writeCodeFile(m_path, {script("First(x)\nreturn(x+1)"), script("Second(x)\nreturn(2x)")}));
  CodeFileRegistry& registry = codeFileRegistry();
  ASSERT_NO_FATAL_FAILURE(loadInto(registry));
  EXPECT_EQ(call(registry, "First(1)"), "2");
  std::filesystem::remove(m_path);
  // Second was never read, so its first call finds the file gone and fails with the path.
  EXPECT_EQ(call(registry, "Second(1)"), "error: " + m_path.string() + " is not a valid code file.");
  ASSERT_TRUE(writeCodeFile(m_path, {script("First(x)\nreturn(x+1)"), script("Second(x)\nreturn(2x)")}));
  // Once the file is written again, Second's first successful read gives 2·3 = 6.
  EXPECT_EQ(call(registry, "Second(3)"), "6");
  registry.clear();
}

TEST_F(CodeFileTest, DamagedFilesAreRefusedWithTheirPath) {
  ASSERT_TRUE(writeCodeFile(m_path, {script("Twice(x)\nreturn([x,x])")}));
  std::string bytes;
  // Reads at most 1 << 20 = 1048576 bytes.
  ASSERT_TRUE(readFile(m_path, bytes, 1 << 20));
  CodeFileRegistry registry;
  WString message;
  // Intact bytes load; cut anywhere inside the section, they do not.
  EXPECT_TRUE(loadCodeFileBytes(bytes, "good.vtc", registry, message));
  // Cuts at a third, at half, and three bytes before the end.
  for (size_t cut : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 3}) {
    CodeFileRegistry r;
    EXPECT_FALSE(loadCodeFileBytes(bytes.substr(0, cut), "cut.vtc", r, message)) << cut;
    EXPECT_EQ(toUtf8(message), "cut.vtc is not a valid code file.");
    // A refused load registers no functions at all.
    EXPECT_TRUE(r.functions().empty());
  }
  CodeFileRegistry r;
  // A header of the wrong kind is refused.
  EXPECT_FALSE(loadCodeFileBytes("Vantrel\n1\n1\n", "kind.vtc", r, message));
  std::string huge = "4\nCode\n3\n103\n1\n1\n999999999\n";
  // A declared count of 999999999 is refused.
  EXPECT_FALSE(loadCodeFileBytes(huge, "count.vtc", r, message));
}

TEST(ScriptSourceTest, HeaderAndDeclarations) {
  errorRecord().clear();
  ScriptSource s;
  ASSERT_TRUE(parseScriptSource(fromUtf8("Limit2(f, variables x, number a=2π, g(t))\nrow1\nrow2\n"), s));
  EXPECT_EQ(toUtf8(s.name), "Limit2");
  ASSERT_EQ(s.params.size(), 4u);
  EXPECT_EQ(s.params[1].type, ParamType::Variables);
  EXPECT_TRUE(s.params[2].hasDefault);
  // 2π is about 6.283185307179586, checked to within 1e-15.
  EXPECT_NEAR(s.params[2].defaultValue.re, 6.283185307179586, 1e-15);
  EXPECT_TRUE(s.params[3].isFunction);
  EXPECT_EQ(s.rows.size(), 2u);
  std::u16string seventeen = u"F(";
  // Builds "F(p0,p1,...,p16)", which has seventeen parameters.
  for (int i = 0; i < 17; ++i) seventeen += (i ? u",p" : u"p") + toWString(std::to_string(i));
  seventeen += u")\n1";
  EXPECT_FALSE(parseScriptSource(seventeen, s));
  EXPECT_EQ(toUtf8(errorRecord().take().message), "Syntax Error");
  // A header without a name is refused, and so is one with an unknown type word.
  EXPECT_FALSE(parseScriptSource(u"(x)\n1", s));
  EXPECT_FALSE(parseScriptSource(u"G(bogus type x)\n1", s));
  // Leaves the error record clear for later tests.
  errorRecord().clear();
}

}  // namespace
}  // namespace vantrel
