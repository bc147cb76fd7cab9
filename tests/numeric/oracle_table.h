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
