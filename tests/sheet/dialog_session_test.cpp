// The headless run of a grid dialog on a document: typing, ticking, the year
// window, OK with and without changes, and Cancel, through small descriptions made
// for these tests (the generic rules do not depend on a dialog's content).

#include "sheet/dialog_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "input/dialog.h"
#include "input/number_format.h"

namespace vrx {
namespace {

// Table cases are named by their `name` in test listings.
struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& param) const {
    return param.param.name;
  }
};

std::unique_ptr<CVRXDoc> NewDoc(MessageSink& sink) {
  auto doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(Country::Australia), sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  return doc;
}

// Cells of the form dialog.
constexpr int kRate = 0;     // management fee percentage
constexpr int kOption = 1;   // rent entered per year
constexpr int kAmount = 2;   // search fees of the loan
constexpr int kText = 3;     // consultant's name
constexpr int kShown = 4;    // a display-only figure

int changeCalls = 0;
std::vector<int> changedCells;

void FormLayout(DialogState& state, const DialogEnv&) {
  state.AddCell({.format = "0.00%", .place = ModelPlace::Of(ScalarSlot::ManagementPct)});
  state.AddCell({.format = "*", .label = "Rent per year", .place = ModelPlace::Of(OptionSlot::RentPerYear)});
  state.AddCell({.format = ",0", .place = ModelPlace::Of(ScalarSlot::SearchFees)});
  state.AddCell({.format = "a", .place = ModelPlace::Of(TextSlot::Consultant)});
  state.AddCell({.format = ",0", .role = CellRole::Output, .place = ModelPlace::Of(ScalarSlot::InsuranceExpense)});
  state.help = "How the form works.";
}
void CountChange(DialogState&, DialogEnv&, int index) {
  ++changeCalls;
  changedCells.push_back(index);
}
// A form whose change rule writes the fees into the model at once, without
// counting: Cancel has to put the document back by itself.
void WriteAsTyped(DialogState& state, DialogEnv& env, int index) {
  CountChange(state, env, index);
  if (index == kAmount) env.model.scalar(ScalarSlot::SearchFees) = state.values[kAmount];
}

const DialogDescription kForm{950, FormLayout, nullptr, CountChange};
const DialogDescription kTypedForm{951, FormLayout, nullptr, WriteAsTyped, nullptr, nullptr, true};

class DialogSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    doc = NewDoc(sink);
    changeCalls = 0;
    changedCells.clear();
  }
  std::unique_ptr<DialogSession> OpenForm(const DialogDescription& dialog = kForm, YearIndex year = 0) {
    auto session = DialogSession::OpenDescribed(*doc, dialog, "Form", sink, year);
    EXPECT_NE(session, nullptr);
    return session;
  }
  RecordingMessageSink sink;
  std::unique_ptr<CVRXDoc> doc;
};

TEST_F(DialogSessionTest, OpeningReadsTheModelAndShowsIt) {
  doc->model().scalar(ScalarSlot::ManagementPct) = 6.5;
  doc->model().scalar(ScalarSlot::SearchFees) = 1800;
  doc->model().option(OptionSlot::RentPerYear) = 1;
  doc->model().text(TextSlot::Consultant) = "A. Adviser";
  const auto bytes = doc->DocumentBytes();
  auto session = OpenForm();
  EXPECT_EQ(session->cell(kRate).text, "6.50%");
  EXPECT_EQ(session->cell(kAmount).text, "1,800");
  EXPECT_TRUE(IsTickedCell(session->cell(kOption)));
  EXPECT_EQ(session->cell(kText).text, "A. Adviser");
  EXPECT_EQ(session->state().focus, kRate);
  EXPECT_EQ(session->state().changeCount, 0);
  session->Cancel();
  EXPECT_EQ(doc->DocumentBytes(), bytes);
}

TEST_F(DialogSessionTest, AnEntryEqualToTheShownValueChangesNothing) {
  doc->model().scalar(ScalarSlot::ManagementPct) = 6.5;
  auto session = OpenForm();
  const auto bytes = doc->DocumentBytes();
  const int undo = doc->undoAvailable();
  // "6.5" and "6.50%" are the cell's own figure.
  EXPECT_EQ(session->Type(kRate, "6.5"), EntryOutcome::Unchanged);
  EXPECT_EQ(session->Type(kRate, "6.50%"), EntryOutcome::Unchanged);
  EXPECT_EQ(changeCalls, 0);
  EXPECT_FALSE(session->Ok());
  EXPECT_EQ(session->state().changeCount, 0);
  EXPECT_FALSE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), undo);
  EXPECT_EQ(doc->DocumentBytes(), bytes);
}

