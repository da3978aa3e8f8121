// The grid-dialog framework without a window: model places, the cells a description
// makes, option groups, the tick threshold, the building step's checks and the
// registry of variable numbers with a walk over every built dialog.

#include "input/dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>

#include "document/document.h"
#include "input/dialog_routines.h"
#include "input/number_format.h"

namespace vrx {
namespace {

// Table cases are named by their `name` in test listings.
struct CaseName {
  // Google Test calls this once for each table row and lists the case under its name field, so the
  // names in each table must be unique and use only letters, digits and underscores.
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& param) const {
    return param.param.name;
  }
};

// Every test builds its document this way, with the country's default settings and a fixed start
// date, so each analysis starts from the same state; Australia unless a country is given.
std::unique_ptr<CVRXDoc> NewDoc(MessageSink& sink, Country country = Country::Australia) {
  auto doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(country), sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  return doc;
}

// ---------------------------------------------------------------------------
// Places

struct PlaceCase {
  const char* name;
  ModelPlace place;
  // The result PlaceExists must give for the place.
  bool exists;
};

// The bounds are the sizes of the model's tables: 300 scalars, 150 options, 25
// investment rows and 199 projection rows of years 0..40, 200 home-loan slots, nine
// chattel items, sixteen loan period values, six display columns, one horizon,
// fifteen texts and 150 names.
const PlaceCase kPlaceCases[] = {
    {"NoneIsAWorkingValue", {PlaceKind::None, 0, 0}, true},
    {"ScalarFirst", {PlaceKind::Scalar, 0, 0}, true},
    {"ScalarLast", {PlaceKind::Scalar, 299, 0}, true},
    {"ScalarPastEnd", {PlaceKind::Scalar, 300, 0}, false},
    {"ScalarNegative", {PlaceKind::Scalar, -1, 0}, false},
    {"ScalarWithYear", {PlaceKind::Scalar, 5, 1}, false},
    {"OptionLast", {PlaceKind::Option, 149, 0}, true},
    {"OptionPastEnd", {PlaceKind::Option, 150, 0}, false},
    {"InvestmentLastRowLastYear", {PlaceKind::Investment, 24, 40}, true},
    {"InvestmentRowPastEnd", {PlaceKind::Investment, 25, 0}, false},
    {"InvestmentYearPastEnd", {PlaceKind::Investment, 3, 41}, false},
    {"InvestmentYearNegative", {PlaceKind::Investment, 3, -1}, false},
    {"ProjectionLast", {PlaceKind::Projection, 198, 40}, true},
    {"ProjectionPastEnd", {PlaceKind::Projection, 199, 0}, false},
    {"HomeLoanLast", {PlaceKind::HomeLoan, 199, 0}, true},
    {"HomeLoanPastEnd", {PlaceKind::HomeLoan, 200, 0}, false},
    {"ChattelValueLast", {PlaceKind::ChattelValue, 8, 0}, true},
    {"ChattelValuePastEnd", {PlaceKind::ChattelValue, 9, 0}, false},
    {"ChattelRateLast", {PlaceKind::ChattelRate, 8, 0}, true},
    {"ChattelRatePastEnd", {PlaceKind::ChattelRate, 9, 0}, false},
    {"LoanPeriodLast", {PlaceKind::LoanPeriod, 15, 0}, true},
    {"LoanPeriodPastEnd", {PlaceKind::LoanPeriod, 16, 0}, false},
    {"LoanCostByAmountLast", {PlaceKind::LoanCostByAmount, 8, 0}, true},
    {"LoanCostByAmountPastEnd", {PlaceKind::LoanCostByAmount, 9, 0}, false},
    {"ColumnYearLast", {PlaceKind::ColumnYear, 5, 0}, true},
    {"ColumnYearPastEnd", {PlaceKind::ColumnYear, 6, 0}, false},
    {"Horizon", {PlaceKind::Horizon, 0, 0}, true},
    {"HorizonSecond", {PlaceKind::Horizon, 1, 0}, false},
    {"TextLast", {PlaceKind::Text, 14, 0}, true},
    {"TextPastEnd", {PlaceKind::Text, 15, 0}, false},
    {"NameLast", {PlaceKind::Name, 149, 0}, true},
    {"NamePastEnd", {PlaceKind::Name, 150, 0}, false},
};

class PlaceExistsTest : public testing::TestWithParam<PlaceCase> {};

// Each case checks the existence test and, for a missing place, that every read and write of it is
// refused.
TEST_P(PlaceExistsTest, FollowsTheTableSizes) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(PlaceExists(c.place), c.exists);
  // A place that does not exist is neither read nor written.
  if (!c.exists) {
    auto model = std::make_unique<AnalysisModel>();
    // A missing place reads as 0.0, and both writes return false, which means nothing was stored.
    EXPECT_EQ(ReadPlace(*model, c.place), 0.0);
    EXPECT_FALSE(WritePlace(*model, c.place, 5.0));
    EXPECT_FALSE(WriteTextPlace(*model, c.place, "x"));
  }
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceExistsTest, testing::ValuesIn(kPlaceCases),
                         CaseName{});

