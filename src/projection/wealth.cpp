// The Wealth Builder: a portfolio grown by buying, in any year, more properties like
// the one under review, each at its price grown to that year and financed in the
// same proportions; projected with the home, the existing portfolio, the household's
// incomes, taxes and living expenses into cash savings, the loan-to-value ratio, the
// lender's ratio, net worth and the portfolio's rate of return.
#include <algorithm>
#include <array>
#include <cmath>

#include "projection/loans.h"
#include "projection/returns.h"
#include "projection/steps.h"
#include "projection/wealth_search.h"

namespace vrx {

namespace {

// A loan total above this is a loan; a ratio's divisor at or below it leaves no ratio.
constexpr Money kSmall = 0.001;
// A loan owing this or less is repaid.
constexpr Money kClosed = 0.1;

// The Wealth Builder's own rows, cleared before every build. Rows 59 and 61 (the
// home's equity and net cost for the charts) and 69 (the home loan's credit-line
// surplus) belong to the home-loan steps and are left alone; rows 36 and 48 are inputs.
constexpr std::array kOwnRows = {
    34, 35, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 49, 50, 51, 52, 53, 54, 55, 56, 57,
    58, 60, 62, 63, 64, 70, 71, 72, 73, 74, 75, 76, 98, 106, 116, 117, 118,
    129, 130, 131, 132, 133, 134, 135, 136, 137,
};

double& Wb(AnalysisModel& m, ProjRow r, YearIndex y) { return m.proj(r, y); }

// Money of one year that both persons share by the ownership share.
struct Persons {
  Money investor = 0;
  Money partner = 0;
  Money sum() const { return investor + partner; }
};

// A ratio of a year's test (see WealthYearPasses). An undefined ratio (nothing to
// divide by) fails when there is something to divide, and is 0 % when there is nothing.
double DefinedRatio(double value, double numerator) {
  return hasValue(value) ? value : numerator > kSmall ? NoValue : 0.0;
}

// The loan-to-value part of a year's test.
bool LvrWithin(const AnalysisModel& m, YearIndex year, Percent lvrLimit) {
  const double lvr = DefinedRatio(m.proj(ProjRow::WbTotalLvr, year), m.proj(ProjRow::WbTotalLoans, year));
  return hasValue(lvr) && lvr <= lvrLimit + 0.001;
}

// The lender's-ratio part of a year's test.
bool RatioWithin(const AnalysisModel& m, YearIndex year, Percent ratioLimit) {
  const double dsr = DefinedRatio(m.proj(ProjRow::WbLenderRatio, year), m.proj(ProjRow::WbDeemedLoanPayments, year));
  return hasValue(dsr) && dsr <= ratioLimit + 0.001;
}

// The last few taxes worked out, by year and taxable income. The tax is a function of
// the two alone while a search runs (it changes no input), and the counts tried in a
// year leave the income taxed without the new properties, and often the one with
// them, unchanged.
struct TaxMemo {
  struct Entry {
    YearIndex year = 0;
    Money income = 0;
    Money tax = 0;
  };
  std::array<Entry, 8> entries{};
  size_t next = 0;
};

// The properties bought in one year: the template's schedule from that year on.
struct Batch {
  YearIndex year = 0;
  double scale = 0;    // the count bought times the price index of its year
  bool loans = false;  // whether the batch's loans follow the template's schedule
};

class WealthBuild {
 public:
  explicit WealthBuild(ProjectionRun& run)
      : run_(run),
        m_(run.model),
        creditLine_(m_.isOn(OptionSlot::WbCreditLine)),
        useDeposits_(creditLine_ && m_.isOn(OptionSlot::WbUseDeposits)),
        interestOnly_(creditLine_ && m_.isOn(OptionSlot::WbConvertToInterestOnly)),
        share_(m_.scalar(ScalarSlot::OwnershipShare) / 100.0) {}

  void build(YearIndex lastYear) {
    clear();
    start();
    for (YearIndex y = 1; y <= lastYear; ++y) year(y, lastYear);
    if (lastYear == kLastYear) portfolioReturn();
    if (creditLine_) finishRepaidTimes(lastYear);
  }

  // A build one year at a time, for a search that tries several counts in a year:
  // begin() clears and starts; runYear(y) projects year y alone, its batch reaching
  // no further; extendBatchesTo(t) then adds every batch bought so far to year t, in
  // the order of purchase, so each year's sums are formed exactly as in a whole build.
  void begin() {
    clear();
    start();
  }
  void runYear(YearIndex y) { year(y, y); }
  void useTaxMemo(TaxMemo* memo) { memo_ = memo; }

