// The if-sold analysis: what a sale at the end of each year would cost and leave.

#include <algorithm>

#include "projection/depreciation.h"
#include "projection/returns.h"
#include "projection/steps.h"
#include "rules/cgt.h"

namespace vrx {

namespace {

// The capital gains method of the run: the installation's code, except that a New
// Zealand analysis has no general capital gains tax whatever the code says.
CgtMethod MethodInForce(const ProjectionRun& run) {
  const AnalysisModel& m = run.model;
  if (m.country == Country::NewZealand) return CgtMethod::NotApplicable;
  return CheckedCapitalGainsMethod(run.context.settings.capitalGainsMethod, m.country);
}

// The capital gains tax of a discounted gain taxed at the owners' margins: what the
// gain, split by the ownership shares, adds to each owner's tax of year y. Each
// owner's income is the taxable income without the investment plus their share of
// the property result, less the loss carried from the year before. An NRAS incentive
// is paid whether or not the property is sold, so it is the same on both sides of the
// difference and leaves the tax on the gain as it is.
Money DiscountTaxAtMargins(const ProjectionRun& run, YearIndex y, Money taxableGain) {
  const AnalysisModel& m = run.model;
  const double share = m.scalar(ScalarSlot::OwnershipShare) / 100;
  double kept = (1 - m.proj(ProjRow::DeductionReduction, y) / 100) * m.inv(InvRow::TotalDeductions, y);
  if (m.isOn(OptionSlot::Nras) && m.isOn(OptionSlot::NrasApportion))
    kept *= 1 - m.proj(ProjRow::NrasDeductionShare, y) / 100;
  const Money result = m.inv(InvRow::GrossRent, y) - kept;

  const auto net = [&](Money x, Person p) {
    return std::max(0.0, steps::TaxOnIncome(run, y, x) - m.income(IncomeRow::TaxOffsets, p)[y]);
  };
  const Money investor = result * share - m.proj(ProjRow::LossCarriedInvestor, y - 1) +
                         m.income(IncomeRow::TaxableIncome, Person::Investor)[y];
  const Money partner = result * (1 - share) - m.proj(ProjRow::LossCarriedPartner, y - 1) +
                        m.income(IncomeRow::TaxableIncome, Person::Partner)[y];
  return net(taxableGain * share + investor, Person::Investor) - net(investor, Person::Investor) +
         net(taxableGain * (1 - share) + partner, Person::Partner) - net(partner, Person::Partner);
}

struct GainTax {
  Money taxableGain = 0;
  Money tax = 0;
};

GainTax TaxOnGain(const ProjectionRun& run, CgtMethod method, YearIndex y, Money gain) {
  const AnalysisModel& m = run.model;
  const Percent percent = m.scalar(ScalarSlot::CgtPercent);
  GainTax out;
  switch (method) {
    case CgtMethod::NotApplicable:
      break;
    case CgtMethod::FixedRate: {
      const CapitalGainsTaxResult fixed = CapitalGainsTax(method, percent, gain, 0, run.context.taxScale);
      out.taxableGain = fixed.taxableGain;
      out.tax = fixed.tax;
      break;
    }
    case CgtMethod::Discount:
      // A super fund paying pensions is not taxed on its gains.
      out.taxableGain = steps::InPensionPhase(run, y) ? 0.0 : (1 - percent / 100) * gain;
      if (m.taxMode() == TaxMode::FlatRate) {
        out.tax = m.scalar(ScalarSlot::FlatTaxRate) * out.taxableGain;
      } else {
        out.tax = DiscountTaxAtMargins(run, y, out.taxableGain);
      }
      break;
  }
  return out;
}

}  // namespace

void SaleAnalysis(ProjectionRun& run, YearIndex first, YearIndex last, int step, SaleDetail* detail) {
  AnalysisModel& m = run.model;
  last = std::clamp<YearIndex>(last, 1, kLastYear);
  first = std::clamp<YearIndex>(first, 1, last);
  if (step >= 0) step = -1;

  // Nothing of an earlier fill may survive into a report that reads other years.
  for (YearSeries& row : m.saleTable) row.fill(NoValue);
  m.sale(SaleRow::BuildingWriteOffToDate, 0) = 0;

  const CommissionScale& commission = CommissionInForce(run.context, m.country);
  const CgtMethod method = MethodInForce(run);
  const bool quarantined = run.context.taxScale.set.quarantineLosses != 0;

  // The furniture package is not part of the property: its depreciation comes out of
  // the fittings row year by year, at the item's effective rate (ChattelRates may hold
  // a life rather than a rate).
  const double furnitureRate =
      EffectiveFittingsRate(m, static_cast<int>(FittingsItem::FurniturePackage)) / 100;
  const bool primeCost = m.isOn(OptionSlot::FittingsPrimeCost);
  Money furniturePart = m.scalar(ScalarSlot::FurnitureCost) * furnitureRate;

  // The cost base at purchase: price and renovations, the purchase costs unless they
  // were deducted, the holding costs treated as capital, less the fittings bought with
  // the property (they are depreciated and valued apart).
  const Money fittingsBought = m.inv(InvRow::FittingsDepreciation, 0) - m.scalar(ScalarSlot::FurnitureCost);
  CapitalGainInputs in;
  in.purchasePrice = m.scalar(ScalarSlot::PurchasePrice);
  in.purchaseCosts = (m.isOn(OptionSlot::PurchaseCostsDeductible) ? 0.0 : m.inv(InvRow::PurchaseCosts, 0)) +
                     m.scalar(ScalarSlot::HoldingCostsCapital);
  in.fixturesAndFittings = fittingsBought;
  in.renovationCosts = m.scalar(ScalarSlot::Renovations);
  in.writeBack = m.isOn(OptionSlot::BuildingWriteOffReducesCostBase) ? WriteBack::Yes : WriteBack::No;
  in.fittingsWrittenDownValue = fittingsBought;

  Money quarantinedLosses = 0;  // rental expenses and interest less rent, accumulated
  Money nonDeductible = 0;      // the NRAS part of the deductions, accumulated

  for (YearIndex y = 1; y <= last; ++y) {
    const Money value = m.inv(InvRow::PropertyValue, y);
    if (!quarantined) {
      m.sale(SaleRow::BuildingWriteOffToDate, y) =
          m.sale(SaleRow::BuildingWriteOffToDate, y - 1) + m.inv(InvRow::BuildingWriteOff, y);
      nonDeductible += m.proj(ProjRow::NrasReducedDeductions, y);
    } else {
      m.sale(SaleRow::BuildingWriteOffToDate, y) = 0;
      quarantinedLosses += m.inv(InvRow::RentalExpenses, y) + m.inv(InvRow::LoanInterest, y) -
                           m.inv(InvRow::GrossRent, y);
    }
    in.fittingsWrittenDownValue -= std::max(0.0, m.inv(InvRow::FittingsDepreciation, y) - furniturePart);
    if (!primeCost) furniturePart *= 1 - furnitureRate;

    const SellingCostBreakdown costs = SellingCosts(m, commission, value);
    m.sale(SaleRow::Commission, y) = costs.commission;
    m.sale(SaleRow::SolicitorFees, y) = costs.solicitorFees;
    m.sale(SaleRow::StampDutyOnSale, y) = costs.stampDutyOnSale;
    m.sale(SaleRow::OtherSellingCosts, y) = costs.otherSellingCosts;
    m.sale(SaleRow::SellingCosts, y) = costs.total;

    in.renovationCosts += m.inv(InvRow::HoldingCosts, y);  // the year's capital improvements
    in.salePrice = value;
    in.disposalCosts = costs.total;
    in.buildingDepreciationClaims = m.sale(SaleRow::BuildingWriteOffToDate, y);
    const Money gain = std::max(0.0, CapitalGain(in).gain - quarantinedLosses - nonDeductible);
    const GainTax tax = TaxOnGain(run, method, y, gain);

    m.sale(SaleRow::CapitalGainsTax, y) = tax.tax;
    m.sale(SaleRow::SellingCostsAndTax, y) = tax.tax + costs.total;
    m.sale(SaleRow::EquityAfterSale, y) = m.inv(InvRow::Equity, y) - m.sale(SaleRow::SellingCostsAndTax, y);

    if (detail != nullptr && y == last) {
      detail->saleYear = y;
      detail->saleValue = value;
      detail->costBase = in.purchasePrice + in.purchaseCosts - in.fixturesAndFittings + in.renovationCosts;
      detail->buildingWriteOffs = in.writeBack == WriteBack::Yes ? in.buildingDepreciationClaims : 0.0;
      detail->fittingsWrittenDownValue = in.fittingsWrittenDownValue;
      detail->sellingCosts = costs.total;
      detail->quarantinedLosses = quarantinedLosses;
      detail->nonDeductibleNras = nonDeductible;
      detail->capitalGain = gain;
      detail->taxableGain = tax.taxableGain;
      detail->capitalGainsTax = tax.tax;
      detail->equityAfterSale = m.sale(SaleRow::EquityAfterSale, y);
    }
  }

  // The IRR had the property been sold: the same flows with the equity after the sale
  // as the final receipt. A chart asks for many years; no message is raised for them.
  for (YearIndex y = last; y >= first; y += step) {
    const MonthlyFlowSeries series =
        MonthlyFlows(m.inv(InvRow::AfterTaxCashFlow, 0) - m.scalar(ScalarSlot::OutlayPaidBefore),
                     m.inv(InvRow::AfterTaxCashFlow), m.sale(SaleRow::EquityAfterSale, y), y);
    m.sale(SaleRow::IrrIfSold, y) = RateOfReturnOfFlows(series.view());
  }
}

void SaleAnalysis(AnalysisModel& model, const Context& context, YearIndex first, YearIndex last, int step,
                  SaleDetail* detail) {
  ProjectionRun run{model, context, Interactive::No};
  SaleAnalysis(run, first, last, step, detail);
}

namespace steps {

void IfSoldAnalysis(ProjectionRun& run, YearIndex saleYear, YearIndex horizon) {
  vrx::SaleAnalysis(run, saleYear, horizon, -1);
}

}  // namespace steps

}  // namespace vrx
