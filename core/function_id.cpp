#include "core/function_id.h"

#include <array>
#include <iterator>
#include <string_view>
#include <unordered_map>

namespace vantrel {
namespace {

enum class NameKind : uint8_t { Printed, Hidden, Alias };

struct NameEntry {
  uint8_t id;
  NameKind kind;
  std::u16string_view name;
};

// Every name the lexer accepts, generated from the one list of ids.
constexpr NameEntry kNames[] = {
#define VANTREL_FUNCTION(ident, id, name, family, attributes, help) {id, NameKind::Printed, u"" name},
#define VANTREL_HIDDEN(ident, id, name, family, attributes, help) {id, NameKind::Hidden, u"" name},
#define VANTREL_INTERNAL(ident, id, family, attributes)
#define VANTREL_ALIAS(ident, name) {FunctionId::ident, NameKind::Alias, u"" name},
#include "core/function_ids.inc"
#undef VANTREL_FUNCTION
#undef VANTREL_HIDDEN
#undef VANTREL_INTERNAL
#undef VANTREL_ALIAS
};

// One row per assigned id, in the order of the list.
struct IdEntry {
  uint8_t id;
  FunctionFamily family;
  uint16_t attributes;
  std::u16string_view help;
};

constexpr IdEntry kIds[] = {
#define VANTREL_FUNCTION(ident, id, name, family, attributes, help) \
  {id, FunctionFamily::family, attributes, u"" help},
#define VANTREL_HIDDEN(ident, id, name, family, attributes, help) \
  {id, FunctionFamily::family, attributes, u"" help},
#define VANTREL_INTERNAL(ident, id, family, attributes) {id, FunctionFamily::family, attributes, {}},
#define VANTREL_ALIAS(ident, name)
#include "core/function_ids.inc"
#undef VANTREL_FUNCTION
#undef VANTREL_HIDDEN
#undef VANTREL_INTERNAL
#undef VANTREL_ALIAS
};

// Rows in strictly increasing order of id: no id is assigned twice.
constexpr bool idsIncrease() {
  for (size_t i = 1; i < std::size(kIds); ++i)
    if (kIds[i].id <= kIds[i - 1].id) return false;
  return true;
}
static_assert(idsIncrease(), "function_ids.inc: ids must be unique and in increasing order");

// Angles belong to the elementary functions, which are evaluated by id.
constexpr bool anglesAreElementary() {
  for (const IdEntry& entry : kIds) {
    const bool angle = (entry.attributes & (kAngleArgument | kAngleResult)) != 0;
    if (angle && entry.family != FunctionFamily::Elementary) return false;
  }
  return true;
}
static_assert(anglesAreElementary(), "function_ids.inc: only elementary functions take or give angles");

// A List argument of a matrix function, a plot command or a keyword is its
// data, never a set of values to map the call over.
constexpr bool listDataIsTakenWhole() {
  for (const IdEntry& entry : kIds) {
    const bool takesData = entry.family == FunctionFamily::Matrices || entry.family == FunctionFamily::Plots ||
                           entry.family == FunctionFamily::Control;
    if (takesData && (entry.attributes & kMapsOverLists) != 0) return false;
  }
  return true;
}
static_assert(listDataIsTakenWhole(), "function_ids.inc: matrix, plot and control ids take lists whole");

// Ids are stored in files; these anchor the blocks of the list to the values
// that files hold.
static_assert(FunctionId::Cos == 0 && FunctionId::Acoth == 23 && FunctionId::Exp == 33);
static_assert(FunctionId::Factorial == 41 && FunctionId::Rgb == 55 && FunctionId::FunctionPlot == 70);
static_assert(FunctionId::DefinitionHead == 103 && FunctionId::UserFunctionCall == 107);
static_assert(FunctionId::NormalPdf == 120 && FunctionId::D == 155 && FunctionId::Integrate == 156);
static_assert(FunctionId::Det == 190 && FunctionId::Cross == 213 && FunctionId::Loop == 220);
static_assert(FunctionId::Include == 226 && FunctionId::Function == 248 && FunctionId::Plot3D == 252);

struct IdTables {
  std::array<FunctionFamily, 256> family{};
  std::array<uint16_t, 256> attributes{};
  std::array<std::u16string_view, 256> help{};
};

constexpr IdTables buildIdTables() {
  IdTables t;
  t.family.fill(FunctionFamily::Library);
  for (const IdEntry& entry : kIds) {
    t.family[entry.id] = entry.family;
    t.attributes[entry.id] = entry.attributes;
    t.help[entry.id] = entry.help;
  }
  return t;
}
constexpr IdTables kIdTables = buildIdTables();

// Folds ASCII letters to lower case; every other character stays as it is,
// so digits, "_" and "@" never match a letter.
constexpr char16_t foldCase(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

constexpr size_t longestName() {
  size_t longest = 0;
  for (const NameEntry& entry : kNames)
    if (entry.name.size() > longest) longest = entry.name.size();
  return longest;
}
constexpr size_t kLongestName = longestName();

struct NameTables {
  std::array<std::u16string, std::size(kNames)> foldedNames;  // keys of the map
  std::unordered_map<std::u16string_view, uint8_t> byFoldedName;
  std::array<std::u16string_view, 256> printed{};
  std::array<std::u16string_view, 256> spelling{};
  std::array<bool, 256> assigned{};
};

const NameTables& nameTables() {
  static const NameTables tables = [] {
    NameTables t;
    for (size_t i = 0; i < std::size(kNames); ++i) {
      const NameEntry& entry = kNames[i];
      t.assigned[entry.id] = true;
      if (entry.kind == NameKind::Printed) t.printed[entry.id] = entry.name;
      if (entry.kind != NameKind::Alias && t.spelling[entry.id].empty())
        t.spelling[entry.id] = entry.name;
      if (entry.id == FunctionId::D) continue;  // matched exactly, below
      std::u16string& folded = t.foldedNames[i];
      folded = entry.name;
      for (char16_t& c : folded) c = foldCase(c);
      t.byFoldedName.emplace(folded, entry.id);
    }
    for (const IdEntry& entry : kIds) t.assigned[entry.id] = true;
    return t;
  }();
  return tables;
}

}  // namespace

int functionIdFromName(WStringView name) {
  if (name == u"D") return FunctionId::D;
  if (name.empty() || name.size() > kLongestName) return -1;
  char16_t folded[kLongestName];
  for (size_t i = 0; i < name.size(); ++i) folded[i] = foldCase(name[i]);
  const auto& map = nameTables().byFoldedName;
  auto found = map.find(std::u16string_view(folded, name.size()));
  return found == map.end() ? -1 : int(found->second);
}

WString functionName(uint8_t id) { return WString(nameTables().printed[id]); }

WString functionSpelling(uint8_t id) { return WString(nameTables().spelling[id]); }

bool isFunctionIdAssigned(uint8_t id) { return nameTables().assigned[id]; }

WStringView functionHelp(uint8_t id) { return kIdTables.help[id]; }

FunctionFamily functionFamily(uint8_t id) { return kIdTables.family[id]; }

uint16_t functionAttributes(uint8_t id) { return kIdTables.attributes[id]; }

}  // namespace vantrel
