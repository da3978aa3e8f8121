// Temporary stubs.
#include "rules/tax_scales.h"

namespace vrx {
Money ScaleAmount(const double*, const double*, const int16_t*, int, Money, Money) { return 0; }
TaxScaleTable LoadBuiltInTaxScales(ScaleList) { return {}; }
ScaleList ScaleListFor(Country c) { return c == Country::USA ? ScaleList::USA : ScaleList::AustraliaNewZealand; }
LevyKind LevyKindFor(ScaleList, int) { return LevyKind::Medicare; }
Money IncomeTax(const ActiveTaxScale&, Money) { return 0; }
Money OffsetScaleValue(const ActiveTaxScale&, Money) { return 0; }
TaxResult TaxAndMarginalRate(const ActiveTaxScale&, Money) { return {}; }
int SelectTaxScale(const TaxScaleTable&, int, ActiveTaxScale&, AnalysisModel&) { return 1; }
int FindActiveScaleSet(const TaxScaleTable&, const ActiveTaxScale&) { return 0; }
}  // namespace vrx
