/*
 * Turns a script function's parameter declarations into ScriptParameter records and binds a call's
 * arguments to them. parseParameterList splits the declaration text at commas outside round
 * brackets and hands each piece to parseParameter. parseParameter reads an optional type word from
 * kTypeWords, a name checked by isNameText and an optional default read by readSimpleNumber. At
 * call time bindArguments asks acceptsArgumentCount whether the count fits, checks each supplied
 * argument with checkArgument and stores it through bindOne. It then fills each parameter left
 * out, from its default or from the single variable of the argument before it. Failures are
 * recorded in the shared error record at line -1 under the given source name.
 */
#include "lang/script_parameters.h"

#include "core/complex_power.h"
#include "core/error_record.h"
#include "core/expr_builders.h"
#include "core/math_constants.h"
#include "lang/eval_messages.h"
#include "lang/messages.h"
#include "lang/variables.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace vantrel {
namespace {


// Strips only spaces and tabs from both ends. The result views the same characters, so it must not
// outlive the input.
WStringView trim(WStringView s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.remove_suffix(1);
  return s;
}

struct TypeWord {
  std::u16string_view word;
  ParamType type;
  std::u16string_view description;
};

// Each entry pairs the word parseParameter matches with the phrase used in error messages;
// "variables" and "variable" both read "a variable". Any has no entry, so describe gives it an
// empty phrase.
constexpr TypeWord kTypeWords[] = {
    {u"number", ParamType::Number, u"a number"},
    {u"numberlist", ParamType::NumberList, u"a list of numbers"},
    {u"list", ParamType::List, u"a list"},
    {u"matrix", ParamType::Matrix, u"a matrix"},
    {u"variables", ParamType::Variables, u"a variable"},
    {u"integer", ParamType::Integer, u"an integer"},
    {u"real", ParamType::Real, u"a real number"},
    {u"complex", ParamType::Complex, u"a complex number"},
    {u"variable", ParamType::Variable, u"a variable"},
    {u"string", ParamType::String, u"a string"},
};

std::u16string_view describe(ParamType type) {
  for (const TypeWord& t : kTypeWords)
    if (t.type == type) return t.description;
  return u"";
}

// A name is made of ASCII letters, underscore, Theta, Phi, any code above 255 or digits, and must
// not start with a digit: "x1" passes, while "1x" and the empty text fail.
bool isNameText(WStringView s) {
  if (s.empty()) return false;
  for (WChar c : s) {
    bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' ||
                  c == CharCode::Theta || c == CharCode::Phi || c > 255;
    bool digit = c >= u'0' && c <= u'9';
    if (!letter && !digit) return false;
  }
  return !(s[0] >= u'0' && s[0] <= u'9');
}

// Number and Complex also accept a constant sign. NumberList takes a list of finite numbers, and
// an empty list passes. List needs at least two elements whose first is not itself a list. Any and
// String accept anything.
bool checkArgument(ParamType type, const Expr* e) {
  switch (type) {
    case ParamType::Any:
    case ParamType::String:
      return true;
    case ParamType::Number:
    case ParamType::Complex:
      return isFiniteNumber(e) || isConstant(e);
    case ParamType::NumberList:
      if (!e->is(ExprKind::List)) return false;
      for (uint32_t i = 0; i < e->count; ++i)
        if (!isFiniteNumber(e->children[i])) return false;
      return true;
    case ParamType::List:
      return e->is(ExprKind::List) && e->count >= 2 && !e->children[0]->is(ExprKind::List);
    case ParamType::Matrix:
      return isMatrix(e);
    case ParamType::Variables:
    case ParamType::Variable:
      return e->is(ExprKind::Symbol);
    case ParamType::Integer:
      return isRealInteger(e);
    case ParamType::Real:
      return isFiniteNumber(e) && e->value.isReal();
  }
  return false;
}

// The position in the message counts from 1, so index 0 reports parameter 1. It returns false so
// callers can return its result directly.
bool failParameter(size_t index, ParamType type, WStringView source) {
  WString message(messages::kParameterPrefix);
  message += toWString(std::to_string(index + 1));
  message += messages::kParameterIsNot;
  message += describe(type);
  errorRecord().record(-1, source, message);
  return false;
}

// A function parameter is defined with its own parameter names; any other parameter is set as a
// value. onBind is told only of a successful store.
bool bindOne(const ScriptParameter& p, const Expr* value, VariableTable& local,
             void (*onBind)(WStringView, const Expr*)) {
  bool ok = p.isFunction ? local.define(p.name, p.functionParams, value) : local.set(p.name, value);
  if (ok && onBind) onBind(p.name, value);
  return ok;
}

// A decimal number with an optional exponent; the sign code ᴇ counts as E.
bool readDecimal(WStringView text, double& value) {
  // Maps the exponent sign to E and rejects any other non-ASCII character, so "1.5ᴇ3" becomes
  // "1.5E3" and reads as 1500.
  std::string ascii;
  for (WChar c : text) {
    if (c == CharCode::ExponentSign) c = u'E';
    if (c > 127) return false;
    ascii += static_cast<char>(c);
  }
  if (ascii.empty()) return false;
  char* end = nullptr;
  value = std::strtod(ascii.c_str(), &end);
  // strtod must consume every character: in "2x" it stops after "2", so the text is rejected.
  return end == ascii.c_str() + ascii.size();
}

}  // namespace

