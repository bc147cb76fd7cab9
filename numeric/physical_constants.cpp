/*
 * Holds a fixed table of physical constants, each with a long name and an optional short name.
 * findConstant scans the table in order and compares names case-insensitively over ASCII letters,
 * and the first match wins. lookupConstant turns a miss into 0, and physicalConstants exposes the
 * whole table for listing.
 */
#include "numeric/physical_constants.h"

namespace vantrel {

namespace {

// "Avagadro constant" is the long name as the table has always spelled it;
// the short name is "Avogadro".
constexpr PhysicalConstant kConstants[] = {
    {u"Speed of light", u"light", 299792458.0},
    {u"Planck constant", nullptr, 6.62607554e-34},
    {u"Planck constant eV", nullptr, 4.135669212e-15},
    {u"Planck hbar", u"hbar", 1.0545726663e-34},
    {u"Planck hbar eV", u"hbar eV", 6.58212202e-16},
    {u"Gravitation constant", u"gravitation", 6.6725985e-11},
    {u"acceleration of gravity", u"gravity", 9.80665},
    {u"Elementary charge", u"electron", 1.6021773349e-19},
    {u"Planck mass", u"Pmass", 2.1767114e-08},
    {u"Planck length", u"Plength", 1.616051e-35},
    {u"Planck time", u"Ptime", 5.3905634e-44},
    {u"Avagadro constant", u"Avogadro", 6.022136736e+23},
    {u"Permeability of vacuum", u"magnetic", 1.2566370614359173e-06},
    {u"Permittivity of vacuum", u"electric", 8.8541878176208e-12},
    {u"Boltzmann constant", u"Boltzmann", 1.38065812e-23},
    {u"Boltzmann constant eV", u"Boltzmann eV", 8.61738573e-05},
    {u"Molar gas constant", u"Molar gas", 8.3145107},
    {u"Magnetic flux quantum", u"flux", 2.0678346161e-15},
    {u"Bohr magneton", nullptr, 9.274015431e-24},
    {u"Bohr magneton eV", nullptr, 5.7883826352e-05},
    {u"Bohr radius", nullptr, 5.2917724924e-11},
    {u"Rydberg constant", u"Rydberg", 10973731.53413},
    {u"Faraday constant", u"Faraday", 96485.30929},
    {u"Stefan-Boltzmann constant", u"Stefan-Boltzmann", 5.6705119e-08},
    {u"Wien displacement constant", u"Wien", 0.00289775624},
    {u"Standard atmosphere", u"atm", 101325.0},
    {u"Electron mass", nullptr, 9.109389754e-31},
    {u"Electron mass eV", nullptr, 510999.0615},
    {u"Proton mass", nullptr, 1.67262311e-27},
    {u"Proton mass eV", nullptr, 938272312.8},
    {u"Neutron mass", nullptr, 1.67492861e-27},
    {u"Neutron mass eV", nullptr, 939565632.8},
};

// Only ASCII A–Z fold ('G' + 32 gives 'g'); any other character must match exactly.
constexpr char16_t foldCase(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

bool sameName(WStringView name, const char16_t* entry) {
  // An entry without a short name never matches.
  if (entry == nullptr) return false;
  const WStringView other(entry);
  // Lengths are compared first, so a prefix such as "atm" cannot match a longer name.
  if (name.size() != other.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (foldCase(name[i]) != foldCase(other[i])) return false;
  }
  return true;
}

}  // namespace

// A view of the static table; it stays valid for the whole program.
std::span<const PhysicalConstant> physicalConstants() { return kConstants; }

std::optional<double> findConstant(WStringView name) {
  // Each entry is tried by its long name, then by its short name.
  for (const PhysicalConstant& constant : kConstants) {
    if (sameName(name, constant.longName) || sameName(name, constant.shortName)) {
      return constant.value;
    }
  }
  return std::nullopt;
}

// A missing name gives 0.0; only findConstant tells a miss apart from a found value.
double lookupConstant(WStringView name) { return findConstant(name).value_or(0.0); }

}  // namespace vantrel