  // The state a year moves on: a search marks it before a trial of year y and
  // rewinds to the mark afterwards.
  struct Mark {
    double held;
    Money loanA, loanB, repaidA, repaidB, repaidPortfolio, home, carried;
    double index;
    Persons rents;
    double lastOwing;
    int batchCount;
    std::array<double, 4> accum;  // the quarantined results of both persons in year y
  };
  Mark mark(YearIndex y) const {
    const auto k = static_cast<size_t>(y);
    return {held_,     loanA_,  loanB_,  repaidA_,  repaidB_,   repaidPortfolio_,
            home_,     carried_, index_, rents_,    lastOwing_, batchCount_,
            {accumProperty_[0][k], accumProperty_[1][k], accumPortfolio_[0][k], accumPortfolio_[1][k]}};
  }
  void rewind(const Mark& mark, YearIndex y) {
    const auto k = static_cast<size_t>(y);
    held_ = mark.held;
    loanA_ = mark.loanA;
    loanB_ = mark.loanB;
    repaidA_ = mark.repaidA;
    repaidB_ = mark.repaidB;
    repaidPortfolio_ = mark.repaidPortfolio;
    home_ = mark.home;
    carried_ = mark.carried;
    index_ = mark.index;
    rents_ = mark.rents;
    lastOwing_ = mark.lastOwing;
    batchCount_ = mark.batchCount;
    accumProperty_[0][k] = mark.accum[0];
    accumProperty_[1][k] = mark.accum[1];
    accumPortfolio_[0][k] = mark.accum[2];
    accumPortfolio_[1][k] = mark.accum[3];
  }
  // Year y only as far as its test reads: the loan-to-value ratio, the lender's ratio
  // and the cash savings before the credit line's months. Returns false as soon as
  // either ratio fails (the year is left there), true when the test's figures are in.
  bool runYearTest(YearIndex y, Percent lvrLimit, Percent ratioLimit) { return year(y, y, true, lvrLimit, ratioLimit); }
  // What a whole build does after its last year.
  void finish() {
    portfolioReturn();
    if (creditLine_) finishRepaidTimes(kLastYear);
  }
  void extendBatchesTo(YearIndex t) {
    for (int k = 0; k < batchCount_; ++k) addBatchYear(batches_[static_cast<size_t>(k)], t);
  }

 private:

  void clear() {
    for (int r : kOwnRows) m_.projectionTable[static_cast<size_t>(r)].fill(0.0);
    m_.proj(ProjRow::WbInvestmentEquity, 0) = NoValue;  // the rate of return until it is known
    m_.scalar(ScalarSlot::WbHomeRepaidYears) = NoValue;
    m_.scalar(ScalarSlot::WbLastLoanRepaidYears) = NoValue;
  }

  // The loan amounts of one property bought at the start. With the deposits used as
  // cash the property is bought without a cash outlay: its loan finances the outlay
  // as well (the equity invested still goes in), and loans A and B grow in
  // proportion. These are working figures: the stored amounts stay as entered.
  void sizeTemplateLoans() {
    // Loan B as the split gave it: the amount entered, at most the whole loan.
    const Money loan = m_.inv(InvRow::LoanAmount, 0);
    loanAOfOne_ = m_.scalar(ScalarSlot::LoanAAmount);
    loanBOfOne_ = std::max(0.0, loan - loanAOfOne_);
    if (!useDeposits_) return;
    const Money equity = m_.scalar(ScalarSlot::EquityInvested);
    const Money toFinance = m_.scalar(ScalarSlot::Renovations) + m_.scalar(ScalarSlot::PurchasePrice) +
                            m_.inv(InvRow::PurchaseCosts, 0) + m_.scalar(ScalarSlot::FurnitureCost) +
                            m_.scalar(ScalarSlot::HoldingCostsTotal) + m_.scalar(ScalarSlot::AdditionalLoan) - equity;
    const LoanCostTotals costs = PurchaseLoanCostTotals(m_);
    const auto grossed = GrossUpForLoanCosts(std::max(0.0, toFinance), costs.amounts, costs.percentOfLoan);
    if (!grossed) return;  // a loan that cannot carry its costs keeps its own size
    if (loan > kSmall) {
      const double scale = grossed->loan / loan;
      loanAOfOne_ *= scale;
      loanBOfOne_ *= scale;
    } else {
      loanAOfOne_ = grossed->loan;
      loanBOfOne_ = 0;
    }
  }

  void start() {
    sizeTemplateLoans();
    const Money outlayOfOne = m_.inv(InvRow::NonCashDeductions, 0);
    Money cash = outlayOfOne * m_.scalar(ScalarSlot::WbInitialProperties) + m_.scalar(ScalarSlot::WbStartingCash) +
                 m_.proj(ProjRow::PortfolioCash, 0);
    Wb(m_, ProjRow::WbCashSavings, 0) = cash;
    home_ = m_.homeLoan(HomeLoanSlot::HomeLoanAfterRefinance);
    Money applied = 0;
    if (creditLine_) {
      Wb(m_, ProjRow::WbCreditLineCash, 0) = cash;
      applied = std::max(0.0, std::min(useDeposits_ ? cash : m_.scalar(ScalarSlot::WbStartingCash), home_));
      m_.proj(ProjRow::HomeLoanRepayments, 0) = applied;
      home_ -= applied;
      cash -= applied;
    }
    m_.proj(ProjRow::HomeLoanBalance, 0) = home_;
    // A home loan owing nothing at the start has nothing to repay.
    if (creditLine_ && home_ <= kClosed) m_.scalar(ScalarSlot::WbHomeRepaidYears) = 0;
    carried_ = cash;

    Wb(m_, ProjRow::WbTotalValueAtEnd, 0) = m_.proj(ProjRow::PortfolioValue, 0) + m_.proj(ProjRow::HomeValue, 0);
    Wb(m_, ProjRow::WbTotalLoansAtEnd, 0) = home_ + m_.proj(ProjRow::PortfolioLoans, 0);
    Wb(m_, ProjRow::WbCashOutlays, 0) = applied;
    Wb(m_, ProjRow::WbNetWorth, 0) =
        Wb(m_, ProjRow::WbTotalValueAtEnd, 0) + cash - Wb(m_, ProjRow::WbTotalLoansAtEnd, 0);
    Wb(m_, ProjRow::WbPropertiesHeld, 0) = m_.proj(ProjRow::PortfolioPropertiesHeld, 0);

    // The existing portfolio's average rate, for its interest under the credit line.
    portfolioRate_ = m_.inv(InvRow::LoanInterest, 0);
    if (portfolioRate_ < 0.001) {
      const Money loans = m_.proj(ProjRow::PortfolioLoans, 0);
      const Money interest = m_.income(IncomeRow::PortfolioInterest, Person::Investor)[1] +
                             m_.income(IncomeRow::PortfolioInterest, Person::Partner)[1];
      portfolioRate_ = loans > kSmall ? interest * 100.0 / loans : 0.0;
    }
  }

