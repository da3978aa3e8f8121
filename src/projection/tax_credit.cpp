// The tax of each year with and without the investment, and the tax credit: the
// tax the investment saves (positive) or costs (negative) the owners.

#include <algorithm>

#include "projection/steps.h"

namespace vrx::steps {

namespace {

struct PersonRows {
  Person person;
  TaxWorkRow rentShare;
  TaxWorkRow deductionShare;
  ProjRow lossCarried;
  ProjRow accumProperty;
  ProjRow accumPortfolio;
  ProjRow portfolioDeductions;
};

constexpr PersonRows kPersons[] = {
    {Person::Investor, TaxWorkRow::InvestorRent, TaxWorkRow::InvestorDeductions, ProjRow::LossCarriedInvestor, ProjRow::AccumPropertyInvestor,
     ProjRow::AccumPortfolioInvestor, ProjRow::PortfolioDeductionsInvestor},
    {Person::Partner, TaxWorkRow::PartnerRent, TaxWorkRow::PartnerDeductions, ProjRow::LossCarriedPartner, ProjRow::AccumPropertyPartner,
     ProjRow::AccumPortfolioPartner, ProjRow::PortfolioDeductionsPartner},
};

class YearTax {
 public:
  YearTax(ProjectionRun& run, YearIndex y) : run_(run), m_(run.model), y_(y), pension_(InPensionPhase(run, y)) {}

  bool pension() const { return pension_; }

  Money tax(Money x) const { return TaxOnIncome(run_, y_, x); }

  // Tax less the person's offsets, never below zero.
  Money net(Money x, Person p) const {
    return std::max(0.0, tax(x) - m_.income(IncomeRow::TaxOffsets, p)[y_]);
  }

  double homeInterest() const {
    return m_.isOn(OptionSlot::HomeInterestDeductible) ? m_.proj(ProjRow::HomeLoanInterest, y_) : 0.0;
  }

  // Losses set against other income in the year they arise; a loss larger than the
  // other income is carried into the next year.
  void scalesNotQuarantined(const PersonRows& p) {
    Money w = run_.taxableWithout[static_cast<size_t>(p.person)][y_];
    if (p.person == Person::Investor) w -= homeInterest();
    const Money without = net(w, p.person);
    const Money x = w + m_.taxWork(p.rentShare, y_) - m_.taxWork(p.deductionShare, y_) -
                    m_.proj(p.lossCarried, y_ - 1);
    m_.proj(p.lossCarried, y_) = x < 0 ? -x : 0.0;
    const Money with = net(x, p.person);
    addTax(without, with);
  }

  // Losses kept apart from other income: property results accumulate and only a
  // combined profit is taxed.
  void scalesQuarantined(const PersonRows& p, double propertyResult) {
    const double ownership = m_.scalar(ScalarSlot::OwnershipShare) / 100.0;
    const double share = p.person == Person::Investor ? ownership : 1.0 - ownership;
    double& accumProperty = m_.proj(p.accumProperty, y_);
    double& accumPortfolio = m_.proj(p.accumPortfolio, y_);
    accumProperty = propertyResult * share + m_.proj(p.accumProperty, y_ - 1);
    accumPortfolio = m_.proj(p.portfolioDeductions, y_) - m_.income(IncomeRow::RentalIncome, p.person)[y_] +
                     m_.proj(p.accumPortfolio, y_ - 1);

    auto inc = [&](IncomeRow r) { return m_.income(r, p.person)[y_]; };
    Money w = inc(IncomeRow::OtherIncome) + inc(IncomeRow::Salary) - inc(IncomeRow::WorkExpenses) -
              inc(IncomeRow::OtherDeductions);
    if (p.person == Person::Investor) w -= homeInterest();
    Money without = net(w, p.person);
    Money with = without;
    const double combined = accumProperty + accumPortfolio;
    if (accumPortfolio < 0) {
      without = with = net(w - accumPortfolio, p.person);
      accumPortfolio = 0;
    }
    if (combined < 0) {
      with = net(w - combined, p.person);
      accumProperty = 0;
      accumPortfolio = 0;
    }
    addTax(without, with);
  }

 private:
  void addTax(Money without, Money with) {
    m_.proj(ProjRow::TaxPayable, y_) += nearest(with);
    m_.inv(InvRow::TaxCredit, y_) += nearest(without) - nearest(with);
  }

