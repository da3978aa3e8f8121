#pragma once
// A purchase reduced to the price and the loan costs a test sets, shared by the loan
// tests and the finance dialogs' tests: with every other cost at zero, the loan is
// the price less the outlay grossed up for the loan costs, which a hand can work out.

#include "model/messages.h"
#include "model/model.h"
#include "projection/loans.h"

namespace vrx {

/// `price` with no duty, fees, other purchase costs or loan costs, no depreciation,
/// and both loans at 6.5 % in every year.
inline void ClearPurchaseCosts(AnalysisModel& model, Money price) {
  model.inv(InvRow::PropertyValue, 0) = price;
  ApplyPriceChange(model);
  model.option(OptionSlot::StampDutyEntered) = 1;
  model.scalar(ScalarSlot::StampDuty) = 0;
  model.option(OptionSlot::TransferFeeEntered) = 1;
  model.scalar(ScalarSlot::TransferFee) = 0;
  model.scalar(ScalarSlot::Conveyancing) = 0;
  model.scalar(ScalarSlot::OtherPurchaseCostsMarket) = 0;
  model.inv(InvRow::PurchaseCosts, 0) = 0;
  for (int k = 0; k < kLoanCostItems; ++k) {
    model.scalar(ScalarSlot::LoanCostAmount0, k) = 0;
    model.scalar(ScalarSlot::LoanCostPct0, k) = 0;
  }
  model.inv(InvRow::BuildingWriteOff, 0) = 0;
  model.chattelValues.fill(0);
  model.option(OptionSlot::FittingsNotLinkedToPrice) = 1;
  model.inv(InvRow::LoanARate).fill(6.5);
  model.inv(InvRow::LoanBRate).fill(6.5);
}

/// The worked example's loan costs: the establishment fee as 0.82 % of the loan and
/// the solicitor's fee as an amount of 1,976.28.
inline void SetExampleLoanCosts(AnalysisModel& model) {
  model.loanCostByAmount[0] = 0;
  model.scalar(ScalarSlot::LoanCostPct0, 0) = 0.82;
  model.loanCostByAmount[3] = 1;
  model.scalar(ScalarSlot::LoanCostAmount0, 3) = 1976.28;
}

/// `outlay` as the cash put in, spread over the costs by the outlay rule.
inline void SpreadOutlay(AnalysisModel& model, Money outlay) {
  model.inv(InvRow::Investments, 0) = outlay;
  NullMessageSink quiet;
  AllocateOutlay(model, Interactive::No, quiet);
}

}  // namespace vrx
