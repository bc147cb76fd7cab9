// The fifteen probability functions (NormalPdf … GeoCdf) on real arguments,
// selected by function id, and the individual densities and sums they use.
//
// Callers pass the real parts of the arguments. Arguments are not validated:
// values outside a distribution's domain give NaN or infinities, which the
// simplifier turns into its special numbers. Every function returns in
// bounded time, whatever its arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vantrel {

// The value of distribution `id` (NormalPdf 120 … GeoCdf 134) at `args`, or
// nothing when the id is not a distribution or the argument count is not the
// one the distribution takes.
std::optional<double> distribution(uint8_t id, std::span<const double> args);

double normalDensity(double x, double mu, double sigma);
double normalProbability(double lower, double upper, double mu, double sigma);
double chiSquareDensity(double x, double k);
double chiSquareProbability(double lower, double upper, double k);
double binomialProbability(double n, double p, double x);
double binomialCumulative(double n, double p, double x);
double poissonProbability(double mu, double x);
double poissonCumulative(double mu, double x);
double geometricProbability(double p, double x);
double geometricCumulative(double p, double x);

}  // namespace vantrel
