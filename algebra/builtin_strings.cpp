// Built-ins on texts (Symbols whose name is the text) and on the system's
// state: char, Extract, Delete, Insert, Caps, String, value, Setting, Date.
#include "algebra/builtin_hooks.h"
#include "algebra/builtin_internal.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/function_id.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace vantrel::builtin {

namespace {

// The text an argument stands for in the text functions: a name, or the
// digits of a number.
bool textOf(const Expr* e, WString& text) {
  if (e->kind == ExprKind::Symbol) {
    text = e->nameView();
    return true;
  }
  double x = 0;
  if (!realArgument(e, x)) return false;
  text = printedText(e);
  return true;
}

// The range [first, first + count) of a sequence of `size` items, from a
// 1-based start and a length, clipped to the sequence.
bool clippedRange(const Expr* start, const Expr* length, size_t size, size_t& first, size_t& count) {
  long long s = 0, n = 1;
  if (!integerArgument(start, s) || (length && !integerArgument(length, n))) return false;
  if (s < 1 || n < 0) return false;
  first = std::min(static_cast<size_t>(s - 1), size);
  count = std::min(static_cast<size_t>(n), size - first);
  return true;
}

}  // namespace

// char(name): the code of a one-character name, the List of codes of a
// longer one, 0 for an empty name; char(n): the one-character name n.
Expr* characterCodes(Expr* call) {
  if (call->count != 1) return nullptr;
  const Expr* a = call->child(0);
  if (a->kind == ExprKind::Symbol) {
    const WStringView name = a->nameView();
    if (name.empty()) return number(0.0);
    if (name.size() == 1) return number(static_cast<double>(name[0]));
    Expr* codes = list(static_cast<uint32_t>(name.size()));
    for (uint32_t i = 0; i < codes->count; ++i) codes->children[i] = number(static_cast<double>(name[i]));
    return codes;
  }
  long long code = 0;
  if (!integerArgument(a, code) || code < 1 || code > 0xFFFF) return nullptr;
  // A lone surrogate half is not a character; the call stays as typed.
  if (code >= 0xD800 && code <= 0xDFFF) return nullptr;
  return symbol(WString(1, static_cast<WChar>(code)));
}

// Extract(s, start[, length]): the part of a name or List from position start
// (from 1) of the given length (1 by default); Delete(s, start[, length]):
// everything but that part.
Expr* extractOrDelete(Expr* call) {
  if (call->count != 2 && call->count != 3) return nullptr;
  const bool extract = call->tag == FunctionId::Extract;
  const Expr* s = call->child(0);
  const Expr* length = call->count == 3 ? call->child(2) : nullptr;
  size_t first = 0, count = 0;
  if (s->kind == ExprKind::Symbol) {
    const WStringView name = s->nameView();
    if (!clippedRange(call->child(1), length, name.size(), first, count)) return nullptr;
    if (extract) return symbol(name.substr(first, count));
    WString rest(name.substr(0, first));
    rest += name.substr(first + count);
    return symbol(rest);
  }
  if (s->kind != ExprKind::List) return nullptr;
  if (!clippedRange(call->child(1), length, s->count, first, count)) return nullptr;
  Expr* out = list(static_cast<uint32_t>(extract ? count : s->count - count));
  if (extract) {
    std::copy(s->children + first, s->children + first + count, out->children);
  } else {
    std::copy(s->children, s->children + first, out->children);
    std::copy(s->children + first + count, s->children + s->count, out->children + first);
  }
  return out;
}

// Insert(s, item, n): item placed before position n (from 1) of a name or List.
Expr* insert(Expr* call) {
  if (call->count != 3) return nullptr;
  const Expr* s = call->child(0);
  Expr* item = call->child(1);
  long long n = 0;
  if (!integerArgument(call->child(2), n)) return nullptr;
  const size_t size = s->kind == ExprKind::Symbol ? s->nameView().size() : s->count;
  const size_t at = static_cast<size_t>(std::clamp<long long>(n - 1, 0, static_cast<long long>(size)));
  if (s->kind == ExprKind::Symbol) {
    WString text;
    if (!textOf(item, text)) return nullptr;
    WString name(s->nameView());
    name.insert(at, text);
    return symbol(name);
  }
  if (s->kind != ExprKind::List) return nullptr;
  Expr* out = list(s->count + 1);
  std::copy(s->children, s->children + at, out->children);
  out->children[at] = item;
  std::copy(s->children + at, s->children + s->count, out->children + at + 1);
  return out;
}