  // The template's schedule, shifted to start in year y and scaled by `scale`. Each
  // batch is remembered so that a search running one year at a time can carry the
  // batches already bought into the next year (see extendBatchesTo).
  void addBatch(YearIndex y, double scale, YearIndex lastYear) {
    Batch& batch = batches_[static_cast<size_t>(batchCount_++)];
    batch = {y, scale, loanA_ + loanB_ > kSmall && !interestOnly_};
    for (YearIndex t = y; t <= lastYear; ++t) addBatchYear(batch, t);
  }

  // One year t of a batch's schedule.
  void addBatchYear(const Batch& batch, YearIndex t) {
    const YearIndex s = 1 + t - batch.year;
    const double scale = batch.scale;
    Wb(m_, ProjRow::WbNonCashDeductions, t) +=
        scale * (m_.inv(InvRow::BuildingWriteOff, s) + m_.inv(InvRow::FittingsDepreciation, s) +
                 m_.inv(InvRow::LoanCosts, s));
    if (!batch.loans) return;
    Wb(m_, ProjRow::WbNewLoanInterest, t) += scale * m_.inv(InvRow::LoanInterest, s);
    Wb(m_, ProjRow::WbNewLoanPayments, t) += scale * m_.proj(ProjRow::InvestmentLoanPayments, s);
    Wb(m_, ProjRow::WbNonDeductibleInterest, t) += scale * m_.proj(ProjRow::NonDeductibleCapitalisedInterest, s);
    Wb(m_, ProjRow::WbInvestmentLoanPayments, t) +=
        scale * (m_.proj(ProjRow::InvestmentLoanPayments, s) - m_.inv(InvRow::NonCashDeductions, s));
    Wb(m_, ProjRow::WbNewLoanABalance, t) += scale * m_.proj(ProjRow::LoanABalance, s);
    Wb(m_, ProjRow::WbNewLoanBBalance, t) += scale * m_.proj(ProjRow::LoanBBalance, s);
  }

