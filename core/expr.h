// Expr: the expression node. Every value the language computes (number, symbol,
// formula, list, matrix, equation, relation, table) is a tree of Expr nodes.
//
// Key concepts:
// - `kind` (ExprKind, core/expr_kinds.inc) says what the node is; `tag` is read
//   by kind: the NumberTag of a Number, Sum or Product, the function id of a
//   Call, the RelationOp of a Relation.
// - A node owns its `children` array (grown by setCount) and its fixed name
//   buffer of kNameCapacity characters; it does not own the nodes its children
//   point to. Trees may share subtrees.
// - Nodes normally come from the NodePool (core/node_pool.h) and live until the
//   pool is rewound below them. Never assign one Expr to another: the arrays
//   would be shared. Use copyNode (shallow) or deepCopy (core/expr_builders.h).
// - Walks over trees are bounded by kMaxExprDepth; a deeper (or cyclic) tree
//   sets the pool's out-of-memory flag instead of overflowing the C++ stack.
#pragma once

#include "core/complex.h"
#include "core/wstring.h"

#include <cstdint>
#include <vector>

namespace vantrel {

enum class ExprKind : uint8_t {
#define VANTREL_EXPR_KIND(name, value) name = value,
#include "core/expr_kinds.inc"
#undef VANTREL_EXPR_KIND
};

// The printed name of a kind ("Sum"), for debug output.
const char* exprKindName(ExprKind kind);

// Class of a number. A non-zero tag means `value` is not significant (kept 0).
enum class NumberTag : uint8_t {
  Finite = 0,
  PositiveInfinity = 1,
  NegativeInfinity = 2,
  ComplexInfinity = 3,
  Indeterminate = 4,
};

// Operators of a Relation node; the values are the lexer's operator codes.
enum class RelationOp : uint8_t {
  Equal = 2,         // ==
  NotEqual = 3,      // !=
  LessEqual = 4,     // <=
  GreaterEqual = 5,  // >=
  And = 12,          // &&
  Or = 13,           // ||
  Less = 60,         // <
  Greater = 62,      // >
};

// The two Call tags that name a user function through the node's `name`.
namespace CallTag {
inline constexpr uint8_t UserFunctionCall = 107;    // call of the user function `name`
inline constexpr uint8_t UserDerivativeCall = 254;  // n-th derivative, n in value.re
}  // namespace CallTag

// Characters in a name buffer, the terminating 0 included: names hold at most
// kNameCapacity - 1 = 255 characters.
inline constexpr uint32_t kNameCapacity = 256;
inline constexpr uint32_t kMaxNameLength = kNameCapacity - 1;
// Child slots a fresh node starts with, and the headroom added on growth.
inline constexpr uint32_t kInitialChildCapacity = 10;
// Deepest nesting any tree walk follows before giving up as out of memory.
inline constexpr int kMaxExprDepth = 2000;

struct Expr {
  Complex value;
  uint32_t count = 0;   // children in use
  uint8_t tag = 0;
  ExprKind kind = ExprKind::Number;
  Expr** children = nullptr;
  uint32_t capacity = 0;  // slots allocated in `children`
  WChar* name = nullptr;  // kNameCapacity characters, 0-terminated
  int32_t width = 0;      // layout cache of the printer, in pixels
  int32_t ascent = 0;
  int32_t descent = 0;

  // Allocates the children array (kInitialChildCapacity slots) and the name
  // buffer; the node starts as the Number 0.
  Expr();
  ~Expr();
  Expr(const Expr&) = delete;
  Expr& operator=(const Expr&) = delete;

  // Makes the node a Number 0 with no children, tag 0, empty name.
  void reset();

  Expr* child(uint32_t i) const { return children[i]; }
  // Sets the number of children; grows the array to n + 10 slots when n
  // reaches the capacity, keeping the existing pointers. New slots are not
  // initialised: the caller fills them.
  void setCount(uint32_t n);
  // Appends a child; appending a node to itself is ignored (no cycles).
  void append(Expr* node);
  // Removes child i, keeping the order of the others.
  void removeChild(uint32_t i);

