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
#define VANTREL_FUNCTION(ident, id, name) {id, NameKind::Printed, u"" name},
#define VANTREL_HIDDEN(ident, id, name) {id, NameKind::Hidden, u"" name},
#define VANTREL_INTERNAL(ident, id)
#define VANTREL_ALIAS(ident, name) {FunctionId::ident, NameKind::Alias, u"" name},
#include "core/function_ids.inc"
#undef VANTREL_FUNCTION
#undef VANTREL_HIDDEN
#undef VANTREL_INTERNAL
#undef VANTREL_ALIAS
};

constexpr uint8_t kInternalIds[] = {
#define VANTREL_FUNCTION(ident, id, name)
#define VANTREL_HIDDEN(ident, id, name)
#define VANTREL_INTERNAL(ident, id) id,
#define VANTREL_ALIAS(ident, name)
#include "core/function_ids.inc"
#undef VANTREL_FUNCTION
#undef VANTREL_HIDDEN
#undef VANTREL_INTERNAL
#undef VANTREL_ALIAS
};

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
    for (uint8_t id : kInternalIds) t.assigned[id] = true;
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

}  // namespace vantrel
