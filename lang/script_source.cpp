/*
 * Reads a script file's text into a ScriptSource. The first line is the header, giving the name
 * and, inside round brackets, the parameter declarations; the later lines become the rows.
 * compileScriptSource compiles those rows under the script's name, and scriptSourceText writes the
 * header and rows back out.
 */
#include "lang/script_source.h"

#include "core/error_record.h"
#include "core/function_id.h"
#include "lang/compiler.h"
#include "lang/lexer.h"
#include "lang/messages.h"

namespace vantrel {
namespace {

bool failHeader(WStringView name) {
  errorRecord().record(-1, name, messages::kSyntaxError);
  return false;
}

}  // namespace

bool parseScriptSource(WStringView text, ScriptSource& out) {
  out = ScriptSource{};
  std::vector<WString> lines;
  size_t start = 0;
  // Splits at "\n" and drops a trailing "\r" from each line. "a\nb\n" gives "a", "b" and an empty
  // line, which the next step removes.
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == WStringView::npos) end = text.size();
    WString line(text.substr(start, end - start));
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == text.size()) break;
    start = end + 1;
  }
  // A final line end adds no row.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  WString header = lines.empty() ? WString() : lines[0];
  while (!header.empty() && (header.back() == u' ' || header.back() == u'\t')) header.pop_back();
  size_t open = header.find(u'(');
  // The name is the header before the first "(", with spaces removed. Without a bracket the whole
  // header is the name and there are no parameters. Empty text leaves an empty name, which fails.
  WString name = removeSpaces(WStringView(header).substr(0, open));
  if (name.empty() || !isNameStart(name[0])) return failHeader(name);
  for (WChar c : name)
    if (!isNameChar(c)) return failHeader(name);
  if (open != WString::npos) {
    // Trailing blanks were already trimmed, so "f(x) " still ends in the bracket.
    if (header.back() != u')') return failHeader(name);
    WStringView declarations = WStringView(header).substr(open + 1, header.size() - open - 2);
    if (!parseParameterList(declarations, out.params, name)) return false;
  }
  out.name = name;
  out.rows.assign(lines.begin() + (lines.empty() ? 0 : 1), lines.end());
  return true;
}

bool compileScriptSource(const ScriptSource& source, std::vector<Instr>& code) {
  CompileOptions options;
  options.source = source.name;
  return compileScript(source.rows, code, options);
}

WString scriptSourceText(const ScriptSource& source) {
  // Always writes the brackets, even with no parameters, and ends every row with a newline.
  WString text = source.name + u"(" + parameterListText(source.params) + u")\n";
  for (const WString& row : source.rows) text += row + u"\n";
  return text;
}

}  // namespace vantrel
