// Choosing an entry's page kind from the entry menu.
//
// The entry menu lists the kinds a user can pick for the selected entry, in
// the groups "Scripting", "2D", "3D" and "Statistics" (pageKindMenu). Picking
// one (choosePageKind):
// - "Script" turns the entry into a script whose lines are the entry's
//   rows; "Include" into an include entry: an empty one gets the call
//   include("") to type the file name into, a bare file name is wrapped
//   into the call, and the entry is evaluated when it has text;
// - a graph kind selects a page of that kind for the entry (a new page,
//   with fresh settings, when the kind differs from the one it shows; the
//   same page and settings otherwise), gives the entry the input lines that
//   page asks for (a parametric curve: the lines "x=" and "y="), and
//   evaluates the entry again when it holds text (and no prepared line is
//   still empty). Its result then goes to
//   that page as it is (entryPageOfKind in app/plot_routing.h), without
//   choosing a kind by its variables as the "Plot" key does.
// An empty entry only takes the kind and its lines, to be typed into; its
// result, if any, is cleared.
//
// The commands that insert a new entry of a kind (the tutorials' "Polar"
// and "Vector") make an empty expression entry and pick the kind on it, so
// both paths give the same entry.
#pragma once

#include "app/entry.h"

#include "core/wstring.h"

#include <vector>

namespace vantrel {

struct PageKindMenuItem {
  const char16_t* label;
  int kind;  // PageKind
};

struct PageKindMenuGroup {
  const char16_t* name;
  std::vector<PageKindMenuItem> kinds;
};

// The groups of the entry menu with their kinds, in menu order.
const std::vector<PageKindMenuGroup>& pageKindMenu();
// Whether the entry menu offers the kind.
bool isMenuPageKind(int kind);

// The kind a menu group and label name ("2D" and "Parametric"), matched
// without regard to case; 0 when the menu has no such kind.
int menuPageKind(WStringView group, WStringView label);

// What picking a kind leaves to do with the entry.
enum class KindPicked {
  Done,      // nothing more: an empty or incomplete entry, a script
  Evaluate,  // evaluate it (an include entry)
  Graph,     // evaluate it without Smart Solve and show it in its page
};

// Picks a kind of the menu for the entry, as described above; the caller
// evaluates it as the answer says. Done, with nothing changed, for a kind
// the menu does not offer.
KindPicked pickPageKind(Entry& entry, int kind);

// Gives the entry the input lines labelled `labels` (none: nothing changes).
// The entry's rows take the labels in order and keep their text; missing
// rows are added empty, and rows beyond the labels stay as they are. A
// single row holding a bracketed list of exactly as many elements, such as
// "[cos(u),sin(u)]" for "x=" and "y=", is split into the lines.
void prepareInputLines(Entry& entry, const std::vector<WString>& labels);

// Sets the kind of the entry's page: a different kind drops the settings
// of the page it showed (windows, colours), the same kind keeps them.
void selectPage(Entry& entry, int kind);

}  // namespace vantrel