// WritePlace returns whether the stored figure changed, and it treats figures within 0.00001 of
// the stored one as equal. 1200.000005 differs by 0.000005, so it returns false and 1200 stays.
// 1200.00002 differs by 0.00002, so it is stored exactly as given.
TEST(WritePlace, FiguresWithinTheToleranceAreTheSame) {
  auto model = std::make_unique<AnalysisModel>();
  const ModelPlace rates = ModelPlace::Of(ScalarSlot::RatesExpense);
  model->scalar(ScalarSlot::RatesExpense) = 1200;
  // 0.000005 is within the write tolerance of 0.00001; 0.00002 is beyond it.
  EXPECT_FALSE(WritePlace(*model, rates, 1200.000005));
  EXPECT_EQ(model->scalar(ScalarSlot::RatesExpense), 1200);
  EXPECT_TRUE(WritePlace(*model, rates, 1200.00002));
  EXPECT_EQ(model->scalar(ScalarSlot::RatesExpense), 1200.00002);
  EXPECT_EQ(ReadPlace(*model, rates), 1200.00002);

  // The second argument picks the year column; 40 is the last year an investment row holds.
  const ModelPlace rent = ModelPlace::Of(InvRow::GrossRent, 40);
  EXPECT_TRUE(WritePlace(*model, rent, 26000));
  EXPECT_EQ(model->inv(InvRow::GrossRent, 40), 26000);
}

// stored is the 16-bit value put in the model before the write, written is the figure passed to
// WritePlace, changed is the expected result, and after is the expected read-back.
struct WholeCase {
  const char* name;
  int16_t stored;
  double written;
  bool changed;
  int16_t after;
};

// Whole-number places compare and store the figure rounded half up; the 16-bit
// storage holds at most 32767.
const WholeCase kWholeCases[] = {
    {"SameWhenRounded", 1, 1.4, false, 1},
    {"RoundsUpToTheNext", 1, 1.6, true, 2},
    {"HalfGoesUp", 2, 2.5, true, 3},
    {"ZeroFromASmallFigure", 1, 0.3, true, 0},
    {"HeldAtTheEndOfTheStorage", 0, 1e9, true, 32767},
};