// Caps(s, n): 1 when character n (from 1) of the name is a capital A–Z, else
// 0; Caps(s, n, "upper" or "lower"): the name with that character converted.
Expr* caps(Expr* call) {
  if (call->count != 2 && call->count != 3) return nullptr;
  const Expr* s = call->child(0);
  long long n = 0;
  if (s->kind != ExprKind::Symbol || !integerArgument(call->child(1), n)) return nullptr;
  WString name(s->nameView());
  if (n < 1 || n > static_cast<long long>(name.size())) return nullptr;
  WChar& c = name[static_cast<size_t>(n - 1)];
  if (call->count == 2) return number(c >= 'A' && c <= 'Z' ? 1.0 : 0.0);
  const Expr* mode = call->child(2);
  if (mode->kind != ExprKind::Symbol) return nullptr;
  if (equalsIgnoringCase(mode->nameView(), "upper")) {
    if (c >= 'a' && c <= 'z') c = static_cast<WChar>(c - 32);
  } else if (equalsIgnoringCase(mode->nameView(), "lower")) {
    if (c >= 'A' && c <= 'Z') c = static_cast<WChar>(c + 32);
  } else {
    return nullptr;
  }
  return symbol(name);
}

// String(a, b, …): the printed texts of the arguments (or of the elements of
// one flat List) joined into one name.
Expr* joinedString(Expr* call) {
  if (call->count == 0) return nullptr;
  const Expr* parts = call;
  if (call->count == 1 && isFlatList(call->child(0))) parts = call->child(0);
  WString text;
  for (uint32_t i = 0; i < parts->count; ++i) {
    const Expr* a = parts->child(i);
    text += a->kind == ExprKind::Symbol ? WString(a->nameView()) : printedText(a);
    if (text.size() > kMaxNameLength) break;
  }
  return symbol(text);
}

// value(s): the number at the start of the text s (0 when there is none).
Expr* valueOfText(Expr* call) {
  if (call->count != 1 || call->child(0)->kind != ExprKind::Symbol) return nullptr;
  std::string ascii;
  for (WChar c : call->child(0)->nameView()) ascii += c < 128 ? static_cast<char>(c) : ' ';
  return number(std::strtod(ascii.c_str(), nullptr));
}

// Setting("angle"): the angle mode; Setting("numerical"): 1 when results are
// numerical; Setting("time"): milliseconds since the script command reset;
// any other name: −1.
Expr* setting(Expr* call) {
  if (call->count != 1 || call->child(0)->kind != ExprKind::Symbol) return nullptr;
  const WStringView name = call->child(0)->nameView();
  if (equalsIgnoringCase(name, "angle")) return number(static_cast<double>(angleMode()));
  if (equalsIgnoringCase(name, "numerical")) return number(evalMode() != EvalMode::Exact ? 1.0 : 0.0);
  if (equalsIgnoringCase(name, "time")) {
    const auto elapsed = builtinHooks().elapsedMilliseconds;
    return elapsed ? number(elapsed()) : nullptr;
  }
  return number(-1.0);
}

// Date(letter): d day, m month, y year, H hour of 12, h hour of 24, i minute,
// s second, u millisecond; A gives AM or PM, a gives am or pm.
Expr* date(Expr* call) {
  if (call->count != 1 || call->child(0)->kind != ExprKind::Symbol) return nullptr;
  const WStringView letter = call->child(0)->nameView();
  if (letter.size() != 1) return nullptr;
  const LocalTime t = currentLocalTime();
  switch (letter[0]) {
    case 'd': return number(t.day);
    case 'm': return number(t.month);
    case 'y': return number(t.year);
    case 'H': return number(t.hour % 12);
    case 'h': return number(t.hour);
    case 'i': return number(t.minute);
    case 's': return number(t.second);
    case 'u': return number(t.millisecond);
    case 'A': return symbol(t.hour < 12 ? u"AM" : u"PM");
    case 'a': return symbol(t.hour < 12 ? u"am" : u"pm");
    default: return nullptr;
  }
}

}  // namespace vantrel::builtin
