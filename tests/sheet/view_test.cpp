// The spreadsheet view without a window: the year steps, typing into the current
// cell, committing a typed figure into the model, the key and pointer moves, the
// sheet commands and option toggles, and the dialog behind each row and cell.
// Year-step results are worked through by hand from the year-step table (shifts for
// single steps, consecutive years for five-year steps); formats, input cells and
// dialog numbers are transcribed from the sheets' layout tables and the table of
// dialogs with the rows that open them; the Queensland figures for a price of
// 800,000 are the published ones the command-line tests use.

#include "sheet/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sheet/cells.h"

namespace vrx {
namespace {

// The date given to NewDocument and Reset. Its year, 2026, is the purchase year that typed
// calendar years are measured from.
constexpr CalendarDate kToday{2026, 3, 1};
// The investment loans run as a credit line.
constexpr double kTolerance = 0.005;

// Printer for any case type with a name member, so googletest shows a failing parameter by name.
template <typename Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Names each instance after its case's name. googletest allows only letters, digits and
// underscores in these names.
struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

// Australian defaults with only the year display changed. Calendar display shows and reads year
// columns as calendar years.
AppSettings QueenslandSettings(YearDisplay display = YearDisplay::Notional) {
  AppSettings settings = DefaultSettingsFor(Country::Australia);
  settings.yearDisplay = display;
  return settings;
}

/// A new Queensland analysis bought in 2026, shown on the Investment Analysis sheet.
class ViewFixture {
 public:
  // messages is declared before doc, so it is constructed first and is alive when doc receives it.
  // The view is created only after the document has its new analysis.
  explicit ViewFixture(YearDisplay display = YearDisplay::Notional) : doc(QueenslandSettings(display), messages) {
    doc.NewDocument(kToday);
    view = std::make_unique<SheetView>(doc, messages);
    view->Reset(kToday);
  }
  AnalysisModel& model() { return doc.model(); }
  // Writes columns 1-5 and the horizon straight into the model, then refreshes the view. This
  // takes no undo step and leaves the document unmodified, which the year-step test asserts.
  void SetColumnYears(const std::array<int, 5>& years, int horizon) {
    for (int c = 1; c <= 5; ++c) model().columnYears[static_cast<std::size_t>(c)] = static_cast<int16_t>(years[c - 1]);
    model().horizonYear = static_cast<int16_t>(horizon);
    view->Refresh();
  }
  // Returns columns 1-5 only; column 0 is the purchase year and is never touched by year steps.
  std::array<int, 5> ColumnYears() {
    std::array<int, 5> years{};
    for (int c = 1; c <= 5; ++c) years[static_cast<std::size_t>(c - 1)] = model().columnYears[static_cast<std::size_t>(c)];
    return years;
  }
  // Each byte passes through unsigned char first, so bytes of 0x80 and above do not sign-extend
  // into huge code points.
  void Type(const std::string& text) {
    for (char c : text) view->OnChar(static_cast<char32_t>(static_cast<unsigned char>(c)));
  }
  // Reads the view's own cells, which change only when the view builds or refreshes them.
  const CCell& Value(int row, int column) {
    return view->cells().values[static_cast<std::size_t>(ValueCellIndex(row, column))];
  }