class WholeNumberPlaceTest : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumberPlaceTest, WritesTheRoundedFigure) {
  const WholeCase& c = GetParam();
  auto model = std::make_unique<AnalysisModel>();
  const ModelPlace places[] = {ModelPlace::Of(OptionSlot::RentPerYear),
                               ModelPlace::Period(InvestmentLoan::B, LoanPeriod::PrincipalTo),
                               {PlaceKind::LoanCostByAmount, 3, 0},
                               {PlaceKind::ColumnYear, 2, 0},
                               {PlaceKind::Horizon, 0, 0}};
  // Every store is reset to c.stored before each write, so the write made in one pass cannot
  // change what the next pass compares against.
  for (const ModelPlace& place : places) {
    ASSERT_TRUE(IsWholeNumberPlace(place));
    model->option(OptionSlot::RentPerYear) = c.stored;
    model->loanPeriods[LoanPeriodIndex(InvestmentLoan::B, LoanPeriod::PrincipalTo)] = c.stored;
    model->loanCostByAmount[3] = c.stored;
    model->columnYears[2] = c.stored;
    model->horizonYear = c.stored;
    // The kind is printed as a number so a failure shows which of the five places went wrong.
    EXPECT_EQ(WritePlace(*model, place, c.written), c.changed) << static_cast<int>(place.kind);
    EXPECT_EQ(ReadPlace(*model, place), c.after) << static_cast<int>(place.kind);
  }
}

INSTANTIATE_TEST_SUITE_P(Places, WholeNumberPlaceTest, testing::ValuesIn(kWholeCases),
                         CaseName{});

// A second write of the same text returns false because nothing changed, the same rule that figure
// writes follow.
TEST(TextPlaces, ReadAndWriteTheTextOnly) {
  auto model = std::make_unique<AnalysisModel>();
  const ModelPlace consultant = ModelPlace::Of(TextSlot::Consultant);
  EXPECT_TRUE(IsTextPlace(consultant));
  EXPECT_TRUE(WriteTextPlace(*model, consultant, "A. Adviser"));
  EXPECT_FALSE(WriteTextPlace(*model, consultant, "A. Adviser"));
  EXPECT_EQ(ReadTextPlace(*model, consultant), "A. Adviser");
  // A text place has no figure, and a figure place no text.
  EXPECT_EQ(ReadPlace(*model, consultant), 0.0);
  EXPECT_FALSE(WritePlace(*model, consultant, 3.0));
  EXPECT_EQ(ReadTextPlace(*model, ModelPlace::Of(ScalarSlot::RatesExpense)), "");
  EXPECT_FALSE(WriteTextPlace(*model, ModelPlace::Of(ScalarSlot::RatesExpense), "x"));
}

// ---------------------------------------------------------------------------
// Cells, option groups and the shown values

TEST(DialogState, AddCellMakesTheCellOfItsDescription) {
  // AddCell returns indexes in the order of adding. The format code sets the flags ("0.00%" gives
  // number, two decimals and percent), and the Output role makes a cell read-only. "*" makes a
  // tick cell, and the place and group are kept in vectors that run parallel to the cells.
  DialogState state;
  // Designated initializers must follow the declaration order of the description's fields; any
  // field not named keeps its default.
  const int rate = state.AddCell({.format = "0.00%", .label = "Rate", .place = ModelPlace::Of(ScalarSlot::ManagementPct)});
  const int heading = state.AddCell({.format = "a", .role = CellRole::Output, .font = 1, .label = "Heading"});
  const int option = state.AddCell(
      {.format = "*", .label = "Per year", .hidden = true, .place = ModelPlace::Of(OptionSlot::RentPerYear), .group = 2});
  EXPECT_EQ(rate, 0);
  EXPECT_EQ(heading, 1);
  EXPECT_EQ(option, 2);
  EXPECT_EQ(state.cells[0].formatFlags, FMT_NUMBER | FMT_TWO_DECIMALS | FMT_PERCENT);
  EXPECT_FALSE(state.cells[0].readOnly);
  EXPECT_TRUE(state.cells[1].readOnly);
  EXPECT_EQ(state.cells[1].fontIndex, 1);
  EXPECT_EQ(state.cells[1].text, "Heading");
  EXPECT_TRUE(state.IsTextCell(1));
  EXPECT_TRUE(state.IsCheckCell(2));
  EXPECT_TRUE(state.cells[2].hidden);
  EXPECT_EQ(state.places[2], ModelPlace::Of(OptionSlot::RentPerYear));
  EXPECT_EQ(state.groups[2], 2);
  // A description's empty code is a text cell, like "a".
  EXPECT_TRUE(state.IsTextCell(state.AddCell({.label = "Note"})));
}

