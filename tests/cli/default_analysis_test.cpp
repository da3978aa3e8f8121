// The default analyses of the three countries pinned end to end: vrx-cli makes each
// (dump --new --json, bought on 1 July 2026), and every figure below is worked by hand
// from the defaults of a new analysis and the built-in rules: the price rule, the duty
// and transfer-fee scales, the grossed-up loan, the tax scales, the monthly IRR. The
// rates of return are also solved here, by bisection, from the dump's own rows, so
// that the kept IRR is checked against a solver that shares nothing with the program's.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/model.h"

namespace vrx {
namespace {

using Json = nlohmann::json;

constexpr double kMoneyTol = 0.01;  // currency units: the hand figures are worked to the cent
constexpr double kRateTol = 1e-4;   // percentage points

// Runs vrx-cli with `arguments`; the output, or an empty text when it failed.
std::string RunCli(const std::string& arguments) {
  const std::string command = std::string("'") + VRX_CLI_PATH + "' " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  std::array<char, 4096> buffer{};
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
  return pclose(pipe) == 0 ? out : std::string();
}

/// The dump of a new analysis made on 1 July 2026 with the country and state options.
Json DumpNew(const std::string& options) {
  const std::string text = RunCli("dump --new --json --date 2026-07-01 " + options);
  return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

double Inv(const Json& dump, InvRow row, int year) {
  return dump["InvestmentTable"][static_cast<int>(row)][year].get<double>();
}
double Sale(const Json& dump, SaleRow row, int year) {
  return dump["SaleTable"][static_cast<int>(row)][year].get<double>();
}
double Scalar(const Json& dump, ScalarSlot slot) { return dump["ModelScalars"][static_cast<int>(slot)].get<double>(); }

// The monthly series the rate of return is defined on: the year-0 flow (with the
// equity already held counted as paid in), each year's flow in twelve equal months,
// and the final value one month after the last of them.
std::vector<double> MonthlySeries(double yearZeroFlow, const std::vector<double>& yearlyFlows, double finalValue) {
  std::vector<double> series{yearZeroFlow};
  for (const double flow : yearlyFlows) series.insert(series.end(), 12, flow / 12);
  series.push_back(finalValue);
  return series;
}

// The annual rate in % of the monthly rate c at which the series is worth nothing,
// found by halving the bracket [0, 10 % a month] (the series pays in first and gets
// more back, so its worth falls from positive to negative across it). NaN when the
// bracket does not hold a root.
double BisectedAnnualRate(const std::vector<double>& series) {
  auto worth = [&series](double c) {
    double sum = 0;
    double discount = 1;
    for (const double v : series) {
      sum += v * discount;
      discount /= 1 + c;
    }
    return sum;
  };
  double low = 0;
  double high = 0.1;
  if (!(worth(low) > 0 && worth(high) < 0)) return std::nan("");
  for (int step = 0; step < 200; ++step) {
    const double middle = (low + high) / 2;
    (worth(middle) > 0 ? low : high) = middle;
  }
  return (std::pow(1 + low, 12) - 1) * 100;
}

/// The IRR that the dump's own rows give: after-tax cash flows of years 0..n and the
/// equity of year n, n the horizon; with `finalValue` in place of that equity for the
/// IRR if sold.
double IrrOfDumpRows(const Json& dump, double finalValue) {
  const int horizon = dump["HorizonYear"].get<int>();
  std::vector<double> flows;
  for (int y = 1; y <= horizon; ++y) flows.push_back(Inv(dump, InvRow::AfterTaxCashFlow, y));
  const double yearZero = Inv(dump, InvRow::AfterTaxCashFlow, 0) - Scalar(dump, ScalarSlot::OutlayPaidBefore);
  return BisectedAnnualRate(MonthlySeries(yearZero, flows, finalValue));
}

// One year of a hand projection.
struct YearFigures {
  double rent;        // gross rent collected
  double expenses;    // rental expenses
  double deductions;  // interest, expenses, building, fittings, loan costs written off
  double taxCredit;   // tax saved, whole currency units
  double afterTax;    // rent - expenses - interest + tax credit
};

struct AnalysisCase {
  const char* name;
  const char* options;
  double purchaseCosts;
  double loan;
  double interest;  // each year: the loans are interest only
  double building;  // write-off of year 1
  double fittings;  // depreciation of year 1
  std::array<YearFigures, 10> years;
  double equityYear10;
  double irr;  // after-tax IRR over the ten-year horizon, % a year
};

class DefaultAnalysis : public ::testing::TestWithParam<AnalysisCase> {};

TEST_P(DefaultAnalysis, MatchesTheHandProjection) {
  const AnalysisCase& c = GetParam();
  const Json dump = DumpNew(c.options);
  ASSERT_TRUE(dump.is_object()) << "vrx-cli dump --new --json " << c.options << " gave no JSON";
  ASSERT_EQ(dump["HorizonYear"].get<int>(), 10);

  EXPECT_NEAR(Inv(dump, InvRow::PurchaseCosts, 0), c.purchaseCosts, kMoneyTol);
  EXPECT_NEAR(Inv(dump, InvRow::LoanAmount, 0), c.loan, kMoneyTol);
  EXPECT_NEAR(Inv(dump, InvRow::LoanInterest, 1), c.interest, kMoneyTol);
  EXPECT_NEAR(Inv(dump, InvRow::BuildingWriteOff, 1), c.building, kMoneyTol);
  EXPECT_NEAR(Inv(dump, InvRow::FittingsDepreciation, 1), c.fittings, kMoneyTol);

  std::vector<double> handFlows;
  for (int y = 1; y <= 10; ++y) {
    const YearFigures& hand = c.years[static_cast<std::size_t>(y - 1)];
    SCOPED_TRACE("year " + std::to_string(y));
    EXPECT_NEAR(Inv(dump, InvRow::GrossRent, y), hand.rent, kMoneyTol);
    EXPECT_NEAR(Inv(dump, InvRow::RentalExpenses, y), hand.expenses, kMoneyTol);
    EXPECT_NEAR(Inv(dump, InvRow::TotalDeductions, y), hand.deductions, kMoneyTol);
    EXPECT_EQ(Inv(dump, InvRow::TaxCredit, y), hand.taxCredit);
    EXPECT_NEAR(Inv(dump, InvRow::AfterTaxCashFlow, y), hand.afterTax, kMoneyTol);
    handFlows.push_back(hand.afterTax);
  }
  EXPECT_NEAR(Inv(dump, InvRow::Equity, 10), c.equityYear10, kMoneyTol);

  // The pinned rate is the root of the hand flows; the program keeps the same rate,
  // and it is the root of the program's own rows.
  const double kept = Inv(dump, InvRow::RateOfReturn, 0);
  EXPECT_NEAR(BisectedAnnualRate(MonthlySeries(-75000, handFlows, c.equityYear10)), c.irr, kRateTol);
  EXPECT_NEAR(kept, c.irr, kRateTol);
  EXPECT_NEAR(kept, IrrOfDumpRows(dump, Inv(dump, InvRow::Equity, 10)), kRateTol);
}

// What the three analyses share: the price 750,000 growing 5 % a year (1,221,670.97
// after ten years); 75,000 (10 % of the price) paid in cash at purchase, the rest and
// the costs borrowed interest only at 6.5 %; rent 700 a week less a 2 % vacancy,
// 36,400 x 0.98 = 35,672 in year 1; rental expenses of year 1 the management fee on
// the rent collected, one week's rent of letting fees and 0.5 %, 0.25 % and 0.2 % of
// the price for rates, insurance and maintenance (3,750 + 1,875 + 1,500 = 7,125); rent
// and expenses growing with the 3 % CPI, and so does the investor's taxable income of
// 120,000 (the partner's 50,000 is untouched: the investor owns all of it). The
// credit of a year is the investor's tax on the income without the property less
// the tax with it, each rounded to the whole unit; the after-tax flow is the rent
// less the expenses and the interest plus the credit. Equity of year 10: the value
// less the loan, which interest only leaves as it was.
INSTANTIATE_TEST_SUITE_P(
    Pins, DefaultAnalysis,
    ::testing::Values(
        // Queensland.
        //  - Purchase costs: duty on 750,000 by the Queensland scale, 1.5 % of 70,000
        //    (1,050) + 3.5 % of 465,000 (16,275) + 4.5 % of 210,000 (9,450) = 26,775;
        //    the transfer fee 238.14 + 57 bands of 10,000 above 180,000 at 44.71 =
        //    2,786.61; conveyancing 0.5 % of the price, 3,750: 33,311.61.
        //  - The loan L carries its own costs: 0.5 % establishment and 0.32 % mortgage
        //    insurance of L, and 1,976.28 of fees (solicitor 1,000, valuation 300, two
        //    mortgage registrations of 238.14, searches 200):
        //    L = (750,000 + 33,311.61 - 75,000 + 1,976.28) / (1 - 0.0082) = 716,160.41;
        //    its costs L - 708,311.61 = 7,848.80 are written off over five years,
        //    1,569.76 a year.
        //  - Interest 6.5 % of L = 46,550.43. Building: half the price, 375,000, at
        //    2.5 % = 9,375. Fittings: none (no share of the price by default).
        //  - Expenses of year 1: management 8.25 % of 35,672 = 2,942.94, letting 700,
        //    7,125: 10,767.94. Deductions 46,550.43 + 10,767.94 + 9,375 + 1,569.76 =
        //    68,263.13 (no loan costs from year 6).
        //  - Tax at 120,000: 4,288 to 45,000 + 30 % of 75,000 = 26,788, Medicare levy
        //    2 % = 2,400, no low income offset above 66,667: 29,188. With the property
        //    the income is 120,000 + 35,672 - 68,263.13 = 87,408.87: 4,288 + 30 % of
        //    42,408.87 = 17,010.66, levy 1,748.18: 18,758.84, rounded 18,759. Credit
        //    29,188 - 18,759 = 10,429; after tax 35,672 - 10,767.94 - 46,550.43 +
        //    10,429 = -11,217.37. Later years the same way with the grown figures.
        //  - Equity of year 10: 1,221,670.97 - 716,160.41 = 505,510.56.
        //  - IRR: -75,000, the flows below in twelfths, 505,510.56 in month 121,
        //    solved by bisection: 14.87795 % a year.
        AnalysisCase{"Queensland",
                     "--state Qld",
                     33311.61,
                     716160.41,
                     46550.43,
                     9375,
                     0,
                     {{{35672.00, 10767.94, 68263.13, 10429, -11217.37},
                       {36742.16, 11090.98, 68586.16, 10190, -10709.24},
                       {37844.42, 11423.71, 68918.89, 9944, -10185.71},
                       {38979.76, 11766.42, 69261.60, 9690, -9647.09},
                       {40149.15, 12119.41, 69614.60, 9433, -9087.69},
                       {41353.62, 12482.99, 68408.42, 8945, -8734.80},
                       {42594.23, 12857.48, 68782.91, 8961, -7852.68},
                       {43872.06, 13243.21, 69168.63, 8976, -6945.57},
                       {45188.22, 13640.50, 69565.93, 8992, -6010.71},
                       {46543.87, 14049.72, 69975.15, 9008, -5048.28}}},
                     505510.56,
                     14.87795},
        // New Zealand.
        //  - Purchase costs: no stamp duty; conveyancing 3,750 and the transfer fee
        //    90: 3,840.
        //  - Loan costs: 1 % establishment of L and 363 of fees (valuation 250, two
        //    registrations of 46, searches 21): L = (750,000 + 3,840 - 75,000 + 363) /
        //    0.99 = 686,063.64; its costs 7,223.64, all written off in year 1.
        //  - Interest 6.5 % of L = 44,594.14. Building: no write-off (rate 0).
        //    Chattels: 6 % of the price, 45,000, at 25 % diminishing value: 11,250,
        //    then 8,437.50, 6,328.13, ...
        //  - Expenses of year 1: management 8.4375 % of 35,672 = 3,009.83, letting
        //    700, 7,125: 10,834.83.
        //  - The New Zealand scale ring-fences property losses: every year's result
        //    is a loss (deductions above the rent), carried forward and never set
        //    against the salary, so no year has a credit and after tax equals before
        //    tax: 35,672 - 10,834.83 - 44,594.14 = -19,756.96 in year 1.
        //  - Equity of year 10: 1,221,670.97 - 686,063.64 = 535,607.33.
        //  - IRR by bisection as above: 11.61565 % a year.
        AnalysisCase{"NewZealand",
                     "--country NZ",
                     3840,
                     686063.64,
                     44594.14,
                     0,
                     11250,
                     {{{35672.00, 10834.83, 73902.60, 0, -19756.96},
                       {36742.16, 11159.87, 64191.51, 0, -19011.85},
                       {37844.42, 11494.67, 62416.93, 0, -18244.38},
                       {38979.76, 11839.51, 61179.74, 0, -17453.88},
                       {40149.15, 12194.69, 60348.40, 0, -16639.68},
                       {41353.62, 12560.53, 59824.35, 0, -15801.04},
                       {42594.23, 12937.35, 59533.74, 0, -14937.25},
                       {43872.06, 13325.47, 59421.30, 0, -14047.54},
                       {45188.22, 13725.23, 59445.64, 0, -13131.15},
                       {46543.87, 14136.99, 59575.83, 0, -12187.26}}},
                     535607.33,
                     11.61565},
        // The USA.
        //  - Purchase costs: no duty or transfer fee; escrow costs 0.5 %: 3,750.
        //  - The loan as in New Zealand: L = (750,000 + 3,750 - 75,000 + 363) / 0.99 =
        //    685,972.73, its costs 7,222.73 written off in year 1; interest 44,588.23.
        //  - Building: 70 % of the price, 525,000, over 27.5 years: 19,090.91. No
        //    chattels.
        //  - Rent is entered by the month: 3,033 x 12 = 36,396, less 2 %: 35,668.08.
        //    Expenses: property manager 10 % of 35,668.08 = 3,566.81, letting one
        //    week of 36,396 / 52 = 699.92, 7,125: 11,391.73.
        //  - Tax of a single filer at 120,000: 10 % of 9,700 = 970, 12 % of 29,775 =
        //    3,573, 22 % of 44,725 = 9,839.50, 24 % of 35,800 = 8,592: 22,974.50, FICA
        //    7.65 % of 120,000 = 9,180: 32,154.50, rounded 32,155. With the property,
        //    120,000 + 35,668.08 - 82,293.59 = 73,374.49: 970 + 3,573 + 22 % of
        //    33,899.49 = 12,000.89 and FICA 5,613.15: 17,614.03, rounded 17,614.
        //    Credit 14,541; after tax 35,668.08 - 11,391.73 - 44,588.23 + 14,541 =
        //    -5,770.88. From year 5 the salary passes the FICA wage base of 132,900.
        //  - Equity of year 10: 1,221,670.97 - 685,972.73 = 535,698.24.
        //  - IRR by bisection as above: 17.55279 % a year.
        AnalysisCase{"USA",
                     "--country US",
                     3750,
                     685972.73,
                     44588.23,
                     19090.91,
                     0,
                     {{{35668.08, 11391.73, 82293.59, 14541, -5770.88},
                       {36738.12, 11733.48, 75412.62, 12241, -7342.59},
                       {37840.27, 12085.49, 75764.62, 12003, -6830.45},
                       {38975.47, 12448.05, 76127.19, 11758, -6302.81},
                       {40144.74, 12821.49, 76500.63, 11341, -5923.98},
                       {41349.08, 13206.14, 76885.27, 10771, -5674.29},
                       {42589.55, 13602.32, 77281.46, 10185, -5416.00},
                       {43867.24, 14010.39, 77689.53, 9582, -5149.38},
                       {45183.26, 14430.70, 78109.84, 8959, -4876.67},
                       {46538.75, 14863.63, 78542.76, 8318, -4595.10}}},
                     535698.24,
                     17.55279}),
    [](const ::testing::TestParamInfo<AnalysisCase>& test) { return std::string(test.param.name); });

TEST(QueenslandDefaultAnalysis, IfSoldAndPresentValue) {
  const Json dump = DumpNew("--state Qld");
  ASSERT_TRUE(dump.is_object());
  // Sold at the end of year 10 for 1,221,670.97:
  //  - commission by the Queensland scale, 5 % of 18,000 (900) + 2.5 % of the rest
  //    (30,091.77), plus 10 % GST: 34,090.95; solicitor 0.5 %: 6,108.35; selling
  //    costs 40,199.31;
  //  - the cost base 750,000 + 33,311.61 less the building written off, 10 x 9,375:
  //    689,561.61; the gain 1,221,670.97 - 689,561.61 - 40,199.31 = 491,910.05, half
  //    of it taxed: 245,955.03 on top of the year's income of 133,141.51 (156,572.78
  //    of salary, 46,543.87 of rent less 69,975.15 of deductions). Tax on 379,096.53:
  //    51,638 to 190,000 + 45 % of 189,096.53 + 2 % levy = 144,313.37, less the
  //    33,393.28 on the income alone: 110,920.09 of capital gains tax;
  //  - equity after sale 505,510.56 - 40,199.31 - 110,920.09 = 354,391.17;
  //  - IRR if sold, the after-tax flows of the hand projection with 354,391.17 as
  //    the final value, by bisection: 10.23382 % a year.
  const double afterSale = Sale(dump, SaleRow::EquityAfterSale, 10);
  EXPECT_NEAR(Sale(dump, SaleRow::SellingCosts, 10), 40199.31, kMoneyTol);
  EXPECT_NEAR(Sale(dump, SaleRow::CapitalGainsTax, 10), 110920.09, kMoneyTol);
  EXPECT_NEAR(afterSale, 354391.17, kMoneyTol);
  EXPECT_NEAR(Sale(dump, SaleRow::IrrIfSold, 10), 10.23382, kRateTol);
  EXPECT_NEAR(Sale(dump, SaleRow::IrrIfSold, 10), IrrOfDumpRows(dump, afterSale), kRateTol);

  // Net present value in today's dollars: each year's after-tax flow deflated to
  // mid-year by the 3 % CPI, flow / (1.015 x 1.03^(k - 1)), taken off the 75,000 paid
  // in: 150,360.62 invested in today's dollars; the equity of year 10 deflated,
  // 505,510.56 / 1.03^10 = 376,147.34; NPV 376,147.34 - 150,360.62 = 225,786.72.
  EXPECT_NEAR(Scalar(dump, ScalarSlot::NetPresentValue), 225786.72, kMoneyTol);
}

}  // namespace
}  // namespace vrx
