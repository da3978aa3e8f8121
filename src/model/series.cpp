#include "model/series.h"

#include <algorithm>
#include <cmath>

namespace vrx {

bool AverageRate(YearSeries& row, int n) {
  n = std::clamp(n, 1, kLastYear);
  // The mean is taken through logarithms when every factor is positive, so that a
  // run of very high rates gives a large finite mean instead of overflowing the
  // product; a factor at or below zero takes the plain product, as it decides the sign.
  bool allPositive = true;
  double logSum = 0.0;
  for (int y = 1; y <= n; ++y) {
    const double factor = 1.0 + row[y] / 100.0;
    if (factor <= 0.0) allPositive = false;
    else logSum += std::log(factor);
  }
  double mean;
  if (allPositive) {
    mean = logSum <= std::log(1e-6) ? -100.0 : std::expm1(logSum / n) * 100.0;
  } else {
    double product = 1.0;
    for (int y = 1; y <= n; ++y) product *= 1.0 + row[y] / 100.0;
    mean = product <= 1e-6 ? -100.0 : (std::pow(product, 1.0 / n) - 1.0) * 100.0;
  }
  if (!std::isfinite(mean)) mean = -100.0;  // only NaN rates get here
  row[0] = mean;
  for (int y = 1; y <= n; ++y) {
    if (!(std::fabs(row[y] - mean) < 1e-8)) return true;
  }
  return false;
}

double Annuity(Money amount, double years, Percent rate, int periodsPerYear) {
  if (periodsPerYear <= 0 || years <= 0) return NoValue;
  const double f = rate / (periodsPerYear * 100.0);
  const double n = years * periodsPerYear;
  // log1p/expm1 keep small monthly rates accurate where (1 + f)^n would lose digits.
  const double g = std::exp(n * std::log1p(f));
  if (g == 1.0) return amount / n;
  return f * amount * g / (g - 1.0);
}

}  // namespace vrx