// The first kMaxDialogCells adds get consecutive indexes. The next add is refused with -1 and the
// count does not grow.
TEST(DialogState, HoldsAtMostTheCellLimit) {
  DialogState state;
  for (int i = 0; i < kMaxDialogCells; ++i) ASSERT_EQ(state.AddCell({.format = "0"}), i);
  EXPECT_EQ(state.AddCell({.format = "0"}), -1);
  EXPECT_EQ(state.cellCount(), kMaxDialogCells);
}

// A dialog of five option buttons: cells 0-2 are group 1, cells 3-4 group 2.
void OptionLayout(DialogState& state, const DialogEnv&) {
  // Cells 0 to 2 get group 1 and cells 3 and 4 get group 2, because i < 3 picks the group.
  for (int i = 0; i < 5; ++i) state.AddCell({.format = "*", .group = i < 3 ? 1 : 2});
}
// These globals record the calls of the change routine below. They outlive each test, so any test
// that reads them resets them first.
int changeCalls = 0;
int lastChanged = -1;
void CountChange(DialogState&, DialogEnv&, int index) {
  ++changeCalls;
  lastChanged = index;
}
// Variable number 901, with OptionLayout as its layout, no second routine and CountChange as its
// change routine. 901 is not among the registry's numbers, so the test calls it only through the
// Described functions.
const DialogDescription kOptionDialog{901, OptionLayout, nullptr, CountChange};

// Each placement is cell index, line, column and span. Placement {1, 2, 3, 0} gives cell 1 the
// spot {2, 3, 1}, because a span of 0 is raised to 1. The other three placements are skipped, so
// cell 0 keeps the default spot.
TEST(DialogState, PlacesOnlyItsOwnCellsAndKeepsEverySpanAtLeastOne) {
  DialogState state;
  state.AddCell({",0", CellRole::Input, 0, "A"});
  state.AddCell({",0", CellRole::Input, 0, "B"});
  EXPECT_FALSE(state.HasPlacedCells());
  // Cell 7 does not exist, and a negative line or column is no place: both ignored.
  const CellPlacement places[] = {{1, 2, 3, 0}, {7, 0, 0, 1}, {0, -1, 0, 1}, {0, 0, -2, 1}};
  state.PlaceCells(places);
  EXPECT_TRUE(state.HasPlacedCells());
  EXPECT_EQ(state.spots[0], CellSpot{});
  EXPECT_EQ(state.spots[1], (CellSpot{2, 3, 1}));
}

// Starting from {1, 0, 0, 1, 0}, ticking cell 2 clears cells 0 and 1 of group 1 and leaves cell 3
// of group 2 alone. The description's change routine is then called once, with index 2.
TEST(Changehelp, TickingAnOptionClearsTheOthersOfItsGroup) {
  RecordingMessageSink sink;
  auto doc = NewDoc(sink);
  const Context context = doc->MakeContext(Interactive::Yes);
  DialogEnv env{doc->model(), context};
  DialogState state;
  // The layout must run first, because it fills the groups that ChangeDescribed reads.
  ASSERT_TRUE(LayoutDescribed(kOptionDialog, "Options", state, env));
  state.values = {1, 0, 0, 1, 0};
  // The counter is shared with other tests, so it is zeroed just before the call being counted.
  changeCalls = 0;

  state.values[2] = 1;
  ChangeDescribed(kOptionDialog, state, env, 2);
  EXPECT_EQ((std::array<double, 5>{state.values[0], state.values[1], state.values[2], state.values[3], state.values[4]}),
            (std::array<double, 5>{0, 0, 1, 1, 0}));
  EXPECT_EQ(changeCalls, 1);
  EXPECT_EQ(lastChanged, 2);

  // Clearing a box leaves the others of its group as they are.
  state.values[3] = 0;
  ChangeDescribed(kOptionDialog, state, env, 3);
  EXPECT_EQ(state.values[2], 1);
  EXPECT_EQ(state.values[4], 0);
}