// Splits at the first caret and reads both sides recursively, so powers group to the right:
// "2^3^2" reads 2 and "3^2" = 9, giving 2^9 = 512. A power that is not finite is rejected. Without
// a caret, a trailing constant sign gives the constant alone, its negative after "-", or a decimal
// factor times it, as in "2π".
bool readSimpleNumber(WStringView text, Complex& value) {
  text = trim(text);
  size_t caret = text.find(u'^');
  if (caret != WStringView::npos) {
    Complex base, exponent;
    if (!readSimpleNumber(text.substr(0, caret), base) ||
        !readSimpleNumber(text.substr(caret + 1), exponent))
      return false;
    value = power(base, exponent);
    return value.isFinite();
  }
  if (text.empty()) return false;
  double constant = 0;
  if (constantSignValue(text.back(), constant)) {
    WStringView rest = text.substr(0, text.size() - 1);
    if (rest.empty()) {
      value = constant;
      return true;
    }
    if (rest == u"-") {
      value = -constant;
      return true;
    }
    double factor = 0;
    if (!readDecimal(rest, factor)) return false;
    value = factor * constant;
    return true;
  }
  double x = 0;
  if (!readDecimal(text, x)) return false;
  value = x;
  return true;
}

// out is reset first, so a failed parse leaves no fields from an earlier one. declaration keeps
// the trimmed text for parameterListText.
bool parseParameter(WStringView declaration, ScriptParameter& out) {
  out = ScriptParameter{};
  WStringView text = trim(declaration);
  out.declaration = text;
  // name(text): a function parameter.
  size_t open = text.find(u'(');
  if (open != WStringView::npos) {
    // The closing bracket must come last. inner is the text between the first "(" and that
    // bracket, and "f()" fails because it names no parameters.
    if (text.back() != u')') return false;
    WStringView name = trim(text.substr(0, open));
    if (!isNameText(name)) return false;
    out.name = name;
    out.isFunction = true;
    WStringView inner = text.substr(open + 1, text.size() - open - 2);
    while (!inner.empty()) {
      size_t comma = inner.find(u',');
      WStringView part = trim(inner.substr(0, comma));
      if (!isNameText(part)) return false;
      out.functionParams.emplace_back(part);
      if (comma == WStringView::npos) break;
      inner.remove_prefix(comma + 1);
    }
    return !out.functionParams.empty();
  }
  // Everything after the first "=" must be a simple number. head is the text before it, such as
  // "real x" for "real x = 2".
  size_t equals = text.find(u'=');
  WStringView head = trim(text.substr(0, equals));
  if (equals != WStringView::npos) {
    if (!readSimpleNumber(text.substr(equals + 1), out.defaultValue)) return false;
    out.hasDefault = true;
  }
  // The type word is everything before the last space or tab, compared in lower case. "Real x"
  // gives Real, while "number list x" fails as an unknown word.
  size_t space = head.find_last_of(u" \t");
  if (space != WStringView::npos) {
    WString type = lowerAscii(trim(head.substr(0, space)));
    bool known = false;
    for (const TypeWord& t : kTypeWords)
      if (type == t.word) {
        out.type = t.type;
        known = true;
      }
    if (!known) return false;
    head = trim(head.substr(space + 1));
  }
  if (!isNameText(head)) return false;
  out.name = head;
  return true;
}