  ProjectionRun& run_;
  AnalysisModel& m_;
  YearIndex y_;
  bool pension_ = false;
};

}  // namespace

bool SuperannuationScaleInUse(const ProjectionRun& run) {
  return run.context.taxScale.list == ScaleList::AustraliaNewZealand &&
         run.model.option(OptionSlot::TaxScaleSet) == kSuperannuationScaleSet;
}

bool InPensionPhase(const ProjectionRun& run, YearIndex y) {
  const AnalysisModel& m = run.model;
  return SuperannuationScaleInUse(run) && m.isOn(OptionSlot::PensionPhase) &&
         y >= m.scalar(ScalarSlot::PensionStartYear);
}

Money TaxOnIncome(const ProjectionRun& run, YearIndex y, Money x) {
  const AnalysisModel& m = run.model;
  if (InPensionPhase(run, y)) {
    // A fund paying pensions is taxed at a flat rate on what it earns above the threshold.
    const Money threshold = m.scalar(ScalarSlot::PensionThreshold);
    return x > threshold ? (x - threshold) * m.scalar(ScalarSlot::PensionTaxRate) / 100.0 : 0.0;
  }
  return TaxAndMarginalRate(run.context.taxScale, x).tax;
}

void TaxAndTaxCredit(ProjectionRun& run, YearIndex y) {
  AnalysisModel& m = run.model;
  const double deductions = m.inv(InvRow::TotalDeductions, y);
  const double kept = 1.0 - m.proj(ProjRow::DeductionReduction, y) / 100.0;

  double reduced = kept * deductions;
  if (m.isOn(OptionSlot::Nras) && m.isOn(OptionSlot::NrasApportion)) {
    m.proj(ProjRow::NrasReducedDeductions, y) = m.proj(ProjRow::NrasDeductionShare, y) * reduced / 100.0;
    reduced *= 1.0 - m.proj(ProjRow::NrasDeductionShare, y) / 100.0;
  } else {
    m.proj(ProjRow::NrasReducedDeductions, y) = 0;
  }
  m.proj(ProjRow::ReducedDeductions, y) = reduced;

  // The property result of the year: positive is a loss.
  const double result = kept * deductions - m.inv(InvRow::GrossRent, y);
  if (y == 1) m.scalar(ScalarSlot::Year1PropertyResult) = result;

  YearTax tax(run, y);
  const bool quarantine = run.context.taxScale.set.quarantineLosses != 0;
  m.inv(InvRow::TaxCredit, y) = 0;
  m.proj(ProjRow::TaxPayable, y) = 0;

  if (m.taxMode() != TaxMode::FlatRate) {
    const double ownership = m.scalar(ScalarSlot::OwnershipShare);
    const TaxMode owners =
        (ownership >= 0.01 && ownership <= 99.99) ? TaxMode::ScalesJointOwners : TaxMode::ScalesSingleOwner;
    m.option(OptionSlot::TaxMode) = static_cast<int16_t>(owners);
    for (const PersonRows& p : kPersons) {
      if (quarantine) {
        tax.scalesQuarantined(p, result);
      } else {
        tax.scalesNotQuarantined(p);
      }
    }
  } else {
    // Flat marginal rate: the result times the rate, losses carried when quarantined.
    const double rate = m.scalar(ScalarSlot::FlatTaxRate);
    if (!quarantine) {
      m.inv(InvRow::TaxCredit, y) = result * rate;
    } else {
      const double carried = result + m.proj(ProjRow::AccumPropertyInvestor, y - 1);
      m.proj(ProjRow::AccumPropertyInvestor, y) = carried;
      if (carried >= 0) {
        m.inv(InvRow::TaxCredit, y) = 0;
      } else {
        m.inv(InvRow::TaxCredit, y) = carried * rate;
        m.proj(ProjRow::AccumPropertyInvestor, y) = 0;
      }
    }
    m.proj(ProjRow::TaxPayable, y) = NoValue;
    if (tax.pension()) {
      m.inv(InvRow::TaxCredit, y) = 0;
      m.proj(ProjRow::TaxPayable, y) = 0;
    }
  }

  // The NRAS incentive is paid as a tax offset: it counts as a tax credit.
  const double incentive = m.proj(ProjRow::NrasIncentive, y) - m.proj(ProjRow::NrasIncentive2, y);
  m.inv(InvRow::TaxCredit, y) += incentive;
  if (hasValue(m.proj(ProjRow::TaxPayable, y))) m.proj(ProjRow::TaxPayable, y) -= incentive;
}

}  // namespace vrx::steps