// Default AppSettings and the year 2026 are passed. 6.5 shown with "0.00%" comes out as "6.50%",
// so the figure is taken as percent units and not as a fraction.
TEST(ShowValues, ChecksTickFromTheThresholdAndFiguresAreFormatted) {
  DialogState state;
  for (int i = 0; i < 4; ++i) state.AddCell({.format = "*"});
  state.AddCell({.format = "0.00%"});
  state.AddCell({.format = "a", .label = "typed text"});
  state.AddCell({.format = ",0", .role = CellRole::Output, .hidden = true});
  // A yes/no value is ticked from 0.001 on: 0.0009 is not, 0.001 is.
  state.values[0] = 0.0009;
  state.values[1] = 0.001;
  state.values[2] = 1;
  state.values[3] = 0;
  state.values[4] = 6.5;
  state.values[5] = 99;
  state.values[6] = 1234;
  AppSettings settings;
  ShowValues(state, settings, 2026);
  EXPECT_FALSE(IsTickedCell(state.cells[0]));
  EXPECT_TRUE(IsTickedCell(state.cells[1]));
  EXPECT_TRUE(IsTickedCell(state.cells[2]));
  EXPECT_FALSE(IsTickedCell(state.cells[3]));
  EXPECT_EQ(state.cells[4].text, "6.50%");
  // A text cell keeps its label; the 99 in its value is not shown.
  EXPECT_EQ(state.cells[5].text, "typed text");
  EXPECT_EQ(state.cells[6].text, "");  // hidden: left as it is
}

// ---------------------------------------------------------------------------
// Building a dialog

void ManyInputsLayout(DialogState& state, const DialogEnv&) {
  state.AddCell({.format = "a", .role = CellRole::Output, .label = "Title"});
  for (int i = 0; i < kMaxDialogCells + 5; ++i) state.AddCell({.format = ",0"});
}
const DialogDescription kManyInputsDialog{902, ManyInputsLayout};

// Six adds are refused, but the sink holds a single message, and the layout still returns true
// with the count held at the limit.
TEST(DialogLayout, TooManyEditsAreReportedAndTheDialogStillOpens) {
  RecordingMessageSink sink;
  auto doc = NewDoc(sink);
  const Context context = doc->MakeContext(Interactive::Yes);
  const DialogEnv env{doc->model(), context};
  DialogState state;
  EXPECT_TRUE(LayoutDescribed(kManyInputsDialog, "Many", state, env));
  EXPECT_EQ(state.cellCount(), kMaxDialogCells);
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"Edit cell number exceeded"});
  // No focus was set: the first cell that is not display-only takes it.
  EXPECT_EQ(state.focus, 1);
  EXPECT_EQ(state.caption, "Many");
}

// For each number without a built dialog, DialogLayout fails with one message. Inithelp and
// DoOKhelp then fail too, each adding its own message, in call order. The guard skips any of the
// numbers that has a built dialog, since such a dialog opens normally.
TEST(DialogLayout, ANumberWithoutABuiltDialogIsNotShown) {
  RecordingMessageSink sink;
  auto doc = NewDoc(sink);
  const Context context = doc->MakeContext(Interactive::Yes);
  DialogEnv env{doc->model(), context};
  for (const int number : {1, 2, 400}) {
    // The sink is emptied for each number, so each check sees only that number's messages.
    sink.entries.clear();
    DialogState state;
    if (const VariableEntry* entry = FindVariable(number); entry && IsBuilt(*entry)) continue;
    EXPECT_FALSE(DialogLayout(number, state, env)) << number;
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"No dialog layout - notify Kestrell"}) << number;
    // Inithelp and DoOKhelp take only the state and the environment, so they find the dialog
    // through state.variable.
    state.variable = number;
    sink.entries.clear();
    EXPECT_FALSE(Inithelp(state, env));
    EXPECT_FALSE(DoOKhelp(state, env));
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"No ID in Inithelp", "No ID in DoOKhelp"}));
  }
}