TEST_F(DialogSessionTest, RefusedEntriesLeaveTheCell) {
  doc->model().scalar(ScalarSlot::SearchFees) = 1800;
  auto session = OpenForm();
  EXPECT_EQ(session->Type(kAmount, "abc"), EntryOutcome::Refused);
  EXPECT_EQ(session->cell(kAmount).text, "1,800");
  EXPECT_EQ(session->value(kAmount), 1800);
  // A display-only cell and a cell that is not there have no field to type into.
  EXPECT_EQ(session->Type(kShown, "5"), EntryOutcome::Refused);
  EXPECT_EQ(session->Type(99, "5"), EntryOutcome::Refused);
  EXPECT_EQ(session->Type(-1, "5"), EntryOutcome::Refused);
  EXPECT_EQ(changeCalls, 0);
}

TEST_F(DialogSessionTest, AChangedEntryRunsTheChangeRulesAndShowsTheValue) {
  auto session = OpenForm();
  EXPECT_EQ(session->Type(kAmount, "2.5k"), EntryOutcome::Changed);
  EXPECT_EQ(session->value(kAmount), 2500);
  EXPECT_EQ(session->cell(kAmount).text, "2,500");
  EXPECT_EQ(session->Type(kText, "B. Broker"), EntryOutcome::Changed);
  EXPECT_EQ(changedCells, (std::vector<int>{kAmount, kText}));
  // Typing is no change to the model until the values are applied.
  EXPECT_FALSE(doc->isModified());
}

struct ToggleCase {
  const char* name;
  int16_t stored;       // the option as the model holds it
  double before;        // the value the click finds (after an init rule)
  double after;
};

void TickLayout(DialogState& state, const DialogEnv&) { state.AddCell({.format = "*", .label = "Tick"}); }
double tickStart = 0;
void TickInit(DialogState& state, DialogEnv&) { state.values[0] = tickStart; }
const DialogDescription kTick{952, TickLayout, TickInit};

// The box shows ticked from 0.001 on; a click always flips what it shows.
TEST_F(DialogSessionTest, ClickingACheckCellFlipsWhatItShows) {
  struct Case {
    double before;
    double after;
  };
  for (const Case c : {Case{0, 1}, Case{0.0005, 1}, Case{0.001, 0}, Case{0.5, 0}, Case{1, 0}, Case{3, 0}}) {
    tickStart = c.before;
    auto session = DialogSession::OpenDescribed(*doc, kTick, "Tick", sink);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(IsTickedCell(session->cell(0)), c.before >= 0.001) << c.before;
    session->ToggleCheck(0);
    EXPECT_EQ(session->value(0), c.after) << c.before;
    EXPECT_EQ(IsTickedCell(session->cell(0)), c.after == 1) << c.before;
    session->Cancel();
  }
}

TEST_F(DialogSessionTest, OkWritesTheChangesAsOneUndoStepAndRecalculates) {
  // A figure the recalculation derives, spoilt on purpose: only a recalculation
  // puts it right again.
  const double equity = doc->model().inv(InvRow::Equity, 3);
  doc->model().inv(InvRow::Equity, 3) = equity + 12345;
  const auto before = doc->DocumentBytes();
  const int undo = doc->undoAvailable();

  auto session = OpenForm();
  ASSERT_EQ(session->Type(kAmount, "2500"), EntryOutcome::Changed);
  session->ToggleCheck(kOption);
  EXPECT_TRUE(session->Ok());
  EXPECT_TRUE(session->finished());
  EXPECT_EQ(session->state().changeCount, 2);
  EXPECT_EQ(doc->model().scalar(ScalarSlot::SearchFees), 2500);
  EXPECT_EQ(doc->model().option(OptionSlot::RentPerYear), 1);
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), undo + 1);
  EXPECT_NE(doc->model().inv(InvRow::Equity, 3), equity + 12345);

  ASSERT_TRUE(doc->Undo());
  EXPECT_EQ(doc->DocumentBytes(), before);
  EXPECT_FALSE(doc->isModified());
}

TEST_F(DialogSessionTest, OkWithoutChangesDoesNotRecalculate) {
  doc->model().inv(InvRow::Equity, 3) += 12345;
  const double spoilt = doc->model().inv(InvRow::Equity, 3);
  auto session = OpenForm();
  session->Type(kAmount, session->cell(kAmount).text);
  EXPECT_FALSE(session->Ok());
  EXPECT_EQ(doc->model().inv(InvRow::Equity, 3), spoilt);
  EXPECT_FALSE(doc->isModified());
}