  // Both persons' taxes of year y with the properties' interest `interest` (before
  // the non-deductible parts come off): rows 129-137, the tax payments (45) and the
  // tax credits (54). Each tax is rounded to a whole unit before the credit is formed.
  void taxes(YearIndex y, Money interest) {
    auto inc = [&](IncomeRow r, Person p) { return m_.income(r, p)[y]; };
    const Person I = Person::Investor, P = Person::Partner;
    if (!m_.isOn(OptionSlot::CapitalisedInterestDeductible))
      interest -= Wb(m_, ProjRow::WbNonDeductibleInterest, y);
    // The rental expenses of the properties bought are deducted with their
    // depreciation and loan costs, as the single property's are.
    const Money d = (1.0 - m_.proj(ProjRow::NonDeductibleInterestPct, y) / 100.0) * interest +
                    Wb(m_, ProjRow::WbNonCashDeductions, y) + held_ * m_.inv(InvRow::RentalExpenses, y);
    double kept = 1.0 - m_.proj(ProjRow::DeductionReduction, y) / 100.0;
    if (m_.isOn(OptionSlot::Nras) && m_.isOn(OptionSlot::NrasApportion))
      kept *= 1.0 - m_.proj(ProjRow::NrasDeductionShare, y) / 100.0;
    const Persons deductions{
        kept * share_ * d + inc(IncomeRow::PortfolioRentalExpenses, I) + inc(IncomeRow::PortfolioNonCash, I) +
            inc(IncomeRow::PortfolioDeductibleInterest, I),
        kept * (1.0 - share_) * d + inc(IncomeRow::PortfolioRentalExpenses, P) + inc(IncomeRow::PortfolioNonCash, P) +
            inc(IncomeRow::PortfolioDeductibleInterest, P)};
    Persons base{inc(IncomeRow::OtherIncome, I) + inc(IncomeRow::Salary, I) - inc(IncomeRow::WorkExpenses, I) -
                     inc(IncomeRow::OtherDeductions, I),
                 inc(IncomeRow::Salary, P) + inc(IncomeRow::OtherIncome, P) - inc(IncomeRow::WorkExpenses, P) -
                     inc(IncomeRow::OtherDeductions, P)};
    if (m_.isOn(OptionSlot::HomeInterestDeductible)) base.investor -= m_.proj(ProjRow::HomeLoanInterest, y);
    Persons with{base.investor + rents_.investor - deductions.investor,
                 base.partner + rents_.partner - deductions.partner};
    Persons without = base;
    if (run_.context.taxScale.set.quarantineLosses != 0) {
      // Losses kept apart from other income: the new properties' results and the
      // existing portfolio's accumulate, and only a combined profit is taxed.
      const double propertyResult = kept * d - held_ * m_.inv(InvRow::GrossRent, y);  // positive is a loss
      quarantine(y, 0, share_ * propertyResult,
                 m_.proj(ProjRow::PortfolioDeductionsInvestor, y) - inc(IncomeRow::RentalIncome, I), without.investor,
                 with.investor);
      quarantine(y, 1, (1.0 - share_) * propertyResult,
                 m_.proj(ProjRow::PortfolioDeductionsPartner, y) - inc(IncomeRow::RentalIncome, P), without.partner,
                 with.partner);
    }
    auto net = [&](Money x, Person p) {
      return nearest(std::max(0.0, taxOn(y, x) - inc(IncomeRow::TaxOffsets, p)));
    };
    const Persons taxWithout{net(without.investor, I), net(without.partner, P)};
    const Persons taxWith{net(with.investor, I), net(with.partner, P)};
    const Money nras = held_ * (m_.proj(ProjRow::NrasIncentive, y) - m_.proj(ProjRow::NrasIncentive2, y)) +
                       m_.proj(ProjRow::PortfolioNrasInvestor, y) + m_.proj(ProjRow::PortfolioNrasPartner, y);
    Wb(m_, ProjRow::WbCurrentTaxableIncome, y) = base.sum();
    Wb(m_, ProjRow::WbCurrentTax, y) = taxWithout.sum();
    Wb(m_, ProjRow::WbIncomeWithRents, y) = base.sum() + rents_.sum();
    Wb(m_, ProjRow::WbRentalDeductions, y) = deductions.sum();
    Wb(m_, ProjRow::WbNewTaxableIncome, y) = with.sum();
    Wb(m_, ProjRow::WbNewTaxInvestor, y) = taxWith.investor;
    Wb(m_, ProjRow::WbNewTaxPartner, y) = taxWith.partner;
    Wb(m_, ProjRow::WbNrasCredits, y) = nras;
    Wb(m_, ProjRow::WbNewTax, y) = taxWith.sum() - nras;
    Wb(m_, ProjRow::WbTaxPayments, y) = Wb(m_, ProjRow::WbNewTax, y);
    Wb(m_, ProjRow::WbTaxCredits, y) = taxWithout.sum() - taxWith.sum() + nras;
  }

  Money taxOn(YearIndex y, Money income) {
    if (memo_ == nullptr) return steps::TaxOnIncome(run_, y, income);
    for (const TaxMemo::Entry& e : memo_->entries)
      if (e.year == y && e.income == income) return e.tax;
    const Money tax = steps::TaxOnIncome(run_, y, income);
    memo_->entries[memo_->next] = {y, income, tax};
    memo_->next = (memo_->next + 1) % memo_->entries.size();
    return tax;
  }

  // One person's quarantine of year y: `propertyResult` and `portfolioResult` are the
  // person's results of the year (positive a loss). `without` comes in as the income
  // without any property and leaves as the income taxed without the new properties;
  // `with` leaves as the income taxed with them.
  void quarantine(YearIndex y, size_t person, double propertyResult, double portfolioResult, Money& without,
                  Money& with) {
    double& property = accumProperty_[person][static_cast<size_t>(y)];
    double& portfolio = accumPortfolio_[person][static_cast<size_t>(y)];
    property = propertyResult + accumProperty_[person][static_cast<size_t>(y - 1)];
    portfolio = portfolioResult + accumPortfolio_[person][static_cast<size_t>(y - 1)];
    const Money w = without;
    with = w;
    const double combined = property + portfolio;
    if (portfolio < 0) {
      without = with = w - portfolio;
      portfolio = 0;
    }
    if (combined < 0) {
      with = w - combined;
      property = 0;
      portfolio = 0;
    }
  }

  void expenditure(YearIndex y) {
    Wb(m_, ProjRow::WbTotalExpenditure, y) = Wb(m_, ProjRow::WbExpensesInCash, y) +
                                             Wb(m_, ProjRow::WbTaxPayments, y) + m_.proj(ProjRow::LivingExpenses, y) +
                                             Wb(m_, ProjRow::WbLoanPayments, y);
  }