// expected is the template DialogTemplate must return for the number in the country.
struct TemplateCase {
  const char* name;
  int number;
  Country country;
  int expected;
};

// Template numbers from the variable-number table: 200 + number, the Purchase
// Costs dialog of New Zealand and the USA, the USA's fixed-rate capital gains tax
// calculator, and the numbers with fixed templates of their own.
const TemplateCase kTemplateCases[] = {
    {"SetProjections", 2, Country::Australia, 202},
    {"PurchaseCostsAustralia", 4, Country::Australia, 204},
    {"PurchaseCostsNewZealand", 4, Country::NewZealand, 294},
    {"PurchaseCostsUsa", 4, Country::USA, 294},
    {"CapitalGainsAustralia", 86, Country::Australia, 286},
    {"CapitalGainsUsa", 86, Country::USA, 361},
    {"TaxBenefits", 30, Country::Australia, 230},
    {"SellingCosts", 104, Country::Australia, 306},
    {"NrasOptions", 112, Country::Australia, 343},
    {"LinkOptions", 113, Country::Australia, 336},
    {"NrasTaxIncentive", 114, Country::Australia, 344},
    {"ComparativeExpenses", 115, Country::Australia, 348},
    {"SuperFundOptions", 132, Country::Australia, 342},
    {"WealthBuilderOptions", 148, Country::Australia, 349},
    {"InterestDeductibility", 149, Country::Australia, 363},
    {"LivingExpenseBudget", 233, Country::Australia, 233},
    {"LandTaxCalculator", 324, Country::Australia, 324},
};

class DialogTemplateTest : public testing::TestWithParam<TemplateCase> {};

