// The duty part of the purchase costs: stamp duty and the transfer of title fee on
// the dutiable amount, each unless the user entered it. The other purchase costs and
// the total follow in the recalculation itself.

#include "projection/steps.h"
#include "rules/duty.h"

namespace vrx::steps {

void ComputeStampDutyAndTransferFee(ProjectionRun& run) {
  AnalysisModel& m = run.model;
  const DutyRules& rules = run.context.duty;
  const Money amount = DutiableAmount(m);
  // Duty comes from the scale the document was made with; the fee rule is that of
  // the analysis's region, whose figures the installation holds.
  if (!m.isOn(OptionSlot::StampDutyEntered))
    m.scalar(ScalarSlot::StampDuty) = StampDuty(ScaleInForce(rules, m.region), amount);
  if (!m.isOn(OptionSlot::TransferFeeEntered))
    m.scalar(ScalarSlot::TransferFee) = TransferFee(FeesInForce(rules), m.region, amount);
}

}  // namespace vrx::steps