  bool year(YearIndex y, YearIndex lastYear, bool testOnly = false, Percent lvrLimit = 0, Percent ratioLimit = 0) {
    auto inc = [&](IncomeRow r, Person p) { return m_.income(r, p)[y]; };
    const Person I = Person::Investor, P = Person::Partner;
    const double bought = std::max(0.0, m_.proj(ProjRow::WbPropertiesBought, y));
    held_ += bought;
    Wb(m_, ProjRow::WbPropertiesHeld, y) = held_ + m_.proj(ProjRow::PortfolioPropertiesHeld, y);

    // The purchases of the year and what they borrow.
    const Money newA = bought * loanAOfOne_ * index_;
    const Money newB = bought * loanBOfOne_ * index_;
    loanA_ += newA;
    loanB_ += newB;
    Wb(m_, ProjRow::WbTotalLoans, y) = Wb(m_, ProjRow::WbTotalLoansAtEnd, y - 1) + newA + newB;
    Wb(m_, ProjRow::WbTotalValue, y) = held_ * m_.inv(InvRow::PropertyValue, y - 1) +
                                       m_.proj(ProjRow::PortfolioValue, y - 1) + m_.proj(ProjRow::HomeValue, y - 1);
    const Money value = Wb(m_, ProjRow::WbTotalValue, y);
    Wb(m_, ProjRow::WbTotalLvr, y) = value > kSmall ? Wb(m_, ProjRow::WbTotalLoans, y) * 100.0 / value : NoValue;
    if (testOnly && !LvrWithin(m_, y, lvrLimit)) return false;

    if (!useDeposits_) {
      if (y == 1) {
        Money outlay = bought * m_.inv(InvRow::NonCashDeductions, 0) + m_.proj(ProjRow::PortfolioCash, 0);
        if (bought > 1) outlay += (bought - 1) * m_.scalar(ScalarSlot::EquityInvested);
        Wb(m_, ProjRow::WbCashOutlays, 1) = outlay;
        Wb(m_, ProjRow::WbYear1CashOutlay, 1) = outlay;
      } else {
        Wb(m_, ProjRow::WbCashOutlays, y) = bought * m_.inv(InvRow::Investments, 0) * index_;
      }
    }
    Wb(m_, ProjRow::WbPurchaseCosts, y) =
        (m_.inv(InvRow::LoanCosts, 0) + m_.inv(InvRow::PurchaseCosts, 0)) * bought * index_;

    // Incomes: the household's net income and the rents of every property held, at
    // the template's rent of the same year.
    Wb(m_, ProjRow::WbOtherNetIncome, y) = inc(IncomeRow::OtherIncome, I) + inc(IncomeRow::Salary, I) -
                                           inc(IncomeRow::WorkExpenses, I) - inc(IncomeRow::OtherDeductions, I) +
                                           inc(IncomeRow::Salary, P) + inc(IncomeRow::OtherIncome, P) -
                                           inc(IncomeRow::WorkExpenses, P) - inc(IncomeRow::OtherDeductions, P) +
                                           inc(IncomeRow::NonTaxableIncome, P) + inc(IncomeRow::NonTaxableIncome, I);
    const Money rent = held_ * m_.inv(InvRow::GrossRent, y);
    rents_ = {share_ * rent + inc(IncomeRow::RentalIncome, I), (1.0 - share_) * rent + inc(IncomeRow::RentalIncome, P)};
    Wb(m_, ProjRow::WbRentalIncome, y) = rents_.sum();
    Wb(m_, ProjRow::WbTotalIncome, y) = Wb(m_, ProjRow::WbRentalIncome, y) + Wb(m_, ProjRow::WbOtherNetIncome, y);

    const Money portfolioExpenses =
        inc(IncomeRow::PortfolioRentalExpenses, I) + inc(IncomeRow::PortfolioRentalExpenses, P);
    Wb(m_, ProjRow::WbRentalExpenses, y) = held_ * m_.inv(InvRow::RentalExpenses, y) + portfolioExpenses;
    Wb(m_, ProjRow::WbExpensesInCash, y) =
        creditLine_ ? Wb(m_, ProjRow::WbRentalExpenses, y)
                    : held_ * m_.proj(ProjRow::ExpensesPaidInCash, y) + portfolioExpenses -
                          m_.proj(ProjRow::PortfolioCapitalisedExpenses, y);

    // The loans of the purchases, and with the credit line's interest-only loans the
    // interest of the year on what each loan owes at its start.
    if (bought > 0) addBatch(y, bought * index_, lastYear);
    if (interestOnly_) {
      const Money interest =
          loanB_ * m_.inv(InvRow::LoanBRate, y) / 100.0 + loanA_ * m_.inv(InvRow::LoanARate, y) / 100.0;
      Wb(m_, ProjRow::WbNewLoanInterest, y) = interest;
      Wb(m_, ProjRow::WbNewLoanPayments, y) = interest;
      Wb(m_, ProjRow::WbInvestmentLoanPayments, y) = interest;
      m_.proj(ProjRow::RegularRepayments, y) = home_ * m_.proj(ProjRow::HomeLoanRate, y) / 100.0;
    }
    Wb(m_, ProjRow::WbAllInterest, y) = inc(IncomeRow::PortfolioInterest, I) + inc(IncomeRow::PortfolioInterest, P) +
                                        Wb(m_, ProjRow::WbNewLoanInterest, y);
    // The lender's ratio: the year's loan payments are all in.
    Wb(m_, ProjRow::WbQualifiedIncome, y) =
        m_.homeLoan(HomeLoanSlot::LenderPartnerSalaryPct) / 100.0 * inc(IncomeRow::Salary, P) +
        m_.homeLoan(HomeLoanSlot::LenderInvestorSalaryPct) / 100.0 * inc(IncomeRow::Salary, I) +
        (inc(IncomeRow::OtherIncome, P) + inc(IncomeRow::OtherIncome, I)) *
            m_.homeLoan(HomeLoanSlot::LenderOtherIncomePct) / 100.0 +
        m_.homeLoan(HomeLoanSlot::LenderRentPct) / 100.0 * Wb(m_, ProjRow::WbRentalIncome, y);
    Wb(m_, ProjRow::WbDeemedLoanPayments, y) =
        (Wb(m_, ProjRow::WbInvestmentLoanPayments, y) + m_.proj(ProjRow::RegularRepayments, y)) *
        m_.homeLoan(HomeLoanSlot::LenderPaymentLoadingPct) / 100.0;
    const Money qualified = Wb(m_, ProjRow::WbQualifiedIncome, y);
    Wb(m_, ProjRow::WbLenderRatio, y) =
        qualified > kSmall ? Wb(m_, ProjRow::WbDeemedLoanPayments, y) * 100.0 / qualified : NoValue;

    if (testOnly && !RatioWithin(m_, y, ratioLimit)) return false;

    taxes(y, Wb(m_, ProjRow::WbNewLoanInterest, y));

    // The home loan's payments of the year: its repayments, or under the credit line
    // its scheduled payments (repayments less redraws, or the interest of the
    // interest-only loan), none once it is repaid.
    Money homePayments = m_.proj(ProjRow::HomeLoanRepayments, y);
    if (creditLine_) {
      homePayments = home_ <= kClosed ? 0.0
                     : interestOnly_  ? m_.proj(ProjRow::RegularRepayments, y)
                                      : m_.proj(ProjRow::HomeLoanRepayments, y) - m_.proj(ProjRow::HomeLoanRedraws, y);
    }
    Wb(m_, ProjRow::WbHomeLoanPayments, y) = homePayments;
    Wb(m_, ProjRow::WbPortfolioLoanPayments, y) =
        interestOnly_ ? portfolioLoans(y - 1) * portfolioRate_ / 100.0 : m_.proj(ProjRow::PortfolioLoanPayments, y);
    Wb(m_, ProjRow::WbLoanPayments, y) = Wb(m_, ProjRow::WbInvestmentLoanPayments, y) + homePayments +
                                         m_.proj(ProjRow::PortfolioLoanPayments, y);
    expenditure(y);
    Wb(m_, ProjRow::WbCashSavings, y) = carried_ - Wb(m_, ProjRow::WbCashOutlays, y) +
                                        Wb(m_, ProjRow::WbTotalIncome, y) - Wb(m_, ProjRow::WbTotalExpenditure, y);
    if (interestOnly_) {
      // The year's improvements are borrowed on loan A, or on loan B when only it owes.
      const Money improvements = held_ * m_.inv(InvRow::HoldingCosts, y);
      (loanA_ <= kSmall && loanB_ > kSmall ? loanB_ : loanA_) += improvements;
    }

    if (testOnly) return true;

    Money cash = Wb(m_, ProjRow::WbCashSavings, y);
    if (creditLine_) cash = creditLineMonths(y, newA, newB);

    // The end of the year.
    const Money home = creditLine_ ? home_ : m_.proj(ProjRow::HomeLoanBalance, y);
    Money newLoans = loanA_ + loanB_;
    if (!interestOnly_) {
      newLoans = std::max(0.0, Wb(m_, ProjRow::WbNewLoanABalance, y) - repaidA_) +
                 std::max(0.0, Wb(m_, ProjRow::WbNewLoanBBalance, y) - repaidB_);
    }
    Wb(m_, ProjRow::WbTotalLoansAtEnd, y) = home + newLoans + portfolioLoans(y);
    Wb(m_, ProjRow::WbTotalValueAtEnd, y) = held_ * m_.inv(InvRow::PropertyValue, y) +
                                            m_.proj(ProjRow::HomeValue, y) + m_.proj(ProjRow::PortfolioValue, y);
    Wb(m_, ProjRow::WbNetWorth, y) =
        Wb(m_, ProjRow::WbTotalValueAtEnd, y) - Wb(m_, ProjRow::WbTotalLoansAtEnd, y) + cash;
    Wb(m_, ProjRow::WbInvestmentEquity, y) = Wb(m_, ProjRow::WbTotalValueAtEnd, y) - m_.proj(ProjRow::HomeValue, y) -
                                             (Wb(m_, ProjRow::WbTotalLoansAtEnd, y) - home);
    Wb(m_, ProjRow::WbAfterTaxCashFlow, y) =
        Wb(m_, ProjRow::WbRentalIncome, y) - Wb(m_, ProjRow::WbExpensesInCash, y) -
        (Wb(m_, ProjRow::WbInvestmentLoanPayments, y) + m_.proj(ProjRow::PortfolioLoanPayments, y)) -
        (y > 1 ? Wb(m_, ProjRow::WbCashOutlays, y) : 0.0) + Wb(m_, ProjRow::WbTaxCredits, y);
    carried_ = cash;
    index_ *= 1.0 + m_.inv(InvRow::CapitalGrowth, y) / 100.0;
    return true;
  }

