#pragma once
// Small numeric kernels over year series, shared by the projection and the loans.

#include "model/model.h"

namespace vrx {

/// Geometric mean of the rates [1..n] of a rate row (percent), written into row[0]:
/// ((prod (1 + r/100))^(1/n) - 1) * 100, or -100 when the product is at most 1e-6.
/// Returns true when any rate of 1..n differs from that mean by 1e-8 or more.
/// n is clamped to 1..40.
bool AverageRate(YearSeries& row, int n);

/// Level payment per period of a loan: with f = rate / (periods * 100),
/// n = years * periods and g = (1 + f)^n, amount / n when g == 1, else
/// f * amount * g / (g - 1). NoValue when periods or years are not positive.
double Annuity(Money amount, double years, Percent rate, int periodsPerYear);

}  // namespace vrx