TEST_F(DialogSessionTest, CancelAfterApplyingRestoresTheDocumentExactly) {
  const auto before = doc->DocumentBytes();
  auto session = OpenForm();
  session->Type(kAmount, "2500");
  session->Type(kText, "B. Broker");
  // "?" applies the values without closing.
  EXPECT_EQ(session->Help(), "How the form works.");
  EXPECT_EQ(doc->model().scalar(ScalarSlot::SearchFees), 2500);
  session->Cancel();
  EXPECT_EQ(doc->DocumentBytes(), before);
  EXPECT_FALSE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 0);
}

TEST_F(DialogSessionTest, CancelUndoesWhatADialogWroteAsTyped) {
  const auto before = doc->DocumentBytes();
  auto session = OpenForm(kTypedForm);
  session->Type(kAmount, "2500");
  EXPECT_EQ(doc->model().scalar(ScalarSlot::SearchFees), 2500);
  session->Cancel();
  EXPECT_EQ(doc->DocumentBytes(), before);
  EXPECT_FALSE(doc->isModified());
}

TEST_F(DialogSessionTest, OkKeepsWhatADialogWroteAsTypedAsOneUndoStep) {
  const auto before = doc->DocumentBytes();
  auto session = OpenForm(kTypedForm);
  session->Type(kAmount, "2500");
  // The apply step finds the model already as typed and counts nothing; the
  // change is still the dialog's, kept and recalculated.
  EXPECT_TRUE(session->Ok());
  EXPECT_EQ(session->state().changeCount, 0);
  EXPECT_EQ(doc->model().scalar(ScalarSlot::SearchFees), 2500);
  EXPECT_TRUE(doc->isModified());
  ASSERT_TRUE(doc->Undo());
  EXPECT_EQ(doc->DocumentBytes(), before);
}

TEST_F(DialogSessionTest, OkWithoutTypingInADialogThatWritesAsTypedChangesNothing) {
  const auto before = doc->DocumentBytes();
  auto session = OpenForm(kTypedForm);
  EXPECT_FALSE(session->Ok());
  EXPECT_EQ(doc->DocumentBytes(), before);
  EXPECT_FALSE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 0);
}

TEST_F(DialogSessionTest, ADroppedSessionIsCancelled) {
  const auto before = doc->DocumentBytes();
  {
    auto session = OpenForm(kTypedForm);
    session->Type(kAmount, "2500");
  }
  EXPECT_EQ(doc->DocumentBytes(), before);
  EXPECT_FALSE(doc->isModified());
}

TEST_F(DialogSessionTest, ANumberWithoutABuiltDialogDoesNotOpen) {
  // 2 ("Set Projections") is known but not built; 1 is no dialog at all.
  for (const int number : {1, 2}) {
    sink.entries.clear();
    if (FindDialog(number) != nullptr) continue;
    EXPECT_EQ(DialogSession::Open(*doc, number, sink), nullptr);
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"No dialog layout - notify Kestrell"});
  }
  EXPECT_FALSE(doc->isModified());
}

// ---------------------------------------------------------------------------
// The year window

void WindowLayout(DialogState& state, const DialogEnv&) {
  for (int k = 0; k < kWindowYears; ++k) state.AddCell({.format = "0", .role = CellRole::Output});
  state.yearWindow = true;
}
void SingleLayout(DialogState& state, const DialogEnv&) {
  state.AddCell({.format = "0", .role = CellRole::Output});
  state.singleYear = true;
}
// The window starts at the year the dialog was opened at.
void StartAtYear(DialogState& state, DialogEnv& env) {
  const int count = state.yearWindow ? kWindowYears : 1;
  for (int k = 0; k < count; ++k) state.values[static_cast<std::size_t>(k)] = env.year + k;
}
const DialogDescription kWindow{953, WindowLayout, StartAtYear, CountChange};
const DialogDescription kSingle{954, SingleLayout, StartAtYear, CountChange};

struct MoveCase {
  const char* name;
  YearIndex start;
  int button;
  int first;  // the first year afterwards
};

