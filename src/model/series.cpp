#include "model/series.h"

#include <algorithm>
#include <cmath>

namespace vrx {

bool AverageRate(YearSeries& row, int n) {
  n = std::clamp(n, 1, kLastYear);
  double product = 1.0;
  for (int y = 1; y <= n; ++y) product *= 1.0 + row[y] / 100.0;
  const double mean = product <= 1e-6 ? -100.0 : (std::pow(product, 1.0 / n) - 1.0) * 100.0;
  row[0] = mean;
  for (int y = 1; y <= n; ++y) {
    if (std::fabs(row[y] - mean) >= 1e-8) return true;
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
