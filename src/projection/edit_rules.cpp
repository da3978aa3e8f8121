// Temporary stubs.
#include "projection/projection.h"

namespace vrx {
void OnInvestmentCellChanged(AnalysisModel&, const Context&, int, int) {}
void OnLinkedCellChanged(AnalysisModel&, const Context&, int, int) {}
void ApplyRentEdit(AnalysisModel&, int) {}
void SpreadYear1Expenses(AnalysisModel&) {}
}  // namespace vrx
