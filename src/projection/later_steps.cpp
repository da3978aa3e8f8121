// The steps that belong to the Wealth Builder code. Until that code is written they
// leave their rows alone, so the recalculation runs its full order with what the
// model holds.

#include "projection/steps.h"

namespace vrx::steps {

void WealthBuilderProjection(ProjectionRun&) {}

}  // namespace vrx::steps
