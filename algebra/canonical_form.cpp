/*
 * Rewrites an expression tree in place into canonical form, bottom-up. canonicalizeAt finishes the
 * children first. It then lets simplifyCall rewrite a Call, or unwraps a 1×1 List. For other kinds
 * it runs rewriteLoop, which repeats these steps until a pass changes nothing or 64 passes have
 * run: flatten, fold Number children into the node's value, sort, combine like terms or factors,
 * merge calls, and list arithmetic. New nodes built along the way are canonicalized one level
 * deeper. Going past kMaxExprDepth marks the pool out of memory, which stops all further work.
 * isCanonical checks the same rules without changing anything.
 */
#include "algebra/canonical_form.h"

#include "algebra/canonical_compare.h"
#include "algebra/canonical_steps.h"
#include "algebra/simplification_rules.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <vector>

namespace vantrel {

namespace {

// Passes of the rewriting loop before it gives up on a node: each pass that
// changes something makes the node simpler, so real trees settle in a handful.
constexpr int kMaxPasses = 64;

// Multiplying a coefficient by this negates it while keeping the tag rules of multiplyNumbers.
const ClassedNumber kMinusOne{Complex(-1.0), NumberTag::Finite};

// A non-finite tag never counts as zero or one, so an undefined coefficient is never dropped as
// neutral.
bool isFiniteZero(const ClassedNumber& n) { return n.tag == NumberTag::Finite && n.value.isZero(); }
bool isFiniteOne(const ClassedNumber& n) { return n.tag == NumberTag::Finite && n.value == Complex(1.0); }

bool isExpCall(const Expr* e) { return isCallWithId(e, FunctionId::Exp) && e->count == 1; }

// A fresh copy of node `src` (children shared).
Expr* cloneNode(const Expr* src) {
  // If the pool hands back its sentinel, nothing is copied and the sentinel is returned.
  Expr* copy = nodePool().allocate();
  if (!nodePool().isSentinel(copy)) copyNode(copy, src);
  return copy;
}

void setChildren(Expr* e, const std::vector<Expr*>& children) {
  // The count is set first so that children has room for every entry.
  e->setCount(static_cast<uint32_t>(children.size()));
  for (uint32_t i = 0; i < e->count; ++i) e->children[i] = children[i];
}

// --- (a) Flatten ------------------------------------------------------------------

// −(t1 + … + tk + c) → (−t1) + … + (−tk) − c, each new term canonical.
void distributeNegation(Expr* e, int depth) {
  // This needs e to be −1 times a single Sum. Example: −(x + 2y + 3) gives constant −3 and the
  // terms −1·x and a clone of 2y with coefficient −2. The clone shares its factors, so the
  // original term is left as it was.
  const Expr* inner = e->children[0];
  const ClassedNumber constant = multiplyNumbers(canonical::classedOf(inner), kMinusOne);
  std::vector<Expr*> terms;
  for (uint32_t i = 0; i < inner->count; ++i) {
    const Expr* t = inner->children[i];
    Expr* negated;
    if (t->kind == ExprKind::Product) {
      negated = cloneNode(t);
      const ClassedNumber c = multiplyNumbers(canonical::classedOf(t), kMinusOne);
      negated->value = c.value;
      negated->tag = static_cast<uint8_t>(c.tag);
    } else {
      negated = product(Complex(-1.0), const_cast<Expr*>(t));
    }
    canonical::canonicalizeAt(negated, depth + 1);
    terms.push_back(negated);
  }
  // e itself turns into the Sum, so every parent pointing at it sees the result.
  e->kind = ExprKind::Sum;
  e->value = constant.value;
  e->tag = static_cast<uint8_t>(constant.tag);
  setChildren(e, terms);
}

// Splices children of the same kind (a Sum in a Sum, a Product in a Product):
// their children go to the end, their value into the node's value.
bool spliceNested(Expr* e) {
  // Example: Sum(x, Sum(y, z; 2); 1) becomes Sum(x, y, z; 3). Spliced children go after the kept
  // ones, and the later sort puts them in place.
  bool nested = false;
  for (uint32_t i = 0; i < e->count && !nested; ++i) nested = e->children[i]->kind == e->kind;
  if (!nested) return false;
  const bool isSum = e->kind == ExprKind::Sum;
  ClassedNumber value = canonical::classedOf(e);
  std::vector<Expr*> kept, appended;
  for (uint32_t i = 0; i < e->count; ++i) {
    const Expr* c = e->children[i];
    if (c->kind != e->kind) {
      kept.push_back(e->children[i]);
      continue;
    }
    value = isSum ? addNumbers(value, canonical::classedOf(c)) : multiplyNumbers(value, canonical::classedOf(c));
    appended.insert(appended.end(), c->children, c->children + c->count);
  }
  kept.insert(kept.end(), appended.begin(), appended.end());
  e->value = value.value;
  e->tag = static_cast<uint8_t>(value.tag);
  setChildren(e, kept);
  return true;
}

bool flattenSum(Expr* e) {
  bool changed = spliceNested(e);
  if (e->count == 0) {
    canonical::becomeNumber(e, canonical::classedOf(e));
    return true;
  }
  // One term with a finite zero constant: the node takes on the term's content.
  if (e->count == 1 && e->tag == 0 && e->value.isZero()) {
    copyNode(e, e->children[0]);
    return true;
  }
  return changed;
}

bool flattenProduct(Expr* e, int depth) {
  // A finite zero coefficient makes the product 0 whatever its factors.
  if (isFiniteZero(canonical::classedOf(e))) {
    canonical::becomeNumber(e, ClassedNumber{});
    return true;
  }
  if (e->tag == 0 && e->value == Complex(-1.0) && e->count == 1 &&
      e->children[0]->kind == ExprKind::Sum) {
    distributeNegation(e, depth);
    return true;
  }
  bool changed = spliceNested(e);
  // Splicing multiplies in the nested coefficients, which can give zero again, so the check is
  // repeated.
  if (isFiniteZero(canonical::classedOf(e))) {
    canonical::becomeNumber(e, ClassedNumber{});
    return true;
  }
  if (e->count == 0) {
    canonical::becomeNumber(e, canonical::classedOf(e));
    return true;
  }
  // A single factor with coefficient 1 leaves just that factor.
  if (e->count == 1 && isFiniteOne(canonical::classedOf(e))) {
    copyNode(e, e->children[0]);
    return true;
  }
  return changed;
}

bool flatten(Expr* e, int depth) {
  switch (e->kind) {
    case ExprKind::Power:
      // Power and Relation nodes go to canonical::applyPowerRules and canonical::decideRelation;
      // the other kinds besides Sum and Product are not flattened.
      return canonical::applyPowerRules(e, depth);
    case ExprKind::Sum:
      return flattenSum(e);
    case ExprKind::Product:
      return flattenProduct(e, depth);
    case ExprKind::Relation:
      return canonical::decideRelation(e, depth);
    case ExprKind::Number:
    case ExprKind::Symbol:
    case ExprKind::List:
    case ExprKind::Equation:
    case ExprKind::Call:
    case ExprKind::Table:
    case ExprKind::FractionBox:
      return false;
  }
  return false;
}

// --- (d) Combine like terms --------------------------------------------------------

ClassedNumber termCoefficient(const Expr* t) {
  // A term that is not a Product has coefficient 1: 3x and x add up to 4.
  if (t->kind == ExprKind::Product) return canonical::classedOf(t);
  return ClassedNumber{Complex(1.0), NumberTag::Finite};
}

// Same term up to the numeric coefficient.
bool likeTerms(const Expr* a, const Expr* b) {
  const bool pa = a->kind == ExprKind::Product, pb = b->kind == ExprKind::Product;
  // Two Products are alike when they differ only in value. A one-factor Product is alike to its
  // bare factor.
  if (pa && pb) return structuralEqualIgnoringValue(a, b);
  if (pa) return a->count == 1 && structuralEqual(a->children[0], b);
  if (pb) return b->count == 1 && structuralEqual(b->children[0], a);
  return structuralEqual(a, b);
}

// The term t with coefficient c, as a new canonical node.
Expr* withCoefficient(const Expr* t, const ClassedNumber& c, int depth) {
  Expr* term;
  // Cloning a Product changes only the coefficient of the copy, never the shared original term.
  if (t->kind == ExprKind::Product) {
    term = cloneNode(t);
  } else {
    term = product(Complex(1.0), const_cast<Expr*>(t));
  }
  term->value = c.value;
  term->tag = static_cast<uint8_t>(c.tag);
  canonical::canonicalizeAt(term, depth + 1);
  return term;
}

// x·a + x·b → x·(a + b), in child order; the first term keeps the slot.
bool combineTerms(Expr* e, int depth) {
  bool changed = false;
  // Later like terms are removed and their coefficients summed into c. When c is finite zero, term
  // i goes too, and i is not advanced because the next term has moved into its slot. Example: x,
  // 3x, −4x gives 0, so all three vanish.
  for (uint32_t i = 0; i < e->count;) {
    const Expr* ti = e->children[i];
    ClassedNumber c = termCoefficient(ti);
    bool merged = false;
    for (uint32_t j = i + 1; j < e->count;) {
      if (likeTerms(ti, e->children[j])) {
        c = addNumbers(c, termCoefficient(e->children[j]));
        e->removeChild(j);
        merged = true;
      } else {
        ++j;
      }
    }
    if (merged) {
      changed = true;
      if (isFiniteZero(c)) {
        e->removeChild(i);
        continue;
      }
      // The term in slot i is replaced by a new node; ti itself is not changed.
      e->children[i] = withCoefficient(ti, c, depth);
    }
    ++i;
  }
  return changed;
}

// A non-Power, or a Power with two or more children, counts as its own base to exponent 1.
Expr* baseOf(Expr* f) { return f->kind == ExprKind::Power && f->count == 1 ? f->children[0] : f; }
Complex exponentOf(const Expr* f) {
  return f->kind == ExprKind::Power && f->count == 1 ? f->value : Complex(1.0);
}

Expr* canonicalNode(Expr* e, int depth) {
  canonical::canonicalizeAt(e, depth + 1);
  return e;
}

// √a·√b → √(ab) for two non-negative numeric bases with equal exponents;
// x^a·x^b → x^(a+b) for symbolic exponents; exp(a)·exp(b) → exp(a + b).
// Applies the first that fits and reports it.
bool mergeFactorPair(Expr* e, int depth) {
  for (uint32_t i = 0; i < e->count; ++i) {
    Expr* fi = e->children[i];
    for (uint32_t j = i + 1; j < e->count; ++j) {
      Expr* fj = e->children[j];
      Expr* merged = nullptr;
      const bool onePowers = fi->kind == ExprKind::Power && fj->kind == ExprKind::Power &&
                             fi->count == 1 && fj->count == 1;
      // √2·√3 becomes √6: the exponents must be equal and the bases unequal, since equal bases
      // were already merged by combineFactors. Both bases must compare ≥ 0, since √(−2)·√(−3) is
      // not √6.
      if (onePowers && isFiniteNumber(fi->children[0]) && isFiniteNumber(fj->children[0]) &&
          fi->value == fj->value && fi->children[0]->value != fj->children[0]->value &&
          fi->children[0]->value >= Complex(0.0) && fj->children[0]->value >= Complex(0.0)) {
        merged = power(fi->value, number(fi->children[0]->value * fj->children[0]->value));
      } else if (fi->kind == ExprKind::Power && fj->kind == ExprKind::Power && fi->count == 2 &&
                 fj->count == 2 && fi->value == Complex(1.0) && fj->value == Complex(1.0) &&
                 !isNumber(fi->children[1]) && !isNumber(fj->children[1]) &&
                 structuralEqual(fi->children[0], fj->children[0])) {
        merged = powerOf(fi->children[0], sum(Complex(), fi->children[1], fj->children[1]));
      } else if (isExpCall(fi) && isExpCall(fj)) {
        merged = call(FunctionId::Exp, sum(Complex(), fi->children[0], fj->children[0]));
      }
      // Only the first merge is done, because removing a child shifts the indices; the rewrite
      // loop's next pass looks for more.
      if (merged) {
        e->children[i] = canonicalNode(merged, depth);
        e->removeChild(j);
        return true;
      }
    }
  }
  return false;
}

// x^a·x^b → x^(a+b) for numeric exponents, in child order; then one of the
// pair merges above.
bool combineFactors(Expr* e, int depth) {
  bool changed = false;
  // Example: x·x^2·x^-3 adds the exponents 1 + 2 − 3 = 0, so x is removed. An exponent sum of 1
  // leaves the bare base.
  for (uint32_t i = 0; i < e->count;) {
    Expr* fi = e->children[i];
    Expr* base = baseOf(fi);
    Complex exponent = exponentOf(fi);
    bool merged = false;
    for (uint32_t j = i + 1; j < e->count;) {
      if (structuralEqual(baseOf(e->children[j]), base)) {
        exponent += exponentOf(e->children[j]);
        e->removeChild(j);
        merged = true;
      } else {
        ++j;
      }
    }
    if (merged) {
      changed = true;
      if (exponent.isZero()) {
        e->removeChild(i);
        continue;
      }
      e->children[i] = exponent == Complex(1.0) ? base : canonicalNode(power(exponent, base), depth);
    }
    ++i;
  }
  // The pair merges run even when no numeric exponents were combined.
  return mergeFactorPair(e, depth) || changed;
}

bool combine(Expr* e, int depth) {
  if (e->kind == ExprKind::Sum) return combineTerms(e, depth);
  if (e->kind == ExprKind::Product) return combineFactors(e, depth);
  return false;
}

// --- The loop ---------------------------------------------------------------------

bool isSumOrProduct(const Expr* e) { return e->kind == ExprKind::Sum || e->kind == ExprKind::Product; }

// False for a non-finite Number and for a held Sum or Product (non-zero tag).
bool loopGuard(const Expr* e) {
  // Once flatten has turned the node into a non-finite Number, or the node is a held Sum or
  // Product, the loop stops.
  if (e->kind == ExprKind::Number) return e->tag == 0;
  if (isSumOrProduct(e)) return e->tag == 0;
  return true;
}

bool sortStep(Expr* e) { return isSumOrProduct(e) && sortOperands(e); }

bool productOfCalls(Expr* e) {
  return (e->kind == ExprKind::Product || e->kind == ExprKind::Power) && simplifyProductOfCalls(e);
}

// The node is a 1×1 matrix [[a]]: it becomes a.
bool unwrapSingleEntry(Expr* e) {
  if (e->count != 1) return false;
  const Expr* row = e->children[0];
  if (row->kind != ExprKind::List || row->count != 1 || row->children[0]->kind == ExprKind::List) {
    return false;
  }
  copyNode(e, row->children[0]);
  return true;
}

void rewriteLoop(Expr* e, int depth) {
  NodePool& pool = nodePool();
  // The guard is checked again on each pass, since a step can change the node's kind, for example
  // a Product whose coefficient becomes 0.
  for (int pass = 0; pass < kMaxPasses && loopGuard(e) && !pool.outOfMemory(); ++pass) {
    bool changed = flatten(e, depth);
    changed = canonical::foldNumbers(e) || changed;
    changed = sortStep(e) || changed;
    changed = combine(e, depth) || changed;
    changed = productOfCalls(e) || changed;
    changed = canonical::applyListArithmetic(e, depth) || changed;
    if (!changed) break;
  }
  // A held node can lose its last operand (y·y^-1·undef): it is then a number.
  if (isSumOrProduct(e) && e->count == 0) canonical::becomeNumber(e, canonical::classedOf(e));
  // This final sort also orders a held Sum or Product, which the loop never entered.
  sortStep(e);
}

}  // namespace

namespace canonical {

void becomeNumber(Expr* e, ClassedNumber n) {
  // The node turns into a Number in place: count and name are cleared, so its children are no
  // longer reached from it.
  n = normalizeNumber(n);
  e->kind = ExprKind::Number;
  e->value = n.value;
  e->tag = static_cast<uint8_t>(n.tag);
  e->count = 0;
  e->clearName();
}

bool foldNumbers(Expr* e) {
  if (!isSumOrProduct(e)) return false;
  const bool isSum = e->kind == ExprKind::Sum;
  ClassedNumber value = classedOf(e);
  bool changed = false;
  // Each Number child is added into or multiplied into the node's value and removed. Example:
  // Sum(x, 2, 3; 1) becomes Sum(x; 6). i is not advanced after a removal.
  for (uint32_t i = 0; i < e->count;) {
    const Expr* c = e->children[i];
    if (c->kind != ExprKind::Number) {
      ++i;
      continue;
    }
    value = isSum ? addNumbers(value, classedOf(c)) : multiplyNumbers(value, classedOf(c));
    e->removeChild(i);
    changed = true;
  }
  if (!changed) return false;
  e->value = value.value;
  e->tag = static_cast<uint8_t>(value.tag);
  // If every child was a number, the node is that number.
  if (e->count == 0) becomeNumber(e, value);
  return true;
}

void canonicalizeAt(Expr* e, int depth) {
  NodePool& pool = nodePool();
  // Too deep a tree is treated like running out of memory, so every later call stops at the guard
  // below.
  if (depth > kMaxExprDepth) {
    pool.markOutOfMemory();
    return;
  }
  if (pool.outOfMemory() || pool.isSentinel(e)) return;
  // A Sum or Product with no children is just its value; a Power with no children becomes its
  // value as a finite number.
  if (e->count == 0) {
    if (e->kind == ExprKind::Sum || e->kind == ExprKind::Product) {
      becomeNumber(e, classedOf(e));
    } else if (e->kind == ExprKind::Power) {
      becomeNumber(e, ClassedNumber{e->value, NumberTag::Finite});
    }
    return;
  }
  for (uint32_t i = 0; i < e->count; ++i) canonicalizeAt(e->children[i], depth + 1);
  switch (e->kind) {
    case ExprKind::Call:
      // When simplifyCall rewrote the call, the new node is canonicalized again one level deeper,
      // so repeated rewriting is bounded by the depth limit. Calls and Lists return here without
      // entering rewriteLoop.
      if (simplifyCall(e) && !pool.outOfMemory()) {
        canonicalizeAt(e, depth + 1);
      }
      return;
    case ExprKind::List:
      unwrapSingleEntry(e);
      return;
    case ExprKind::Number:
    case ExprKind::Symbol:
    case ExprKind::Sum:
    case ExprKind::Product:
    case ExprKind::Power:
    case ExprKind::Equation:
    case ExprKind::Relation:
    case ExprKind::Table:
    case ExprKind::FractionBox:
      break;
  }
  rewriteLoop(e, depth);
}

}  // namespace canonical


Expr* canonicalize(Expr* e) {
  // A null tree is passed back unchanged.
  if (e) canonical::canonicalizeAt(e, 0);
  return e;
}

}  // namespace vantrel

