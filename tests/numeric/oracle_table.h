// Reading the oracle tables of tests/data/numeric (written by
// tools/gen_numeric_oracle.py from python3-mpmath) and evaluating their rows
// with our functions. Shared by the numeric tests and the accuracy report in
// bench/numeric_accuracy.cpp.
#pragma once

#include "core/complex.h"
#include "numeric/distributions.h"
#include "numeric/erf.h"
#include "numeric/gamma.h"
#include "numeric/incomplete_gamma.h"
#include "numeric/inverse_normal.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vantrel::oracle {

struct RealRow {
  std::string name;
  std::vector<double> args;
  double expected = 0;
  int line = 0;
};

struct ComplexRow {
  int id = 0;
  Complex z;
  Complex expected;
  int line = 0;
};

inline double parseNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

inline std::vector<RealRow> readRealTable(const std::string& path) {
  std::vector<RealRow> rows;
  std::ifstream in(path);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    RealRow row;
    int count = 0;
    std::string text;
    fields >> row.name >> count;
    for (int i = 0; i < count && fields >> text; ++i) row.args.push_back(parseNumber(text));
    fields >> text;
    row.expected = parseNumber(text);
    row.line = number;
    rows.push_back(row);
  }
  return rows;
}

inline std::vector<ComplexRow> readComplexTable(const std::string& path) {
  std::vector<ComplexRow> rows;
  std::ifstream in(path);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string re, im, ere, eim;
    ComplexRow row;
    fields >> row.id >> re >> im >> ere >> eim;
    row.z = Complex(parseNumber(re), parseNumber(im));
    row.expected = Complex(parseNumber(ere), parseNumber(eim));
    row.line = number;
    rows.push_back(row);
  }
  return rows;
}

// Distribution names and their ids, for the rows named after a distribution.
inline std::optional<uint8_t> distributionId(const std::string& name) {
  static const char* const kNames[] = {
      "NormalPdf",   "NormalCdf", "InverseNormal", "StudentTPdf", "StudentTCdf",
      "ChiSquarePdf", "ChiSquareCdf", "Fpdf",       "Fcdf",        "BinomialPdf",
      "BinomialCdf", "PoissonPdf", "PoissonCdf",   "GeoPdf",      "GeoCdf"};
  for (int i = 0; i < 15; ++i) {
    if (name == kNames[i]) return static_cast<uint8_t>(120 + i);
  }
  return std::nullopt;
}

// Our value for a row of the real table, or nothing for an unknown name.
inline std::optional<double> evaluate(const RealRow& row) {
  const auto& a = row.args;
  if (row.name == "lnGamma") return lnGamma(a[0]);
  if (row.name == "gamma") return gamma(a[0]);
  if (row.name == "factorial") return factorial(a[0]);
  if (row.name == "programFactorial") return programFactorial(a[0]);
  if (row.name == "nCr") return nCr(a[0], a[1]);
  if (row.name == "nPr") return nPr(a[0], a[1]);
  if (row.name == "erf") return erf(a[0]);
  if (row.name == "normalTail") return normalTail(a[0]);
  if (row.name == "incompleteGammaP") return incompleteGammaP(a[0], a[1]);
  if (auto id = distributionId(row.name)) return distribution(*id, a);
  return std::nullopt;
}

struct Tolerance {
  double relative;
  double absoluteFloor;  // below this |expected| the error is taken absolutely
};

// What each method can reach: the table-driven functions about the last bits,
// the approximations their stated bounds.
inline const std::map<std::string, Tolerance>& tolerances() {
  static const std::map<std::string, Tolerance> table = {
      {"lnGamma", {1e-15, 1}},
      {"gamma", {3e-15, 0}},
      {"factorial", {3e-15, 0}},
      {"programFactorial", {3e-15, 0}},
      {"nCr", {1e-14, 0}},
      {"nPr", {1e-14, 0}},
      {"erf", {4e-16, 0}},
      {"normalTail", {7.5e-8, 1}},  // Abramowitz and Stegun 26.2.17: absolute bound
      {"incompleteGammaP", {1e-13, 1e-300}},
      {"InverseNormal", {1.2e-9, 1e-300}},  // Acklam without refinement
      {"NormalPdf", {1e-15, 1e-300}},
      {"NormalCdf", {1e-15, 1}},  // a difference of two erf values: absolute
      {"StudentTPdf", {1e-14, 1e-300}},
      {"StudentTCdf", {1e-14, 1e-300}},
      {"ChiSquarePdf", {2e-14, 1e-300}},
      {"ChiSquareCdf", {1e-14, 1e-300}},
      {"Fpdf", {2e-14, 1e-300}},
      {"Fcdf", {1e-9, 1e-300}},  // π to 10 digits in the odd–odd series
      {"BinomialPdf", {1e-14, 1e-300}},
      {"BinomialCdf", {1e-12, 1e-300}},
      {"PoissonPdf", {1e-14, 1e-300}},
      {"PoissonCdf", {1e-13, 1e-300}},
      {"GeoPdf", {1e-14, 1e-300}},
      {"GeoCdf", {1e-14, 1e-300}},
  };
  return table;
}

// Shapes beyond 1000 use the Wilson–Hilferty approximation, which is good to
// about 1e-4 absolute there.
inline Tolerance toleranceFor(const oracle::RealRow& row) {
  if (row.name == "incompleteGammaP" && row.args[0] > 1000) return {2e-4, 1};
  if (row.name == "ChiSquareCdf" && row.args[2] > 2000) return {2e-4, 1};
  return tolerances().at(row.name);
}

// Error of `got` against `expected` in units of the tolerance: the relative
// error, or the absolute error where |expected| is below `absoluteFloor`.
inline double scaledError(double got, double expected, double absoluteFloor) {
  if (got == expected) return 0;
  if (std::isnan(expected)) return std::isnan(got) ? 0 : INFINITY;
  if (std::isinf(expected)) return got == expected ? 0 : INFINITY;
  if (!std::isfinite(got)) return INFINITY;
  const double scale = std::fabs(expected) > absoluteFloor ? std::fabs(expected) : absoluteFloor;
  return std::fabs(got - expected) / scale;
}

}  // namespace vantrel::oracle