// i runs one past the end, where a virtual comma closes the last declaration. Round brackets raise
// the depth, so "f(a,b), c" yields two declarations. Empty text means no parameters. A trailing
// comma leaves an empty piece, which fails the name check.
bool parseParameterList(WStringView text, std::vector<ScriptParameter>& out, WStringView source) {
  out.clear();
  text = trim(text);
  auto fail = [&] {
    out.clear();
    errorRecord().record(-1, source, messages::kSyntaxError);
    return false;
  };
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    WChar c = i < text.size() ? text[i] : u',';
    if (c == u'(') ++depth;
    if (c == u')') --depth;
    if (c != u',' || depth > 0) continue;
    if (i == text.size() && start == 0 && trim(text).empty()) break;  // no parameters
    // The limit is checked before the next piece is parsed, so exactly kMaxScriptParameters
    // declarations pass and one more fails.
    if (out.size() == kMaxScriptParameters) return fail();
    ScriptParameter p;
    if (!parseParameter(text.substr(start, i - start), p)) return fail();
    out.push_back(std::move(p));
    start = i + 1;
  }
  return true;
}

WString parameterListText(const std::vector<ScriptParameter>& params) {
  WString text;
  for (size_t i = 0; i < params.size(); ++i) {
    if (i) text += u',';
    text += params[i].declaration;
  }
  return text;
}

// A missing parameter needs a default. The one exception is a "variables" parameter without a
// default, allowed only when it is the first missing one and not the first parameter. For (f,
// variables x), one argument passes and none fails.
bool acceptsArgumentCount(const std::vector<ScriptParameter>& params, size_t argc) {
  if (argc > params.size()) return false;
  for (size_t i = argc; i < params.size(); ++i)
    if (!params[i].hasDefault && !(params[i].type == ParamType::Variables && i > 0 && i == argc))
      return false;
  return true;
}

bool bindArguments(const std::vector<ScriptParameter>& params, const Expr* call,
                   VariableTable& local, WStringView source,
                   void (*onBind)(WStringView name, const Expr* value)) {
  // A null call counts as no arguments. acceptsArgumentCount then ensures the variables branch
  // below runs only with i - 1 < argc, so call is non-null there.
  size_t argc = call ? call->count : 0;
  if (!acceptsArgumentCount(params, argc)) {
    errorRecord().record(-1, source, messages::kSyntaxError);
    return false;
  }
  for (size_t i = 0; i < argc; ++i) {
    const Expr* arg = call->children[i];
    if (!checkArgument(params[i].type, arg))
      return failParameter(i, params[i].type, source);
    if (!bindOne(params[i], arg, local, onBind)) return false;
  }
  for (size_t i = argc; i < params.size(); ++i) {
    const ScriptParameter& p = params[i];
    if (p.type == ParamType::Variables && !p.hasDefault) {
      // The one variable of the argument before it.
      std::vector<WString> names;
      // Exactly one variable must come from the argument before; both zero and several report the
      // too-many-variables message.
      collectVariables(call->children[i - 1], names);
      if (names.size() != 1) {
        errorRecord().record(-1, source, messages::kTooManyVariables);
        return false;
      }
      Expr* variable = symbol(names[0]);
      if (!bindOne(p, variable, local, onBind)) return false;
      continue;
    }
    // Only parameters with a default reach this point, because acceptsArgumentCount lets no other
    // kind be left out.
    Expr* value = number(p.defaultValue);
    if (!bindOne(p, value, local, onBind)) return false;
  }
  return true;
}

}  // namespace vantrel