namespace vantrel {

namespace {

bool sortedOperands(const Expr* e) {
  for (uint32_t i = 1; i < e->count; ++i) {
    // Ties (0) are allowed; only a pair in the wrong order fails.
    if (canonicalCompare(e->children[i - 1], e->children[i]) > 0) return false;
  }
  return true;
}

// These checks mirror the rewrite steps. A Sum or Product must be non-empty, must not be a single
// term with a neutral value, must not be a zero-coefficient Product, and must have no child of its
// own kind or Number child. Its terms must not be alike, or its factors must not share a base, and
// its operands must be sorted. A held node is accepted as it is.
bool nodeIsCanonical(const Expr* e) {
  switch (e->kind) {
    case ExprKind::Sum:
    case ExprKind::Product: {
      const bool isSum = e->kind == ExprKind::Sum;
      if (e->count == 0) return false;
      if (e->tag != 0) return true;  // held: left as it is
      const bool neutral = isSum ? e->value.isZero() : e->value == Complex(1.0);
      if (e->count == 1 && neutral) return false;
      if (!isSum && e->value.isZero()) return false;
      for (uint32_t i = 0; i < e->count; ++i) {
        const Expr* c = e->children[i];
        if (c->kind == e->kind || c->kind == ExprKind::Number) return false;
        for (uint32_t j = i + 1; j < e->count; ++j) {
          if (isSum ? likeTerms(c, e->children[j])
                    : structuralEqual(baseOf(const_cast<Expr*>(c)), baseOf(e->children[j]))) {
            return false;
          }
        }
      }
      return sortedOperands(e);
    }
    case ExprKind::Power: {
      if (e->count == 0) return false;
      if (e->count >= 2) return true;
      if (e->value.isZero() || e->value == Complex(1.0)) return false;
      const Expr* base = e->children[0];
      if (base->kind == ExprKind::Power && base->count == 1) return false;
      if (isExpCall(base)) return false;
      // A numeric base stays under a one-child Power only as an exact-mode integer to the power
      // ±1/2.
      if (isNumber(base)) {
        return evalMode() == EvalMode::Exact && isFiniteNumber(base) &&
               base->value.isRealInteger() &&
               (e->value == Complex(0.5) || e->value == Complex(-0.5));
      }
      return true;
    }
    case ExprKind::List:
      return !(e->count == 1 && e->children[0]->kind == ExprKind::List &&
               e->children[0]->count == 1 && e->children[0]->children[0]->kind != ExprKind::List);
    case ExprKind::Number:
    case ExprKind::Symbol:
    case ExprKind::Equation:
    case ExprKind::Relation:
    case ExprKind::Call:
    case ExprKind::Table:
    case ExprKind::FractionBox:
      return true;
  }
  return true;
}

bool canonicalAt(const Expr* e, int depth) {
  // A tree deeper than the limit never counts as canonical; children are checked before their
  // parent.
  if (depth > kMaxExprDepth) return false;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (!canonicalAt(e->children[i], depth + 1)) return false;
  }
  return nodeIsCanonical(e);
}

}  // namespace

bool isCanonical(const Expr* e) { return canonicalAt(e, 0); }

}  // namespace vantrel
