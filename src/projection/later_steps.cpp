// The steps that belong to the loans, depreciation, purchase duty, rates of return,
// home loan and Wealth Builder code. Until that code is written they leave their
// rows alone, so the recalculation runs its full order with what the model holds.

#include "projection/steps.h"

namespace vrx::steps {

void SetUpHomeLoan(ProjectionRun&) {}
double SimulateHomeLoan(ProjectionRun& run, Money) { return run.model.scalar(ScalarSlot::HomeLoanTermLeft); }
void HomeLoanYear(ProjectionRun&, YearIndex) {}
void WealthBuilderProjection(ProjectionRun&) {}

}  // namespace vrx::steps