// The window's first year stays within 1..36 (its last year within 40); a single
// year within 1..40.
const MoveCase kWindowMoves[] = {
    {"ForwardOne", 10, kWindowForwardOne, 11},   {"ForwardFive", 10, kWindowForwardFive, 15},
    {"BackOne", 10, kWindowBackOne, 9},          {"BackFive", 10, kWindowBackFive, 5},
    {"ForwardAt36Keeps36", 36, kWindowForwardOne, 36}, {"FiveForwardAt36Keeps36", 36, kWindowForwardFive, 36},
    {"FiveForwardFrom34StopsAt36", 34, kWindowForwardFive, 36}, {"FiveBackAt1Keeps1", 1, kWindowBackFive, 1},
    {"BackAt1Keeps1", 1, kWindowBackOne, 1},     {"FiveBackFrom3StopsAt1", 3, kWindowBackFive, 1},
};

class YearWindowTest : public DialogSessionTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(YearWindowTest, MovesTheFiveYearsTogether) {
  const MoveCase& c = GetParam();
  auto session = OpenForm(kWindow, c.start);
  session->PressButton(c.button);
  for (int k = 0; k < kWindowYears; ++k) EXPECT_EQ(session->value(k), c.first + k) << k;
  EXPECT_EQ(session->cell(kWindowYears - 1).text, std::to_string(c.first + kWindowYears - 1));
  EXPECT_EQ(changedCells, std::vector<int>{0});
}

INSTANTIATE_TEST_SUITE_P(Moves, YearWindowTest, testing::ValuesIn(kWindowMoves),
                         CaseName{});

const MoveCase kSingleMoves[] = {
    {"ForwardOne", 10, kYearForwardOne, 11}, {"ForwardFive", 10, kYearForwardFive, 15},
    {"BackOne", 10, kYearBackOne, 9},        {"BackFive", 10, kYearBackFive, 5},
    {"ForwardAt40Keeps40", 40, kYearForwardOne, 40}, {"FiveForwardFrom38StopsAt40", 38, kYearForwardFive, 40},
    {"FiveBackFrom3StopsAt1", 3, kYearBackFive, 1},
};

class SingleYearTest : public DialogSessionTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(SingleYearTest, MovesTheOneYear) {
  const MoveCase& c = GetParam();
  auto session = OpenForm(kSingle, c.start);
  session->PressButton(c.button);
  EXPECT_EQ(session->value(0), c.first);
  // The five-year buttons belong to the window, not to a single year.
  session->PressButton(kWindowForwardFive);
  EXPECT_EQ(session->value(0), c.first);
}

INSTANTIATE_TEST_SUITE_P(Moves, SingleYearTest, testing::ValuesIn(kSingleMoves),
                         CaseName{});

TEST_F(DialogSessionTest, AYearMoveAppliesTheValuesFirst) {
  auto session = OpenForm();
  session->Type(kAmount, "2500");
  // The form has no year window: its year buttons do nothing at all.
  session->PressButton(kWindowForwardOne);
  EXPECT_NE(doc->model().scalar(ScalarSlot::SearchFees), 2500);

  auto window = OpenForm(kWindow, 5);
  window->PressButton(kWindowForwardOne);
  EXPECT_EQ(window->value(0), 6);
}

// ---------------------------------------------------------------------------
// The built dialogs and a sub-dialog

// Every built dialog opens on a new analysis. OK without an entry either leaves the
// document as it was, or (a dialog that puts its settings in order when applied)
// changes it as one undo step that gives the document back exactly; Cancel always
// leaves it exactly as it was.
TEST_F(DialogSessionTest, EveryBuiltDialogOpensAndClosesAsOneStepOrNone) {
  for (const VariableEntry& entry : VariableRegistry()) {
    if (!IsBuilt(entry)) continue;
    doc = NewDoc(sink);
    const auto before = doc->DocumentBytes();
    sink.entries.clear();
    auto session = DialogSession::Open(*doc, entry.number, sink);
    ASSERT_NE(session, nullptr) << entry.number;
    EXPECT_EQ(session->state().variable, entry.number);
    if (session->Ok()) {
      EXPECT_TRUE(doc->isModified()) << entry.number;
      EXPECT_EQ(doc->undoAvailable(), 1) << entry.number;
      ASSERT_TRUE(doc->Undo()) << entry.number;
    } else {
      EXPECT_EQ(doc->undoAvailable(), 0) << entry.number;
    }
    EXPECT_TRUE(doc->DocumentBytes() == before) << entry.number;
    EXPECT_FALSE(doc->isModified()) << entry.number;

    doc = NewDoc(sink);
    session = DialogSession::Open(*doc, entry.number, sink);
    ASSERT_NE(session, nullptr) << entry.number;
    session->Cancel();
    EXPECT_TRUE(doc->DocumentBytes() == before) << entry.number;
    EXPECT_FALSE(doc->isModified()) << entry.number;
    EXPECT_EQ(doc->undoAvailable(), 0) << entry.number;
    EXPECT_TRUE(sink.entries.empty()) << entry.number << ": " << sink.texts().front();
  }
}