  // What the existing portfolio owes at the end of year y, less what the credit line
  // has repaid of it.
  Money portfolioLoans(YearIndex y) const {
    return std::max(0.0, m_.proj(ProjRow::PortfolioLoans, y) - repaidPortfolio_);
  }

  // The credit line's twelve months of year y: the year's cash and the home loan's
  // scheduled payment repay the home loan, then loan B, loan A and the existing
  // portfolio's loans; what is left is the cash carried. The interest charged on the
  // new loans then replaces the estimate in the taxes. Returns the cash left.
  Money creditLineMonths(YearIndex y, Money newA, Money newB) {
    const Percent homeRate = m_.proj(ProjRow::HomeLoanRate, y);
    const Percent rateA = m_.inv(InvRow::LoanARate, y);
    const Percent rateB = m_.inv(InvRow::LoanBRate, y);
    const Money monthlyCash = Wb(m_, ProjRow::WbCashSavings, y) / kMonthsPerYear;
    const Money homePayment = Wb(m_, ProjRow::WbHomeLoanPayments, y) / kMonthsPerYear;

    // What each loan owes at the start of the year.
    Money a = interestOnly_ ? loanA_ : std::max(0.0, Wb(m_, ProjRow::WbNewLoanABalance, y - 1) + newA - repaidA_);
    Money b = interestOnly_ ? loanB_ : std::max(0.0, Wb(m_, ProjRow::WbNewLoanBBalance, y - 1) + newB - repaidB_);
    Money p = portfolioLoans(y - 1);
    Money left = 0;
    Money interestAB = 0;       // charged on the new loans in the months (interest only)
    Money interestSaved = 0;    // the batch interest the extra repayments saved
    for (int month = 0; month < kMonthsPerYear; ++month) {
      Money r = monthlyCash + homePayment;
      if (home_ > kClosed) {
        r -= home_ * homeRate / 1200.0;
        if (r > 0 && home_ <= r + kClosed) {
          const double f = home_ / r;
          m_.scalar(ScalarSlot::WbHomeRepaidYears) = (month + f) / kMonthsPerYear + y - 1;
          r -= home_;
          home_ = 0;
        } else if (r > 0) {
          home_ -= r;
          r = 0;
        }
        // A month whose cash does not cover the home loan's interest leaves the
        // shortfall in the cash of the year.
      }
      auto repay = [&r](Money& balance) {
        if (r > 0 && balance > kClosed) {
          const Money paid = std::min(r, balance);
          balance -= paid;
          r -= paid;
          if (balance <= kClosed) balance = 0;
          return paid;
        }
        return 0.0;
      };
      interestAB += (a * rateA + b * rateB) / 1200.0;
      const Money paidB = repay(b);
      const Money paidA = repay(a);
      const Money paidP = repay(p);
      repaidB_ += paidB;
      repaidA_ += paidA;
      repaidPortfolio_ += paidP;
      interestSaved += (repaidA_ * rateA + repaidB_ * rateB) / 1200.0;
      left += r;
      if (a > kClosed || b > kClosed || p > kClosed) lastOwing_ = static_cast<double>(month + 1) / kMonthsPerYear + y - 1;
    }
    if (interestOnly_) {
      loanA_ = a;
      loanB_ = b;
    }
    Wb(m_, ProjRow::WbCreditLineCash, y) = left;

    // The interest the months charged replaces the estimate; the taxes follow.
    const Money charged =
        interestOnly_ ? interestAB : std::max(0.0, Wb(m_, ProjRow::WbNewLoanInterest, y) - interestSaved);
    taxes(y, charged);
    expenditure(y);
    return left;
  }