// For example, number 2 in Australia gives 200 + 2 = 202. Number 4 gives 204 in Australia but 294
// in New Zealand and the USA.
TEST_P(DialogTemplateTest, FollowsTheTable) {
  const TemplateCase& c = GetParam();
  EXPECT_EQ(DialogTemplate(c.number, c.country), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Registry, DialogTemplateTest, testing::ValuesIn(kTemplateCases),
                         CaseName{});

// Only number 17 changes its caption by country here. Number 16 reads the same in the USA, and an
// unregistered number gives an empty caption.
TEST(DialogCaption, FittingsAreChattelsOutsideAustralia) {
  EXPECT_EQ(DialogCaption(17, Country::Australia), "Depreciation of Fittings");
  EXPECT_EQ(DialogCaption(17, Country::NewZealand), "Depreciation of Chattels");
  EXPECT_EQ(DialogCaption(17, Country::USA), "Depreciation of Chattels");
  EXPECT_EQ(DialogCaption(16, Country::USA), "Depreciation of Building");
  EXPECT_EQ(DialogCaption(1, Country::Australia), "");
}

// ---------------------------------------------------------------------------
// The registry walk

struct Known {
  // A number and its exact caption, trailing spaces included.
  int number;
  const char* caption;
};

// Transcribed from the table of variable numbers, range by range; the trailing
// spaces of some captions are part of them.
const Known kKnownNumbers[] = {
    {2, "Set Projections"}, {3, "Property Value"}, {4, "Purchase Costs"}, {5, "Investments"},
    {6, "Loan Amount"}, {7, "Equity"}, {8, "Investment Property Growth"}, {9, "Inflation Rate"},
    {10, "Rental Income"}, {12, "Loan Interest & Type"}, {13, "Rental Expenses"}, {14, "Pre-tax Cash Flow"},
    {16, "Depreciation of Building"}, {17, "Depreciation of Fittings"}, {18, "Loan Costs"},
    {19, "Total Tax Deductions"}, {20, "Tax Credits"}, {21, "After-tax Cash Flow"},
    {22, "Internal Rate of Return"}, {23, "Pre-tax Equivalent of IRR"}, {24, "Holding Costs"},
    {30, "Tax Benefits"}, {31, "Investment Capacity"}, {32, "Current Taxable Income"},
    {39, "Borrowing Capacity Calculator"}, {40, "Loan Eligibility Calculator"},
    {41, "Capital Growth Calculator"}, {42, "Inflation Calculator"}, {43, "Income Tax Calculator"},
    {44, "Stamp Duty Calculator"}, {45, "Sales Commission Calculator"}, {46, "Loan Payments Calculator"},
    {48, "Loan Refinance Calculator"}, {49, "Retirement Goals Calculator"}, {50, "Specify Stamp Duty Scale"},
    {51, "Specify Sales Commission Scale"}, {52, "Specify Tax Scale"},
    // 53-57
    {53, "Annual Rental Income"}, {54, "Annual & Special Rental Expenses"}, {55, "Annual Investments"},
    {56, "Annual Interest Rates"}, {57, "Extra Payments"},
    // 58, 60-66
    {58, "Home Loan Refinance Costs"}, {60, "Home Loan Repayments"}, {61, "Home Value Growth"},
    {62, "Interest Rates"}, {63, "Home Loan Value Ratio"}, {64, "Total Loan Value Ratio"},
    {65, "After-Tax Cash Flow"}, {66, "Home Equity"},
    {59, "Loan Consolidation"},
    // 69, 76-84
    {69, "Investment Loan Balance "}, {76, "Investment Surplus"}, {77, "Total Annual Net Cost"},
    {78, "Home Loan Balance "}, {79, "Home Loan Balance "}, {80, "Accumulated Cash Savings"},
    {81, "Investment Cash Flow "}, {82, "Investment Equity "}, {83, "Debt Service or Income Ratio"},
    {84, "Loan Value Ratio (LVR)"},
    {73, "Tax Variation Application"}, {74, "Investor's Personal Details"},
    {86, "Capital Gains Tax Calculator (Discount Method)"},
    // 87-93, 96
    {87, "Total Value"}, {88, "Annual Living Expenses"}, {89, "Superannuation Calculator"}, {90, "Total Loans"},
    {91, "Credit Line Payments"}, {92, "Home Loan Credit Line Payments"}, {93, "Net Worth"},
    {96, "Total Annual Net Cost"},
    {98, "Joint Net Income (Non-Property)"}, {99, "Wealth Maximiser"}, {100, "Total Investment Properties"},
    {101, "Assets & Liabilities"}, {102, "Income & Expenses"}, {103, "Capital Gains Tax Settings"},
    {104, "Selling Costs"}, {105, "Logo"}, {111, "Home Loan Details"}, {112, "NRAS Options"},
    {114, "NRAS Tax Incentive"}, {115, "Comparative Rental Expenses"}, {113, "Link Options"},
    {132, "Self-Managed Super Fund Options"},
    // 137-140
    {137, "Loan Payments "}, {138, "Annual Cash Surplus"}, {139, "Annual Rental Expenses - Wealth Builder"},
    {140, "Annual Rental Income - Wealth Builder"},
    {141, "Property Price"}, {147, "Tax Payments"}, {148, "Wealth Builder Options"},
    {149, "Interest Deductibility"}, {233, "Annual Living Expense Budget"}, {324, "Land Tax Calculator"},
};

// The dialogs that have a description of their own beside their rules.
constexpr int kDescribedNumbers[] = {3,  4,  5,  6,  8,  9,  10, 12,  13,  16,  17,  18,  58,  60,  61, 62,
                                     63, 64, 65, 66, 76, 77, 78, 79,  80,  81,  82,  83,  84,  87,  90, 91,
                                     92, 93, 96, 99, 100, 104, 111, 113, 137, 138, 139, 140, 147, 148};

// Each known number must be found with a caption equal to its own, and EXPECT_STREQ compares
// contents, so a trailing space counts. Equal sizes mean the registry has no entries beyond the
// table. 1, 11 and 325 are gaps and give nullptr.
TEST(Registry, HoldsEveryNumberOfTheTableWithItsCaption) {
  for (const Known& known : kKnownNumbers) {
    const VariableEntry* entry = FindVariable(known.number);
    ASSERT_NE(entry, nullptr) << known.number;
    EXPECT_EQ(entry->number, known.number);
    EXPECT_STREQ(entry->caption, known.caption) << known.number;
  }
  EXPECT_EQ(VariableRegistry().size(), std::size(kKnownNumbers));
  EXPECT_EQ(FindVariable(1), nullptr);
  EXPECT_EQ(FindVariable(11), nullptr);
  EXPECT_EQ(FindVariable(325), nullptr);
}

// insert's second member is false when the number was already seen, which marks a duplicate.
TEST(Registry, NumbersAreUnique) {
  std::set<int> seen;
  for (const VariableEntry& entry : VariableRegistry()) EXPECT_TRUE(seen.insert(entry.number).second) << entry.number;
}

// An entry has a description exactly when its number is in kDescribedNumbers, and that description
// must carry the same variable number. FindDialog hands back the description only for built
// entries and nullptr otherwise.
TEST(Registry, TheDescribedDialogsPointToTheirDescriptions) {
  for (const VariableEntry& entry : VariableRegistry()) {
    const bool described = std::ranges::find(kDescribedNumbers, entry.number) != std::end(kDescribedNumbers);
    EXPECT_EQ(entry.dialog != nullptr, described) << entry.number;
    if (entry.dialog != nullptr) {
      EXPECT_EQ(entry.dialog->variable, entry.number);
    }
    // A dialog counts as built once its description has a layout.
    EXPECT_EQ(IsBuilt(entry), entry.dialog != nullptr && entry.dialog->layout != nullptr);
    EXPECT_EQ(FindDialog(entry.number), IsBuilt(entry) ? entry.dialog : nullptr);
  }
}

// Every built dialog opens on a new analysis of each country, and every cell it
// binds names an existing place of the model.
TEST(Registry, EveryBuiltDialogOpensWithExistingPlaces) {
  // Each country gets a new document, used for every built dialog of the registry.
  for (const Country country : {Country::Australia, Country::NewZealand, Country::USA}) {
    RecordingMessageSink sink;
    auto doc = NewDoc(sink, country);
    for (const VariableEntry& entry : VariableRegistry()) {
      if (!IsBuilt(entry)) continue;
      sink.entries.clear();
      const Context context = doc->MakeContext(Interactive::Yes);
      DialogEnv env{doc->model(), context};
      DialogState state;
      ASSERT_TRUE(DialogLayout(entry.number, state, env)) << entry.number;
      EXPECT_EQ(state.variable, entry.number);
      EXPECT_EQ(state.caption, DialogCaption(entry.number, country));
      EXPECT_GT(state.cellCount(), 0) << entry.number;
      EXPECT_EQ(state.places.size(), state.cells.size());
      EXPECT_EQ(state.groups.size(), state.cells.size());
      // A nonzero count here would mean the layout tried to add cells past the limit.
      EXPECT_EQ(state.refusedCells, 0) << entry.number;
      for (int i = 0; i < state.cellCount(); ++i) {
        // Cells without a binding have the None place, which counts as existing (see
        // NoneIsAWorkingValue), so only real bindings can fail here.
        EXPECT_TRUE(PlaceExists(state.places[static_cast<std::size_t>(i)])) << entry.number << " cell " << i;
      }
      EXPECT_TRUE(Inithelp(state, env)) << entry.number;
      // Google Test builds the streamed message only when the check fails, so front() is read only
      // when the sink has an entry.
      EXPECT_TRUE(sink.entries.empty()) << entry.number << ": " << sink.texts().front();
    }
  }
}

}  // namespace
}  // namespace vrx