  RecordingMessageSink messages;
  CVRXDoc doc;
  std::unique_ptr<SheetView> view;
};

// ---------------------------------------------------------------------------
// Year steps.

struct YearStepCase {
  // Names the instance and is printed on failure.
  const char* name;
  ViewCommand command;
  // The years of columns 1-5; 0 marks a blank column.
  std::array<int, 5> before;
  int horizonBefore;
  std::array<int, 5> after;
  int horizonAfter;
};

class YearStepTest : public testing::TestWithParam<YearStepCase> {};

// Sets the columns, runs one step, and checks the new years and horizon. It also checks the undo
// count, the modified mark and that every year stays within range.
TEST_P(YearStepTest, MovesTheColumnsAndTakesAnUndoStep) {
  const YearStepCase& c = GetParam();
  ViewFixture f;
  f.SetColumnYears(c.before, c.horizonBefore);
  // Counted before the step, so exactly one new undo step can be checked.
  const int undoBefore = f.doc.undoAvailable();
  // SetColumnYears bypasses the document, so the modified mark seen afterwards comes from the step
  // itself.
  ASSERT_FALSE(f.doc.isModified());

  f.view->Execute(c.command);

  EXPECT_EQ(f.ColumnYears(), c.after);
  EXPECT_EQ(f.model().horizonYear, c.horizonAfter);
  // Every step is an undo step and marks the document, even one that moves nothing.
  EXPECT_EQ(f.doc.undoAvailable(), undoBefore + 1);
  EXPECT_TRUE(f.doc.isModified());
  // Blank columns (0) stay allowed; a shown year never exceeds 40.
  for (int year : f.ColumnYears()) {
    EXPECT_GE(year, 0);
    EXPECT_LE(year, 40);
  }
  EXPECT_GE(f.model().horizonYear, 1);
  EXPECT_LE(f.model().horizonYear, 40);
}

// Worked steps. Next year from {1,2,3,5,10} moves each column to its right neighbour's year and
// the last to 11. Next five from {33..37} would end past 40, so it gives consecutive years ending
// at 40. Previous five from {12..16} starts at 12 - 5 = 7, but from {5..9} it starts at 1. The
// horizon always ends equal to the last column.
INSTANTIATE_TEST_SUITE_P(
    Table, YearStepTest,
    testing::Values(
        // The documented cases.
        YearStepCase{"PreviousYearCloses", ViewCommand::PreviousYear, {2, 3, 4, 5, 10}, 10, {1, 2, 3, 4, 5}, 5},
        YearStepCase{"NextFiveStopsAt40", ViewCommand::NextFiveYears, {33, 34, 35, 36, 37}, 37, {36, 37, 38, 39, 40},
                     40},
        YearStepCase{"NextYearKeepsSpacing", ViewCommand::NextYear, {1, 2, 3, 5, 10}, 10, {2, 3, 5, 10, 11}, 11},
        // [1] - 5, or 1 below 7; [5] + 1, or 36 from 35 on.
        YearStepCase{"PreviousFive", ViewCommand::PreviousFiveYears, {12, 13, 14, 15, 16}, 16, {7, 8, 9, 10, 11}, 11},
        YearStepCase{"PreviousFiveFromLow", ViewCommand::PreviousFiveYears, {5, 6, 7, 8, 9}, 9, {1, 2, 3, 4, 5}, 5},
        YearStepCase{"NextFive", ViewCommand::NextFiveYears, {1, 2, 3, 5, 10}, 10, {11, 12, 13, 14, 15}, 15},
        YearStepCase{"PreviousYearFromTwo", ViewCommand::PreviousYear, {2, 5, 6, 7, 8}, 8, {1, 2, 5, 6, 7}, 7},
        // At the limits nothing moves, but the step still counts.
        YearStepCase{"PreviousYearAtOne", ViewCommand::PreviousYear, {1, 2, 3, 5, 10}, 10, {1, 2, 3, 5, 10}, 10},
        YearStepCase{"PreviousFiveAtOne", ViewCommand::PreviousFiveYears, {1, 2, 3, 4, 5}, 5, {1, 2, 3, 4, 5}, 5},
        YearStepCase{"NextYearAt40", ViewCommand::NextYear, {36, 37, 38, 39, 40}, 40, {36, 37, 38, 39, 40}, 40},
        YearStepCase{"NextFiveAt40", ViewCommand::NextFiveYears, {3, 5, 10, 20, 40}, 40, {3, 5, 10, 20, 40}, 40},
        // Blank columns: an empty right-most column stands for the horizon, and a blank
        // column never becomes the right-most one.
        YearStepCase{"PreviousYearOverBlanks", ViewCommand::PreviousYear, {3, 0, 0, 0, 10}, 10, {2, 3, 0, 0, 10}, 10},
        YearStepCase{"NextYearBlankLast", ViewCommand::NextYear, {1, 2, 3, 5, 0}, 10, {2, 3, 5, 10, 11}, 11},
        YearStepCase{"NextFiveBlankLast", ViewCommand::NextFiveYears, {1, 2, 3, 5, 0}, 10, {11, 12, 13, 14, 15}, 15},
        YearStepCase{"PreviousYearAllBlank", ViewCommand::PreviousYear, {0, 0, 0, 0, 0}, 7, {1, 0, 0, 0, 7}, 7},
        YearStepCase{"PreviousFiveBlankFirst", ViewCommand::PreviousFiveYears, {0, 4, 5, 0, 9}, 9, {1, 2, 3, 4, 5},
                     5}),
    CaseName{});

// Previous-year commands are disabled while column 1 shows year 1, and next-year commands while
// column 5 shows year 40.
TEST(YearStepEnabled, FollowsTheFirstAndLastColumns) {
  ViewFixture f;
  f.SetColumnYears({1, 2, 3, 5, 10}, 10);
  EXPECT_FALSE(f.view->IsEnabled(ViewCommand::PreviousYear));
  EXPECT_FALSE(f.view->IsEnabled(ViewCommand::PreviousFiveYears));
  EXPECT_TRUE(f.view->IsEnabled(ViewCommand::NextYear));
  EXPECT_TRUE(f.view->IsEnabled(ViewCommand::NextFiveYears));
  f.SetColumnYears({36, 37, 38, 39, 40}, 40);
  EXPECT_TRUE(f.view->IsEnabled(ViewCommand::PreviousYear));
  EXPECT_TRUE(f.view->IsEnabled(ViewCommand::PreviousFiveYears));
  EXPECT_FALSE(f.view->IsEnabled(ViewCommand::NextYear));
  EXPECT_FALSE(f.view->IsEnabled(ViewCommand::NextFiveYears));
}

// After one next-year step from {1,2,3,5,10}, column 1 shows year 2 and column 5 year 11.
TEST(YearStep, TheSheetShowsTheNewYears) {
  ViewFixture f;
  f.SetColumnYears({1, 2, 3, 5, 10}, 10);
  f.view->Execute(ViewCommand::NextYear);
  // Years are shown with "yr" appended when calendar years are not displayed.
  EXPECT_EQ(f.Value(2, 5).text, "11yr");
  EXPECT_EQ(f.Value(2, 1).text, "2yr");
}

// ---------------------------------------------------------------------------
// Typing.

TEST(Typing, FirstCharacterReplacesLaterOnesInsert) {
  // The view starts on the initial cell, row 3 of column 0, whose shown text fills the edit buffer
  // with the caret at 0.
  ViewFixture f;
  ASSERT_EQ(f.view->currentCell(), kInitialCurrentCell);
  const std::string shown = f.view->editBuffer();
  EXPECT_EQ(shown, f.Value(3, 0).text);
  EXPECT_EQ(f.view->caretPos(), 0);
  // The first character replaces the whole shown text; later ones insert at the caret and move it
  // on by one.
  f.view->OnChar(U'7');
  EXPECT_EQ(f.view->editBuffer(), "7");
  EXPECT_EQ(f.view->caretPos(), 1);
  f.view->OnChar(U'5');
  f.view->OnChar(U'0');
  f.view->OnChar(U'k');
  EXPECT_EQ(f.view->editBuffer(), "750k");
  EXPECT_EQ(f.view->caretPos(), 4);
}

// Each refused character is dropped on its own and leaves the buffer and caret as they were. The
// accepted set is digits, space, comma, point, plus, minus, dollar, % and the letters m, M, k, K.
TEST(Typing, NumberCellsTakeOnlyFigureCharacters) {
  ViewFixture f;
  f.view->OnChar(U'1');
  for (char32_t c : {U'x', U'A', U'(', U'/', U'\t', U'\r', U'\u00e9', char32_t{0x1F600}}) f.view->OnChar(c);
  EXPECT_EQ(f.view->editBuffer(), "1");
  for (char32_t c : {U' ', U',', U'.', U'+', U'-', U'$', U'm', U'M', U'k', U'K', U'%'}) f.view->OnChar(c);
  EXPECT_EQ(f.view->editBuffer(), "1 ,.+-$mMkK%");
}

// Characters past kMaxEditLength are dropped, and the caret stays at the limit.
TEST(Typing, BufferStopsAtItsLimit) {
  ViewFixture f;
  for (int i = 0; i < kMaxEditLength + 10; ++i) f.view->OnChar(U'9');
  EXPECT_EQ(f.view->editBuffer(), std::string(kMaxEditLength, '9'));
  EXPECT_EQ(f.view->caretPos(), kMaxEditLength);
}

// A typed backspace character and the Backspace key both delete before the caret.
TEST(Typing, BackspaceRemovesBeforeTheCaret) {
  ViewFixture f;
  const std::string shown = f.view->editBuffer();
  // Nothing typed yet: the caret is at 0 and Backspace has nothing before it.
  f.view->OnChar(U'\b');
  EXPECT_EQ(f.view->editBuffer(), shown);
  f.Type("805");
  f.view->OnChar(U'\b');
  EXPECT_EQ(f.view->editBuffer(), "80");
  EXPECT_EQ(f.view->caretPos(), 2);
  // After "80", two Backspaces empty the buffer and the third finds nothing to delete.
  f.view->OnKey(ViewKey::Backspace);
  f.view->OnKey(ViewKey::Backspace);
  f.view->OnKey(ViewKey::Backspace);
  EXPECT_EQ(f.view->editBuffer(), "");
  EXPECT_EQ(f.view->caretPos(), 0);
}

// A paste is checked as a whole before anything is inserted.
TEST(Typing, PasteIsTakenWholeOrNotAtAll) {
  ViewFixture f;
  const std::string shown = f.view->editBuffer();
  // "8e5" would become "85" if the refused letter were dropped.
  EXPECT_FALSE(f.view->PasteText("8e5"));
  EXPECT_EQ(f.view->editBuffer(), shown);
  EXPECT_EQ(f.view->caretPos(), 0);
  // A copied cell's line end is not part of the figure.
  EXPECT_TRUE(f.view->PasteText("800k\r\n"));
  EXPECT_EQ(f.view->editBuffer(), "800k");
  EXPECT_EQ(f.view->caretPos(), 4);
  // With "800k" already in the buffer, kMaxEditLength - 3 more characters would exceed the limit
  // by one and are refused. kMaxEditLength - 4 fill it exactly, leaving the caret at
  // kMaxEditLength.
  EXPECT_FALSE(f.view->PasteText(std::string(kMaxEditLength - 3, '1')));
  EXPECT_TRUE(f.view->PasteText(std::string(kMaxEditLength - 4, '1')));
  EXPECT_EQ(f.view->caretPos(), kMaxEditLength);
}

TEST(Typing, IgnoredWhileAReportIsShown) {
  ViewFixture f;
  const std::string shown = f.view->editBuffer();
  // Mode 0 is the sheet, as the Escape test shows; this test uses mode 3.
  f.view->setViewMode(3);
  f.view->OnChar(U'5');
  EXPECT_EQ(f.view->editBuffer(), shown);
  // Commit also refuses while the mode is not the sheet.
  EXPECT_FALSE(f.view->CommitEdit());
}

// ---------------------------------------------------------------------------
// Committing a typed figure.

TEST(Commit, PropertyValueFollowsThroughAndUndoes) {
  // Types a new price into the initial cell and commits it. Then it checks the price, the property
  // value, the derived duty and purchase costs, the shown texts, and the undo round trip.
  ViewFixture f;
  const double oldPrice = f.model().scalar(ScalarSlot::PurchasePrice);
  const std::string oldText = f.Value(3, 0).text;
  ASSERT_NE(oldPrice, 800000.0);

  // The k suffix multiplies by a thousand, so "800k" is 800,000.
  f.Type("800k");
  EXPECT_TRUE(f.view->CommitEdit());

  EXPECT_DOUBLE_EQ(f.model().scalar(ScalarSlot::PurchasePrice), 800000.0);
  EXPECT_DOUBLE_EQ(f.model().inv(InvRow::PropertyValue, 0), 800000.0);
  // Queensland duty on 800,000: 17,325 to 540,000, then 4.5 % of 260,000 = 29,025;
  // with conveyancing and the transfer fee the purchase costs are 35,785.16.
  EXPECT_NEAR(f.model().scalar(ScalarSlot::StampDuty), 29025.0, kTolerance);
  EXPECT_NEAR(f.model().inv(InvRow::PurchaseCosts, 0), 35785.16, kTolerance);
  EXPECT_EQ(f.Value(3, 0).text, "$800,000");
  // The shown figure drops the cents: 35,785.16 is shown as "$35,785".
  EXPECT_EQ(f.Value(4, 0).text, "$35,785");
  EXPECT_TRUE(f.doc.isModified());
  // One commit is one undo step, however many figures it recalculates.
  EXPECT_EQ(f.doc.undoAvailable(), 1);

  // The view is refreshed after the document's Undo and before its cells are read.
  ASSERT_TRUE(f.doc.Undo());
  f.view->Refresh();
  EXPECT_DOUBLE_EQ(f.model().scalar(ScalarSlot::PurchasePrice), oldPrice);
  EXPECT_EQ(f.Value(3, 0).text, oldText);
}

// Committing the unchanged shown text, or the same figure typed plainly, reports no commit. It is
// also not a refusal, so it leaves no undo step and no modified mark.
TEST(Commit, UnchangedFigureTakesNoUndoStep) {
  ViewFixture f;
  // The shown text, and the same figure typed without its formatting.
  EXPECT_FALSE(f.view->CommitEdit());
  // The cast drops any cents, so this relies on the default property value being whole dollars.
  f.Type(std::to_string(static_cast<long long>(f.model().inv(InvRow::PropertyValue, 0))));
  EXPECT_FALSE(f.view->CommitEdit());
  EXPECT_FALSE(f.view->lastCommitRefused());
  EXPECT_EQ(f.doc.undoAvailable(), 0);
  EXPECT_FALSE(f.doc.isModified());
}

// A refused figure leaves the typed text in the buffer and the model untouched. It also keeps the
// cursor on the cell.
TEST(Commit, RefusedFigureKeepsModelAndBuffer) {
  ViewFixture f;
  // A full copy, compared with operator== after the refused commit.
  const AnalysisModel before = f.model();
  // Below the no-value marker: no figure the cell can hold.
  f.Type("-100000m");
  EXPECT_FALSE(f.view->CommitEdit());
  EXPECT_TRUE(f.view->lastCommitRefused());
  EXPECT_EQ(f.view->editBuffer(), "-100000m");
  EXPECT_TRUE(f.model() == before);
  EXPECT_EQ(f.doc.undoAvailable(), 0);
  EXPECT_FALSE(f.doc.isModified());

  // A move does not leave the cell while its text is refused.
  EXPECT_EQ(f.view->OnKey(ViewKey::Down).kind, ViewRequest::Kind::Beep);
  EXPECT_EQ(f.view->currentCell(), kInitialCurrentCell);
  EXPECT_EQ(f.view->editBuffer(), "-100000m");
}

// With column 4 blanked, a figure typed into its cell is not committed and changes nothing.
TEST(Commit, BlankColumnTakesNoFigure) {
  ViewFixture f;
  f.SetColumnYears({1, 2, 3, 0, 10}, 10);
  const AnalysisModel before = f.model();
  f.view->SetCurrentCell(ValueCellIndex(3, 4));
  ASSERT_EQ(f.view->currentCell(), ValueCellIndex(3, 4));
  f.Type("900k");
  EXPECT_FALSE(f.view->CommitEdit());
  EXPECT_TRUE(f.model() == before);
  EXPECT_EQ(f.doc.undoAvailable(), 0);
}

struct YearEntryCase {
  const char* name;
  YearDisplay display;
  // The column 1-5 whose year cell (row 2) is typed into.
  int column;
  int blankBefore;  // a column emptied before typing, 0 for none
  const char* typed;
  int year;     // the column's year afterwards
  int horizon;  // HorizonYear afterwards
  // Whether "Projections limited (1 - 40 yrs)" must appear exactly once.
  bool limitedMessage;
};

// Parameterised over the typed-year cases below.
class YearEntryTest : public testing::TestWithParam<YearEntryCase> {};

// The same on every sheet: the typed year is converted once (by the view), and the
// year rule of the sheet refuses a right-most year outside 1..40 once.
TEST_P(YearEntryTest, ChoosesTheColumnYear) {
  // Runs every case on each of the four sheets with a fresh fixture. The Investment sheet is the
  // new document's own, so only the other three are chosen by command.
  const YearEntryCase& c = GetParam();
  for (ViewCommand sheet : {ViewCommand::SheetInvestment, ViewCommand::SheetHomeLoan, ViewCommand::SheetLinked,
                            ViewCommand::SheetWealthBuilder}) {
    SCOPED_TRACE(static_cast<int>(sheet));
    ViewFixture f(c.display);
    if (sheet != ViewCommand::SheetInvestment) f.view->Execute(sheet);
    std::array<int, 5> years = {1, 2, 3, 5, 10};
    // blankBefore counts columns from 1, so the array index is one less.
    if (c.blankBefore > 0) years[static_cast<std::size_t>(c.blankBefore - 1)] = 0;
    f.SetColumnYears(years, 10);
    const int undoBefore = f.doc.undoAvailable();
    f.view->SetCurrentCell(ValueCellIndex(2, c.column));
    ASSERT_EQ(f.view->currentCell(), ValueCellIndex(2, c.column));
    f.Type(c.typed);
    // A typed year is a commit even when refused: the undo count still grows by one below.
    EXPECT_TRUE(f.view->CommitEdit());
    EXPECT_EQ(f.model().columnYears[static_cast<std::size_t>(c.column)], c.year);
    EXPECT_EQ(f.model().horizonYear, c.horizon);
    EXPECT_EQ(f.doc.undoAvailable(), undoBefore + 1);
    // The purchase year is never overwritten by a typed column year.
    EXPECT_DOUBLE_EQ(f.model().inv(InvRow::EndOfYear, 0), 2026.0);
    const auto texts = f.messages.texts();
    // The message is counted, not just found, so a year refused twice would fail.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Projections limited (1 - 40 yrs)"), c.limitedMessage ? 1 : 0);
  }
}

// Worked entries. In calendar display "2030" gives 2030 - 2026 = 4, while "7" is already a year. A
// year past 40 blanks a middle column without a message. "4.5" rounds to 5. "2040" in column 5
// gives 14, which becomes the horizon too. A right-most 45 or 0 keeps year 10 and reports the
// limit once.
INSTANTIATE_TEST_SUITE_P(
    Table, YearEntryTest,
    testing::Values(
        // 2030 - 2026 = 4, taken off once.
        YearEntryCase{"CalendarYear", YearDisplay::Calendar, 3, 0, "2030", 4, 10, false},
        YearEntryCase{"CalendarSmallFigureIsAYear", YearDisplay::Calendar, 3, 0, "7", 7, 10, false},
        YearEntryCase{"CalendarBeyond40", YearDisplay::Calendar, 3, 0, "2080", 0, 10, false},
        YearEntryCase{"NotionalBeyond40Blanks", YearDisplay::Notional, 3, 0, "45", 0, 10, false},
        YearEntryCase{"NotionalRounded", YearDisplay::Notional, 2, 0, "4.5", 5, 10, false},
        YearEntryCase{"IntoBlankColumn", YearDisplay::Notional, 3, 3, "8", 8, 10, false},
        YearEntryCase{"CalendarIntoBlankColumn", YearDisplay::Calendar, 3, 3, "2034", 8, 10, false},
        YearEntryCase{"RightMostSetsHorizon", YearDisplay::Calendar, 5, 0, "2040", 14, 14, false},
        YearEntryCase{"RightMostRefused", YearDisplay::Notional, 5, 0, "45", 10, 10, true},
        YearEntryCase{"RightMostZeroRefused", YearDisplay::Notional, 5, 0, "0", 10, 10, true}),
    CaseName{});

// The fallback cell is column 0's year cell: 2024 there becomes the purchase year and leaves
// columns 1-5 unchanged.
TEST(Commit, PurchaseYearInColumnZero) {
  ViewFixture f;
  f.view->SetCurrentCell(kFallbackCurrentCell);
  f.Type("2024");
  EXPECT_TRUE(f.view->CommitEdit());
  EXPECT_DOUBLE_EQ(f.model().inv(InvRow::EndOfYear, 0), 2024.0);
  EXPECT_EQ(f.ColumnYears(), (std::array<int, 5>{1, 2, 3, 5, 10}));
}

// Declared here because its definition follows with the sheet-command tests.
void ExpectShown(ViewFixture& f, ShownSheet sheet);

// On the Home Loan sheet, the year cell of column 0 also sets the purchase year, and the sheet
// stays shown after the commit.
TEST(Commit, PurchaseYearInColumnZeroOfTheHomeLoanSheet) {
  ViewFixture f;
  f.view->Execute(ViewCommand::SheetHomeLoan);
  f.view->SetCurrentCell(ValueCellIndex(2, 0));
  ASSERT_EQ(f.view->currentCell(), ValueCellIndex(2, 0));
  f.Type("2024");
  EXPECT_TRUE(f.view->CommitEdit());
  EXPECT_DOUBLE_EQ(f.model().inv(InvRow::EndOfYear, 0), 2024.0);
  EXPECT_EQ(f.ColumnYears(), (std::array<int, 5>{1, 2, 3, 5, 10}));
  ExpectShown(f, ShownSheet::HomeLoan);
}

// The default home is worth 900,000 and grows by 5 % a year: 992,250 at the end of
// year 2 and 1,093,955.625 at the end of year 4. 1,000,000 typed for year 3 grows
// 1,000,000 / 992,250 - 1 = 0.781053 % in year 3 and 9.395563 % in year 4.
TEST(Commit, HomeValueOfAYearSetsTheGrowthAroundItInOneUndoStep) {
  ViewFixture f;
  f.view->Execute(ViewCommand::SheetHomeLoan);
  ASSERT_EQ(f.doc.undoAvailable(), 0);
  const AnalysisModel before = f.model();
  f.view->SetCurrentCell(ValueCellIndex(3, 3));
  ASSERT_EQ(f.view->currentCell(), ValueCellIndex(3, 3));
  f.Type("1000000");
  EXPECT_TRUE(f.view->CommitEdit());

  EXPECT_EQ(f.doc.undoAvailable(), 1);
  EXPECT_NEAR(f.model().proj(ProjRow::HomeGrowth, 3), 0.7810531620055405, 1e-9);
  EXPECT_NEAR(f.model().proj(ProjRow::HomeGrowth, 4), 9.3955625, 1e-9);
  // Year 0's growth stays at the default 5 %, so only the years around the typed one change.
  EXPECT_NEAR(f.model().proj(ProjRow::HomeGrowth, 0), 5.0, 1e-9);
  // The recalculated rows: the typed value stands, the next year is as it was, and
  // the equity follows the new value.
  EXPECT_NEAR(f.model().proj(ProjRow::HomeValue, 3), 1000000.0, kTolerance);
  EXPECT_NEAR(f.model().proj(ProjRow::HomeValue, 4), 1093955.625, kTolerance);
  EXPECT_NEAR(f.model().proj(ProjRow::HomeEquity, 3),
              1000000.0 - f.model().proj(ProjRow::HomeLoanBalance, 3), kTolerance);
  // Year 5 grows by 5 % from year 4's unchanged value.
  EXPECT_NEAR(f.model().proj(ProjRow::HomeValue, 5), 1093955.625 * 1.05, kTolerance);
  // Row 4 is the growth rate: 0.781053 % shows rounded to "0.78%".
  EXPECT_EQ(f.Value(4, 3).text, "0.78%");  // column 3 shows year 3
  ExpectShown(f, ShownSheet::HomeLoan);

  ASSERT_TRUE(f.doc.Undo());
  EXPECT_TRUE(f.model() == before);
}

// The commit succeeds with a message. The typed rate in column 0 sets the growth of every year,
// from 0 to kLastYear, to -100 instead of -150.
TEST(Commit, HomeGrowthBelowMinusHundredIsRefusedOnTheHomeLoanSheet) {
  ViewFixture f;
  f.view->Execute(ViewCommand::SheetHomeLoan);
  f.view->SetCurrentCell(ValueCellIndex(4, 0));
  ASSERT_EQ(f.view->currentCell(), ValueCellIndex(4, 0));
  f.Type("-150");
  EXPECT_TRUE(f.view->CommitEdit());
  const auto texts = f.messages.texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Rate too low//"), 1);
  for (YearIndex y = 0; y <= kLastYear; ++y) EXPECT_DOUBLE_EQ(f.model().proj(ProjRow::HomeGrowth, y), -100.0) << y;
}

// A rate typed in column 0 sets the home loan's rate input and the projected rate of every year.
TEST(Commit, HomeLoanRateOfTheHomeLoanSheetIsTheHomeLoansRate) {
  ViewFixture f;
  f.view->Execute(ViewCommand::SheetHomeLoan);
  f.view->SetCurrentCell(ValueCellIndex(17, 0));
  ASSERT_EQ(f.view->currentCell(), ValueCellIndex(17, 0));
  f.Type("7.25%");
  EXPECT_TRUE(f.view->CommitEdit());
  EXPECT_DOUBLE_EQ(f.model().homeLoan(HomeLoanSlot::HomeLoanRate), 7.25);
  for (YearIndex y = 0; y <= kLastYear; ++y) EXPECT_DOUBLE_EQ(f.model().proj(ProjRow::HomeLoanRate, y), 7.25) << y;
}

// Row 6, column 0 is not an input, so SetCurrentCell leaves the current cell where it was.
TEST(Commit, AmountOwingOfTheHomeLoanSheetTakesNoEntry) {
  ViewFixture f;
  f.view->Execute(ViewCommand::SheetHomeLoan);
  const int current = f.view->currentCell();
  f.view->SetCurrentCell(ValueCellIndex(6, 0));
  EXPECT_EQ(f.view->currentCell(), current);
  EXPECT_FALSE(IsInputCell(f.Value(6, 0)));
}

// On the linked sheet, row 8 in column 0 writes the home loan's own home value, which then appears
// as year 0's projected value.
TEST(Commit, LinkedHomeValueIsTheHomeLoansInput) {
  ViewFixture f;
  f.view->Execute(ViewCommand::SheetLinked);
  f.view->SetCurrentCell(ValueCellIndex(8, 0));
  ASSERT_EQ(f.view->currentCell(), ValueCellIndex(8, 0));
  f.Type("650k");
  EXPECT_TRUE(f.view->CommitEdit());
  EXPECT_DOUBLE_EQ(f.model().homeLoan(HomeLoanSlot::HomeValue), 650000.0);
  EXPECT_DOUBLE_EQ(f.model().proj(ProjRow::HomeValue, 0), 650000.0);
  EXPECT_EQ(f.Value(8, 0).text, "$650,000");
}

// A figure typed into a year column of row 6 sets the properties held in that column's year.
TEST(Commit, WealthBuilderPropertiesHeld) {
  ViewFixture f;
  f.view->Execute(ViewCommand::SheetWealthBuilder);
  f.view->SetCurrentCell(ValueCellIndex(6, 2));
  ASSERT_EQ(f.view->currentCell(), ValueCellIndex(6, 2));
  f.Type("3");
  EXPECT_TRUE(f.view->CommitEdit());
  // Column 2 shows year 2.
  EXPECT_DOUBLE_EQ(f.model().proj(ProjRow::WbPropertiesHeld, 2), 3.0);
  EXPECT_EQ(f.Value(6, 2).text, "3");
}

// ---------------------------------------------------------------------------
// Keys and pointer.

TEST(Keys, MovesFollowTheInputCells) {
  // From the initial cell, row 3, Down skips the computed row 4 to reach 5. Tab moves down to the
  // next input, 8. Up returns to 5, and Enter stays.
  ViewFixture f;
  // Column 0's input cells: rows 2, 3, 5, 8, 9, 10, 12, 16.
  f.view->OnKey(ViewKey::Down);
  EXPECT_EQ(f.view->currentCell(), ValueCellIndex(5, 0));
  f.view->OnKey(ViewKey::Tab);
  EXPECT_EQ(f.view->currentCell(), ValueCellIndex(8, 0));
  f.view->OnKey(ViewKey::Up);
  EXPECT_EQ(f.view->currentCell(), ValueCellIndex(5, 0));
  f.view->OnKey(ViewKey::Enter);
  EXPECT_EQ(f.view->currentCell(), ValueCellIndex(5, 0));
  // Up from the top input cell of a column goes to its bottom one (year columns:
  // rows 2, 3, 8, 9, 10, 17).
  f.view->SetCurrentCell(ValueCellIndex(2, 1));
  f.view->OnKey(ViewKey::Up);
  EXPECT_EQ(f.view->currentCell(), ValueCellIndex(17, 1));
}

// Right from column 5 stays on the cell and returns a dialog request. It carries row 3's own
// variable, the row and column, and column 5's year 10.
TEST(Keys, RightFromTheLastColumnOpensTheCellsDialog) {
  ViewFixture f;
  f.view->SetCurrentCell(ValueCellIndex(3, 5));
  const ViewRequest request = f.view->OnKey(ViewKey::Right);
  EXPECT_EQ(request.kind, ViewRequest::Kind::OpenDialog);
  EXPECT_EQ(request.variable, 3);
  EXPECT_EQ(request.row, 3);
  EXPECT_EQ(request.column, 5);
  EXPECT_EQ(request.year, 10);
  EXPECT_EQ(f.view->currentCell(), ValueCellIndex(3, 5));
}

// Enter commits, then shows the new figure formatted with the caret at 0, so the next character
// replaces it again.
TEST(Keys, EnterCommitsAndStays) {
  ViewFixture f;
  f.Type("700k");
  EXPECT_EQ(f.view->OnKey(ViewKey::Enter).kind, ViewRequest::Kind::None);
  EXPECT_DOUBLE_EQ(f.model().inv(InvRow::PropertyValue, 0), 700000.0);
  EXPECT_EQ(f.view->currentCell(), kInitialCurrentCell);
  EXPECT_EQ(f.view->editBuffer(), "$700,000");
  EXPECT_EQ(f.view->caretPos(), 0);
}

// F10 commits the typed figure before it returns the current cell's dialog.
TEST(Keys, F10CommitsAndOpensTheDialog) {
  ViewFixture f;
  f.Type("720k");
  const ViewRequest request = f.view->OnKey(ViewKey::F10);
  EXPECT_EQ(request.kind, ViewRequest::Kind::OpenDialog);
  EXPECT_EQ(request.variable, 3);
  EXPECT_DOUBLE_EQ(f.model().inv(InvRow::PropertyValue, 0), 720000.0);
}

// In report mode 2, Copy is disabled and no sheet command is checked. PageDown keeps the report,
// and Escape returns to mode 0, where both come back.
TEST(Keys, EscapeLeavesAReport) {
  ViewFixture f;
  f.view->setViewMode(2);
  EXPECT_FALSE(f.view->IsEnabled(ViewCommand::Copy));
  EXPECT_FALSE(f.view->IsChecked(ViewCommand::SheetInvestment));
  f.view->OnKey(ViewKey::PageDown);
  EXPECT_EQ(f.view->viewMode(), 2);
  f.view->OnKey(ViewKey::Escape);
  EXPECT_EQ(f.view->viewMode(), 0);
  EXPECT_TRUE(f.view->IsEnabled(ViewCommand::Copy));
  EXPECT_TRUE(f.view->IsChecked(ViewCommand::SheetInvestment));
}

// Integer division: the centre rounds down for odd widths.
int CentreX(const CellRect& r) { return (r.left + r.right) / 2; }
int CentreY(const CellRect& r) { return (r.top + r.bottom) / 2; }

// A click on an input cell makes it current without a request. A click on a computed cell or a
// label returns its dialog and keeps the current cell. A label's request carries column -1.
TEST(Pointer, ClicksHitCellsAndLabels) {
  ViewFixture f;
  // An input cell becomes current.
  const CellRect& input = f.Value(9, 2).textRect;
  EXPECT_EQ(f.view->OnClick(CentreX(input), CentreY(input)).kind, ViewRequest::Kind::None);
  EXPECT_EQ(f.view->currentCell(), ValueCellIndex(9, 2));
  // A computed cell opens its dialog: the purchase costs.
  const CellRect& computed = f.Value(4, 0).textRect;
  const ViewRequest costs = f.view->OnClick(CentreX(computed), CentreY(computed));
  EXPECT_EQ(costs.kind, ViewRequest::Kind::OpenDialog);
  EXPECT_EQ(costs.variable, 4);
  EXPECT_EQ(f.view->currentCell(), ValueCellIndex(9, 2));
  // A row label opens the row's dialog.
  const CellRect& label = f.view->cells().labels[12].textRect;
  const ViewRequest interest = f.view->OnClick(CentreX(label), CentreY(label));
  EXPECT_EQ(interest.kind, ViewRequest::Kind::OpenDialog);
  EXPECT_EQ(interest.variable, 12);
  EXPECT_EQ(interest.column, -1);
  // A double click on an input cell opens its dialog.
  const ViewRequest growth = f.view->OnDoubleClick(CentreX(input), CentreY(input));
  EXPECT_EQ(growth.variable, 9);
  EXPECT_EQ(growth.year, 2);
  // Outside the sheet nothing happens.
  EXPECT_EQ(f.view->OnClick(-1000, -1000).kind, ViewRequest::Kind::None);
}

// 150 gives a label width of 3810 × 150 / 100 = 5715. Zero or negative zoom falls back to the
// settings' magnify value, and 1000 is cut to 500.
TEST(Pointer, ZoomStaysWithinItsRange) {
  ViewFixture f;
  const int defaultZoom = f.doc.settings().magnify;
  f.view->SetZoom(150);
  EXPECT_EQ(f.view->zoom(), 150);
  // Label column 3810 × z / 100.
  EXPECT_EQ(f.view->geometry().labelWidth, 5715);
  f.view->SetZoom(0);
  EXPECT_EQ(f.view->zoom(), defaultZoom);
  f.view->SetZoom(-20);
  EXPECT_EQ(f.view->zoom(), defaultZoom);
  f.view->SetZoom(1000);
  EXPECT_EQ(f.view->zoom(), 500);
}

// ---------------------------------------------------------------------------
// Sheet commands.

OptionSlot FlagOf(ShownSheet sheet) {
  // Investment breaks out to the shared return, so every enumerator maps to a flag.
  switch (sheet) {
    case ShownSheet::HomeLoan: return OptionSlot::SheetHomeLoan;
    case ShownSheet::Linked: return OptionSlot::SheetLinked;
    case ShownSheet::WealthBuilder: return OptionSlot::SheetWealthBuilder;
    case ShownSheet::Investment: break;
  }
  return OptionSlot::SheetInvestment;
}

// The document, the view's cells and the model's sheet options must agree, with exactly one of the
// four options on.
void ExpectShown(ViewFixture& f, ShownSheet sheet) {
  EXPECT_EQ(f.doc.shownSheet(), sheet);
  EXPECT_EQ(f.view->cells().sheet, sheet);
  int set = 0;
  for (OptionSlot flag : {OptionSlot::SheetHomeLoan, OptionSlot::SheetInvestment, OptionSlot::SheetLinked,
                          OptionSlot::SheetWealthBuilder})
    set += f.model().isOn(flag) ? 1 : 0;
  EXPECT_EQ(set, 1);
  EXPECT_TRUE(f.model().isOn(FlagOf(sheet)));
}

// Choosing a sheet takes an undo step. Choosing the sheet already shown returns to the Investment
// Analysis, also as an undo step.
TEST(SheetCommands, ChooseAndReturn) {
  ViewFixture f;
  f.view->Execute(ViewCommand::SheetLinked);
  ExpectShown(f, ShownSheet::Linked);
  EXPECT_TRUE(f.view->IsChecked(ViewCommand::SheetLinked));
  EXPECT_FALSE(f.view->IsChecked(ViewCommand::SheetInvestment));
  EXPECT_EQ(f.doc.undoAvailable(), 1);
  // The sheet already shown goes back to the Investment Analysis sheet.
  f.view->Execute(ViewCommand::SheetLinked);
  ExpectShown(f, ShownSheet::Investment);
  EXPECT_EQ(f.doc.undoAvailable(), 2);
  f.view->Execute(ViewCommand::SheetWealthBuilder);
  ExpectShown(f, ShownSheet::WealthBuilder);
  EXPECT_EQ(f.doc.undoAvailable(), 3);
}

// Unlike the other sheets, choosing the Home Loan sheet takes no undo step and leaves the document
// unmodified.
TEST(SheetCommands, HomeLoanTakesNoUndoStep) {
  ViewFixture f;
  f.view->Execute(ViewCommand::SheetHomeLoan);
  ExpectShown(f, ShownSheet::HomeLoan);
  EXPECT_EQ(f.doc.undoAvailable(), 0);
  EXPECT_FALSE(f.doc.isModified());
}

// Choosing any sheet but the linked one turns the link to the home loan off.
TEST(SheetCommands, LinkIsClearedExceptForTheLinkedSheet) {
  ViewFixture f;
  f.model().option(OptionSlot::LinkedToHomeLoan) = 1;
  f.view->Execute(ViewCommand::SheetWealthBuilder);
  EXPECT_FALSE(f.model().isOn(OptionSlot::LinkedToHomeLoan));
  ExpectShown(f, ShownSheet::WealthBuilder);
}

// A sheet command from a report returns the view to the sheet mode as well as choosing the sheet.
TEST(SheetCommands, ReturnToTheSheetFromAReport) {
  ViewFixture f;
  f.view->setViewMode(3);
  f.view->Execute(ViewCommand::SheetLinked);
  EXPECT_EQ(f.view->viewMode(), 0);
  ExpectShown(f, ShownSheet::Linked);
}

// Saves and reopens the document in memory, then resets the view, which must show the sheet named
// by the reopened document's options.
TEST(SheetCommands, ResetFollowsTheDocumentsFlags) {
  ViewFixture f;
  f.view->Execute(ViewCommand::SheetWealthBuilder);
  const std::vector<uint8_t> bytes = f.doc.DocumentBytes();
  ASSERT_TRUE(f.doc.OpenDocumentBytes(bytes, "wealth.vrx"));
  f.view->Reset(kToday);
  ExpectShown(f, ShownSheet::WealthBuilder);
  // Row 3 of column 0 is an input on every sheet (there: the home's growth rate).
  EXPECT_EQ(f.view->currentCell(), kInitialCurrentCell);
}

// ---------------------------------------------------------------------------
// Option toggles.

using Phases = std::array<int16_t, kLoanPeriodSettings>;

// Only loan A's four slots are set; loan B's stay zero.
Phases InterestOnlyThenPrincipal() {
  // Loan A interest only in years 1-5, then principal and interest to year 25.
  Phases p{};
  p[static_cast<std::size_t>(LoanPeriodIndex(InvestmentLoan::A, LoanPeriod::InterestOnlyFrom))] = 1;
  p[static_cast<std::size_t>(LoanPeriodIndex(InvestmentLoan::A, LoanPeriod::InterestOnlyTo))] = 5;
  p[static_cast<std::size_t>(LoanPeriodIndex(InvestmentLoan::A, LoanPeriod::PrincipalFrom))] = 6;
  p[static_cast<std::size_t>(LoanPeriodIndex(InvestmentLoan::A, LoanPeriod::PrincipalTo))] = 25;
  return p;
}

// One phase of one loan covers years 1-40; every other slot is zero.
Phases Only(InvestmentLoan loan, LoanPeriod from, LoanPeriod to) {
  Phases p{};
  p[static_cast<std::size_t>(LoanPeriodIndex(loan, from))] = 1;
  p[static_cast<std::size_t>(LoanPeriodIndex(loan, to))] = 40;
  return p;
}

// Writes the phases straight into the model and recalculates, which takes no undo step; the toggle
// tests count undo steps from zero.
ViewFixture& WithPhases(ViewFixture& f, const Phases& phases) {
  f.model().loanPeriods = phases;
  f.doc.RecalculateDocument();
  f.view->Refresh();
  return f;
}

// Turning the option on replaces the phases with capitalised years 1-40 on loan A. Turning it off
// restores the saved phases exactly. Each toggle is one undo step.
TEST(Toggles, CapitaliseInterestSavesAndRestoresThePhases) {
  ViewFixture f;
  WithPhases(f, InterestOnlyThenPrincipal());
  f.view->Execute(ViewCommand::ToggleCapitaliseInterest);
  EXPECT_TRUE(f.model().isOn(OptionSlot::InterestCapitalised));
  EXPECT_TRUE(f.view->IsChecked(ViewCommand::ToggleCapitaliseInterest));
  EXPECT_EQ(f.model().loanPeriods, Only(InvestmentLoan::A, LoanPeriod::CapitalisedFrom, LoanPeriod::CapitalisedTo));
  EXPECT_EQ(f.doc.undoAvailable(), 1);

  f.view->Execute(ViewCommand::ToggleCapitaliseInterest);
  EXPECT_FALSE(f.model().isOn(OptionSlot::InterestCapitalised));
  EXPECT_FALSE(f.view->IsChecked(ViewCommand::ToggleCapitaliseInterest));
  EXPECT_EQ(f.model().loanPeriods, InterestOnlyThenPrincipal());
  EXPECT_EQ(f.doc.undoAvailable(), 2);
}

// After the view reset, no phases were saved by the toggle, so turning the option off turns the
// capitalised years 1-40 into principal-and-interest years 1-40.
TEST(Toggles, CapitaliseInterestOffWithoutSavedPhases) {
  // The option came on with the document: the capitalised years become principal and
  // interest years, so that the loan keeps a repayment type.
  ViewFixture f;
  WithPhases(f, Only(InvestmentLoan::A, LoanPeriod::CapitalisedFrom, LoanPeriod::CapitalisedTo));
  f.model().option(OptionSlot::InterestCapitalised) = 1;
  f.view->Reset(kToday);
  f.view->Execute(ViewCommand::ToggleCapitaliseInterest);
  EXPECT_FALSE(f.model().isOn(OptionSlot::InterestCapitalised));
  EXPECT_EQ(f.model().loanPeriods, Only(InvestmentLoan::A, LoanPeriod::PrincipalFrom, LoanPeriod::PrincipalTo));
}

// Turning the credit line on replaces the phases with credit-line years 1-40 for loan A, and for
// loan B only when it has an amount. The two phase sets are merged by the larger value of each
// slot.
TEST(Toggles, CreditLineOnTheInvestmentSheet) {
  ViewFixture f;
  WithPhases(f, InterestOnlyThenPrincipal());
  ASSERT_GT(f.model().scalar(ScalarSlot::LoanAAmount), 0.0);
  f.view->Execute(ViewCommand::ToggleCreditLine);
  EXPECT_TRUE(f.view->IsChecked(ViewCommand::ToggleCreditLine));
  Phases expected = Only(InvestmentLoan::A, LoanPeriod::CreditLineFrom, LoanPeriod::CreditLineTo);
  if (f.model().scalar(ScalarSlot::LoanBAmount) > 0) {
    const Phases b = Only(InvestmentLoan::B, LoanPeriod::CreditLineFrom, LoanPeriod::CreditLineTo);
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = std::max(expected[i], b[i]);
  }
  EXPECT_EQ(f.model().loanPeriods, expected);
  // A year column of the investments row now opens the credit-line payments.
  EXPECT_EQ(f.view->DialogFor(5, 2).variable, 91);

  f.view->Execute(ViewCommand::ToggleCreditLine);
  EXPECT_FALSE(f.view->IsChecked(ViewCommand::ToggleCreditLine));
  EXPECT_EQ(f.model().loanPeriods, InterestOnlyThenPrincipal());
  EXPECT_EQ(f.doc.undoAvailable(), 2);
}

// On the linked sheet the toggle sets both the link option's credit line and the home loan's, and
// changes the phases. Turning it off clears both and restores the phases.
TEST(Toggles, CreditLineOnTheLinkedSheetCarriesBothLoans) {
  ViewFixture f;
  WithPhases(f, InterestOnlyThenPrincipal());
  f.view->Execute(ViewCommand::SheetLinked);
  f.view->Execute(ViewCommand::ToggleCreditLine);
  EXPECT_TRUE(f.model().isOn(OptionSlot::LinkOptionsCreditLine));
  EXPECT_TRUE(f.model().isOn(OptionSlot::CreditLine));
  EXPECT_TRUE(f.view->IsChecked(ViewCommand::ToggleCreditLine));
  EXPECT_NE(f.model().loanPeriods, InterestOnlyThenPrincipal());

  f.view->Execute(ViewCommand::ToggleCreditLine);
  EXPECT_FALSE(f.model().isOn(OptionSlot::LinkOptionsCreditLine));
  EXPECT_FALSE(f.model().isOn(OptionSlot::CreditLine));
  EXPECT_EQ(f.model().loanPeriods, InterestOnlyThenPrincipal());
}

// On the Home Loan sheet the toggle sets only the home loan's credit line and leaves the
// investment phases alone. The Wealth Builder has its own option, which starts unchecked.
TEST(Toggles, CreditLineOfTheHomeLoanAndWealthBuilderSheets) {
  ViewFixture f;
  WithPhases(f, InterestOnlyThenPrincipal());
  f.view->Execute(ViewCommand::SheetHomeLoan);
  f.view->Execute(ViewCommand::ToggleCreditLine);
  EXPECT_TRUE(f.model().isOn(OptionSlot::CreditLine));
  EXPECT_EQ(f.model().loanPeriods, InterestOnlyThenPrincipal());
  f.view->Execute(ViewCommand::SheetWealthBuilder);
  EXPECT_FALSE(f.view->IsChecked(ViewCommand::ToggleCreditLine));
  f.view->Execute(ViewCommand::ToggleCreditLine);
  EXPECT_TRUE(f.model().isOn(OptionSlot::WbCreditLine));
  EXPECT_TRUE(f.view->IsChecked(ViewCommand::ToggleCreditLine));
  EXPECT_EQ(f.model().loanPeriods, InterestOnlyThenPrincipal());
}

// Linking the loans leaves a report for the sheet and shows the linked sheet. That counts as one
// undo step, so the total is 3 with the two expense toggles.
TEST(Toggles, CapitaliseExpensesAndLink) {
  ViewFixture f;
  f.view->Execute(ViewCommand::ToggleCapitaliseExpenses);
  EXPECT_TRUE(f.model().isOn(OptionSlot::ExpensesAddedToLoan));
  EXPECT_TRUE(f.view->IsChecked(ViewCommand::ToggleCapitaliseExpenses));
  f.view->Execute(ViewCommand::ToggleCapitaliseExpenses);
  EXPECT_FALSE(f.model().isOn(OptionSlot::ExpensesAddedToLoan));

  // Linking the loans shows the linked-loan sheet at once.
  f.view->setViewMode(2);
  f.view->Execute(ViewCommand::ToggleLinkLoans);
  EXPECT_TRUE(f.model().isOn(OptionSlot::LinkedToHomeLoan));
  EXPECT_TRUE(f.view->IsChecked(ViewCommand::ToggleLinkLoans));
  EXPECT_EQ(f.view->viewMode(), 0);
  ExpectShown(f, ShownSheet::Linked);
  EXPECT_EQ(f.doc.undoAvailable(), 3);
}

// ---------------------------------------------------------------------------
// The dialog behind each row and cell.

struct DialogCase {
  // Printed on failure and used as the instance name.
  const char* name;
  ViewCommand sheet;  // SheetInvestment for the sheet a new analysis shows
  int row;
  int column;
  int taxMode;
  int variable;  // 0: "No dialog template"
};

// Parameterised over the dialog cases below.
class DialogForTest : public testing::TestWithParam<DialogCase> {};

// Chooses the sheet, sets the tax mode straight into the model, then asks for one row and column's
// dialog. The request must echo the row and column with the column's year, or 0 for column 0 and
// labels.
TEST_P(DialogForTest, MapsRowAndColumnToTheVariable) {
  const DialogCase& c = GetParam();
  ViewFixture f;
  if (c.sheet != ViewCommand::SheetInvestment) f.view->Execute(c.sheet);
  f.model().option(OptionSlot::TaxMode) = static_cast<int16_t>(c.taxMode);
  const ViewRequest request = f.view->DialogFor(c.row, c.column);
  if (c.variable == 0) {
    EXPECT_EQ(request.kind, ViewRequest::Kind::NoDialog);
    return;
  }
  EXPECT_EQ(request.kind, ViewRequest::Kind::OpenDialog);
  EXPECT_EQ(request.variable, c.variable);
  EXPECT_EQ(request.row, c.row);
  EXPECT_EQ(request.column, c.column);
  EXPECT_EQ(request.year, c.column > 0 ? f.model().columnYears[static_cast<std::size_t>(c.column)] : 0);
}

// Short names for the sheet commands in the dialog cases.
constexpr auto kInv = ViewCommand::SheetInvestment;
constexpr auto kHome = ViewCommand::SheetHomeLoan;
constexpr auto kLinked = ViewCommand::SheetLinked;
constexpr auto kWealth = ViewCommand::SheetWealthBuilder;

// Labels and column 0 on the investment sheet give the row's own number. The year columns of rows
// 5, 6, 10, 12 and 13 give other numbers. Row 20's year columns change with the tax mode: 30 in
// mode 1, 20 in mode 0. Headings, the title and some computed rows give no dialog.
INSTANTIATE_TEST_SUITE_P(
    Table, DialogForTest,
    testing::Values(
        // Investment Analysis: the row's own number for labels and the input column.
        DialogCase{"InvYearLabel", kInv, 2, -1, 0, 2}, DialogCase{"InvPropertyValue", kInv, 3, 0, 0, 3},
        DialogCase{"InvPropertyValueYear", kInv, 3, 4, 0, 3}, DialogCase{"InvPurchaseCosts", kInv, 4, -1, 0, 4},
        DialogCase{"InvGrowthYear", kInv, 8, 2, 0, 8}, DialogCase{"InvTaxInputColumn", kInv, 20, 0, 1, 20},
        DialogCase{"InvHoldingCosts", kInv, 24, -1, 0, 24},
        // The year columns of rows 5, 6, 10, 12, 13 and 20.
        DialogCase{"InvInvestmentsYear", kInv, 5, 2, 0, 55}, DialogCase{"InvLoanYear", kInv, 6, 1, 0, 69},
        DialogCase{"InvRentYear", kInv, 10, 3, 0, 53}, DialogCase{"InvInterestYear", kInv, 12, 4, 0, 56},
        DialogCase{"InvExpensesYear", kInv, 13, 5, 0, 54}, DialogCase{"InvTaxYearScales", kInv, 20, 2, 1, 30},
        DialogCase{"InvTaxYearFlatRate", kInv, 20, 2, 0, 20},
        // Headings and the title have none.
        DialogCase{"InvCashHeading", kInv, 11, -1, 0, 0}, DialogCase{"InvNonCashHeading", kInv, 15, -1, 0, 0},
        DialogCase{"InvTitle", kInv, 1, -1, 0, 0},
        // Home Loan Analysis.
        DialogCase{"HomeValue", kHome, 3, 0, 0, 61}, DialogCase{"HomeEquity", kHome, 5, 2, 0, 66},
        DialogCase{"HomeRefinance", kHome, 7, -1, 0, 58}, DialogCase{"HomeRepayments", kHome, 9, 0, 0, 60},
        DialogCase{"HomeRates", kHome, 17, 3, 0, 62}, DialogCase{"HomeLvr", kHome, 20, 0, 0, 63},
        DialogCase{"HomeInterestRow", kHome, 18, -1, 0, 0},
        // Linked loans.
        DialogCase{"LinkedTitle", kLinked, 1, -1, 0, 113}, DialogCase{"LinkedHomeValue", kLinked, 8, 0, 0, 61},
        DialogCase{"LinkedRentYear", kLinked, 10, 2, 0, 53}, DialogCase{"LinkedTotalLvr", kLinked, 22, 0, 0, 64},
        // Wealth Builder.
        DialogCase{"WealthTitle", kWealth, 1, -1, 0, 148}, DialogCase{"WealthProperties", kWealth, 6, 2, 0, 100},
        DialogCase{"WealthLvr", kWealth, 9, 3, 0, 84}, DialogCase{"WealthLiving", kWealth, 14, -1, 0, 88},
        DialogCase{"WealthCash", kWealth, 18, 0, 0, 80}, DialogCase{"WealthNetWorth", kWealth, 23, 4, 0, 93},
        DialogCase{"WealthTotalIncome", kWealth, 12, -1, 0, 0}),
    CaseName{});

// The investments credit-line option changes only the year columns of row 5; column 0 still opens
// row 5's own dialog.
TEST(DialogFor, InvestmentsYearOpensCreditLinePaymentsWhenOn) {
  ViewFixture f;
  f.model().option(OptionSlot::InvestmentCreditLine) = 1;
  EXPECT_EQ(f.view->DialogFor(5, 2).variable, 91);
  EXPECT_EQ(f.view->DialogFor(5, 0).variable, 5);
}

// The row button commits the typed figure before it returns row 4's dialog, even though the typed
// cell is on row 3.
TEST(DialogFor, RowButtonCommitsFirst) {
  ViewFixture f;
  f.Type("810k");
  const ViewRequest request = f.view->OnRowButton(4);
  EXPECT_EQ(request.variable, 4);
  EXPECT_DOUBLE_EQ(f.model().inv(InvRow::PropertyValue, 0), 810000.0);
}

}  // namespace
}  // namespace vrx