  // The times of the credit line's repayments: a home loan never repaid within the
  // forty years, or investment loans still owing at the end, have no time.
  void finishRepaidTimes(YearIndex lastYear) {
    const bool repaid = lastYear == kLastYear && lastOwing_ < kLastYear;
    m_.scalar(ScalarSlot::WbLastLoanRepaidYears) = repaid ? lastOwing_ : NoValue;
  }

  // The portfolio's rate of return over the years on show: the cash put in at the
  // start, the after-tax cash flows of the years, and the investment equity at the end.
  void portfolioReturn() {
    const YearIndex n = std::max(1, m_.columnYear(5));
    // The cash put in at the start: the outlays of the properties bought then (with
    // the deposits used as cash, what went on the home loan instead), or the equity
    // invested when none is bought then; and the existing portfolio's equity.
    Money atStart = m_.scalar(ScalarSlot::EquityInvested);
    if (m_.proj(ProjRow::WbPropertiesBought, 1) > 0)
      atStart = Wb(m_, ProjRow::WbCashOutlays, 1) + (useDeposits_ ? Wb(m_, ProjRow::WbCashOutlays, 0) : 0.0);
    const Money invested = atStart + m_.scalar(ScalarSlot::PortfolioEquity);
    Wb(m_, ProjRow::WbAfterTaxCashFlow, 0) = 0.0 - invested;
    const MonthlyFlowSeries series = MonthlyFlows(-invested, m_.proj(ProjRow::WbAfterTaxCashFlow),
                                                  Wb(m_, ProjRow::WbInvestmentEquity, n), n);
    Wb(m_, ProjRow::WbInvestmentEquity, 0) = RateOfReturnOfFlows(series.view());
  }