// A form with one button that opens a built dialog as its sub-dialog.
constexpr int kSubDialogButton = 2001;
int outerInits = 0;
void OuterLayout(DialogState& state, const DialogEnv& env) {
  FormLayout(state, env);
  state.buttons.push_back({kSubDialogButton, "Loan Amount", 6});
}
void CountInit(DialogState&, DialogEnv&) { ++outerInits; }
const DialogDescription kOuter{955, OuterLayout, CountInit, CountChange};

/// The first cell of an open dialog that takes a typed figure.
int FirstNumberInput(const DialogSession& session) {
  for (int i = 0; i < session.cellCount(); ++i) {
    const CCell& cell = session.cell(i);
    if (!cell.readOnly && !cell.hidden && (cell.formatFlags & FMT_NUMBER) && !(cell.formatFlags & FMT_CHECK)) return i;
  }
  return -1;
}

TEST_F(DialogSessionTest, ASubDialogHandsItsChangesToTheDialogItRunsIn) {
  // The Loan Amount dialog is built: its absence is a fault, not a reason to skip.
  ASSERT_NE(FindDialog(6), nullptr) << "the Loan Amount dialog is not registered as built";
  const auto before = doc->DocumentBytes();
  outerInits = 0;
  auto outer = OpenForm(kOuter);
  ASSERT_EQ(outer->Type(kAmount, "2500"), EntryOutcome::Changed);
  outer->PressButton(kSubDialogButton);
  // The button applied this dialog's values before the sub-dialog opened.
  EXPECT_EQ(doc->model().scalar(ScalarSlot::SearchFees), 2500);
  EXPECT_EQ(outer->state().changeCount, 0);  // saved while the sub-dialog runs
  DialogSession* sub = outer->subDialog();
  ASSERT_NE(sub, nullptr);
  const int cell = FirstNumberInput(*sub);
  ASSERT_GE(cell, 0);
  ASSERT_EQ(sub->Type(cell, std::to_string(sub->value(cell) + 1000)), EntryOutcome::Changed);
  EXPECT_TRUE(sub->Ok());
  // The sub-dialog's OK recalculates but takes no undo step of its own.
  EXPECT_EQ(doc->undoAvailable(), 0);
  EXPECT_EQ(outer->subDialog(), nullptr);
  EXPECT_GE(outer->state().changeCount, 2);  // the outer write and at least one of the sub-dialog
  EXPECT_EQ(outerInits, 2);                  // loaded again after the sub-dialog changed the model

  // Cancelling the outer dialog takes back the sub-dialog's changes too.
  outer->Cancel();
  EXPECT_EQ(doc->DocumentBytes(), before);
  EXPECT_FALSE(doc->isModified());

  // OK of the outer dialog makes everything one undo step.
  outer = OpenForm(kOuter);
  outer->PressButton(kSubDialogButton);
  sub = outer->subDialog();
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->Type(cell, std::to_string(sub->value(cell) + 1000)), EntryOutcome::Changed);
  EXPECT_TRUE(sub->Ok());
  EXPECT_TRUE(outer->Ok());
  EXPECT_EQ(doc->undoAvailable(), 1);
  ASSERT_TRUE(doc->Undo());
  EXPECT_EQ(doc->DocumentBytes(), before);
}

TEST_F(DialogSessionTest, ACancelledSubDialogLeavesTheCountAsItWas) {
  // The Loan Amount dialog is built: its absence is a fault, not a reason to skip.
  ASSERT_NE(FindDialog(6), nullptr) << "the Loan Amount dialog is not registered as built";
  outerInits = 0;
  auto outer = OpenForm(kOuter);
  ASSERT_EQ(outer->Type(kAmount, "2500"), EntryOutcome::Changed);
  outer->PressButton(kSubDialogButton);
  const auto applied = doc->DocumentBytes();
  DialogSession* sub = outer->subDialog();
  ASSERT_NE(sub, nullptr);
  const int cell = FirstNumberInput(*sub);
  ASSERT_GE(cell, 0);
  sub->Type(cell, std::to_string(sub->value(cell) + 1000));
  sub->Cancel();
  EXPECT_EQ(outer->subDialog(), nullptr);
  EXPECT_EQ(outer->state().changeCount, 1);  // the outer write only
  EXPECT_EQ(outerInits, 1);
  EXPECT_EQ(doc->DocumentBytes(), applied);
}

}  // namespace
}  // namespace vrx