  // The name text (empty when none).
  WStringView nameView() const;
  // Copies `text` into the name buffer, cut to kMaxNameLength characters;
  // returns false when it had to be cut.
  bool setName(WStringView text);
  void setNameChar(WChar c) { name[0] = c; name[1] = 0; }
  void clearName() { name[0] = 0; }

  NumberTag numberTag() const { return static_cast<NumberTag>(tag); }
  RelationOp relationOp() const { return static_cast<RelationOp>(tag); }
  bool is(ExprKind k) const { return kind == k; }
};

// --- Copying and equality ---------------------------------------------------

// Shallow copy of src over dst: kind and tag; a Number copies its value, a
// Symbol its name; a compound node copies its value, its name when it has one,
// and the child pointers (the children are shared, not copied). A compound
// node without children copies its value and leaves dst with no children.
void copyNode(Expr* dst, const Expr* src);

// Deep structural equality: same kinds; Symbols by name (case-sensitive); Calls
// by tag (and name for user calls, name and order for derivative calls);
// Relations by operator; other kinds by exact value and tag; then the children
// pair by pair.
bool structuralEqual(const Expr* a, const Expr* b);
// Like structuralEqual but ignoring the `value` and tag of the top nodes only
// (children compare fully); with compareChildren false only the kind and the
// name of the top nodes count. Recognises like terms (2x and 3x).
bool structuralEqualIgnoringValue(const Expr* a, const Expr* b, bool compareChildren = true);

// --- Predicates -------------------------------------------------------------

bool isNumber(const Expr* e);
// A Number with tag Finite.
bool isFiniteNumber(const Expr* e);
bool isPositiveInfinity(const Expr* e);
bool isNegativeInfinity(const Expr* e);
// A finite number equal to 0.
bool isZero(const Expr* e);
// A finite number equal to the real x.
bool isRealValue(const Expr* e, double x);
// A Number (any tag) whose imaginary part is exactly 0.
bool isRealNumber(const Expr* e);
// A finite real number with an integral value.
bool isRealInteger(const Expr* e);
bool isSymbolNamed(const Expr* e, WChar c);
bool isSymbolNamed(const Expr* e, WStringView text);
// One of the constant symbols π, e and γ.
bool isConstantSymbol(const Expr* e);
bool isCallWithId(const Expr* e, uint8_t id);
// A matrix: a List of r >= 1 rows, each a List of the same length c >= 1,
// whose entries are not Lists. {{}} (no columns) and lists of lists of lists
// are not matrices. rows and cols receive the shape.
bool isMatrix(const Expr* e, uint32_t& rows, uint32_t& cols);
bool isMatrix(const Expr* e);
bool isUserCall(const Expr* e);
// A Symbol, or a Call with one of the user-function tags.
bool hasName(const Expr* e);
bool containsKind(const Expr* e, ExprKind kind);
bool containsSubtree(const Expr* e, const Expr* sub);
bool containsSymbolName(const Expr* e, WStringView text);
// A finite number, a constant symbol, or a Sum, Product, Power or Call whose
// children are all constant.
bool isConstant(const Expr* e);
// 1 + the node counts of the children (shared subtrees count each time).
uint32_t nodeCount(const Expr* e);

// --- Variables ----------------------------------------------------------------

// Looks for the variable of a one-variable tree: `name` receives the first
// Symbol name that is not a constant symbol. Returns false when a second,
// different name appears; `name` then starts with '*'. An empty name with
// true means the tree has no variable.
bool findSingleVariable(const Expr* e, WString& name);
// Appends every variable name of the tree not yet in `names`, in the order
// met; returns the number added.
int collectVariables(const Expr* e, std::vector<WString>& names);

}  // namespace vantrel