  ProjectionRun& run_;
  AnalysisModel& m_;
  const bool creditLine_;
  const bool useDeposits_;
  const bool interestOnly_;
  const double share_;
  Money loanAOfOne_ = 0, loanBOfOne_ = 0;  // loan amounts of one property bought at the start
  Money loanA_ = 0, loanB_ = 0;            // amounts borrowed for the properties bought so far
  Money repaidA_ = 0, repaidB_ = 0, repaidPortfolio_ = 0;  // repaid by the credit line
  Money home_ = 0;
  Money carried_ = 0;
  double index_ = 1.0;
  double held_ = 0;  // properties bought so far
  Persons rents_;
  Percent portfolioRate_ = 0;
  double lastOwing_ = 0;
  // The quarantined results carried by person (investor, partner) and year; kept here
  // rather than in the single property's rows of the same meaning, which it owns.
  std::array<YearSeries, 2> accumProperty_{};
  std::array<YearSeries, 2> accumPortfolio_{};
  std::array<Batch, kLastYear> batches_{};  // the purchases so far, in order
  int batchCount_ = 0;
  TaxMemo* memo_ = nullptr;  // none in a whole build
};

}  // namespace

// The search keeps a build stopped before the year searched, and what that year's
// column held then in every row a year writes (the Wealth Builder's own rows, the
// count bought and the credit line's home-loan interest) and the credit line's
// repaid time, which a year may set: a trial marks the build, runs the year and
// puts them back.
constexpr auto kYearRows = [] {
  std::array<int, kOwnRows.size() + 2> rows{};
  std::copy(kOwnRows.begin(), kOwnRows.end(), rows.begin());
  rows[kOwnRows.size()] = static_cast<int>(ProjRow::WbPropertiesBought);
  rows[kOwnRows.size() + 1] = static_cast<int>(ProjRow::RegularRepayments);
  return rows;
}();

struct WealthYearSearch::State {
  State(AnalysisModel& model, const Context& context)
      : run{model, context, Interactive::No}, build(run) {
    build.useTaxMemo(&taxes);
  }
  ProjectionRun run;
  TaxMemo taxes;
  WealthBuild build;
  YearIndex year = 1;
  std::array<double, kYearRows.size()> column{};
  std::array<double*, kYearRows.size()> cells{};  // the year's cells of those rows
  double homeRepaidYears = 0;

  AnalysisModel& model() { return run.model; }
  void save() {
    for (size_t k = 0; k < column.size(); ++k) {
      cells[k] = &model().projectionTable[static_cast<size_t>(kYearRows[k])][static_cast<size_t>(year)];
      column[k] = *cells[k];
    }
    homeRepaidYears = model().scalar(ScalarSlot::WbHomeRepaidYears);
  }
  void restore() {
    for (size_t k = 0; k < column.size(); ++k) *cells[k] = column[k];
    model().scalar(ScalarSlot::WbHomeRepaidYears) = homeRepaidYears;
  }
};

WealthYearSearch::WealthYearSearch(AnalysisModel& model, const Context& context)
    : state_(std::make_unique<State>(model, context)) {
  state_->build.begin();
  state_->save();
}

WealthYearSearch::~WealthYearSearch() = default;

YearIndex WealthYearSearch::year() const { return state_->year; }

bool WealthYearSearch::tryCount(double count, Percent lvrLimit, Percent ratioLimit, Money minimumCash) {
  State& s = *state_;
  if (s.year > kLastYear) return false;
  s.model().proj(ProjRow::WbPropertiesBought, s.year) = count;
  const WealthBuild::Mark before = s.build.mark(s.year);
  const bool passes = s.build.runYearTest(s.year, lvrLimit, ratioLimit) &&
                      WealthYearPasses(s.model(), s.year, lvrLimit, ratioLimit, minimumCash);
  s.build.rewind(before, s.year);
  s.restore();
  return passes;
}

void WealthYearSearch::fix(double count) {
  State& s = *state_;
  if (s.year > kLastYear) return;
  s.model().proj(ProjRow::WbPropertiesBought, s.year) = count;
  s.build.runYear(s.year);
  ++s.year;
  if (s.year > kLastYear) return;
  s.build.extendBatchesTo(s.year);
  s.save();
}

void WealthYearSearch::finishWith(double count, double stored) {
  State& s = *state_;
  if (s.year != kLastYear) return;
  s.model().proj(ProjRow::WbPropertiesBought, s.year) = count;
  s.build.runYear(s.year);
  s.build.finish();
  s.model().proj(ProjRow::WbPropertiesBought, s.year) = stored;
  ++s.year;
}

bool WealthYearPasses(const AnalysisModel& m, YearIndex year, Percent lvrLimit, Percent ratioLimit,
                      Money minimumCash) {
  if (year < 1 || year > kLastYear) return false;
  return LvrWithin(m, year, lvrLimit) && RatioWithin(m, year, ratioLimit) &&
         m.proj(ProjRow::WbCashSavings, year) >= minimumCash;
}

bool BuildWealth(ProjectionRun& run, YearIndex checkYear, Percent lvrLimit, Percent ratioLimit, Money minimumCash,
                 WealthYears years) {
  const YearIndex check = std::clamp(checkYear, 1, kLastYear);
  WealthBuild(run).build(years == WealthYears::All ? kLastYear : check);
  return WealthYearPasses(run.model, check, lvrLimit, ratioLimit, minimumCash);
}

bool BuildWealth(AnalysisModel& model, const Context& context, YearIndex checkYear, Percent lvrLimit,
                 Percent ratioLimit, Money minimumCash, WealthYears years) {
  ProjectionRun run{model, context, Interactive::No};
  return BuildWealth(run, checkYear, lvrLimit, ratioLimit, minimumCash, years);
}

namespace steps {

void WealthBuilderProjection(ProjectionRun& run) {
  // The recalculation builds with the default limits and has no use for the test.
  (void)BuildWealth(run, 1, 80, 100, 0);
}

}  // namespace steps

}  // namespace vrx
