// "Maximise" on a document: the dialog's OK and the search are one undo step, and a
// cancelled search or dialog leaves the document as it was before the dialog: its
// bytes, its modified mark and its undo steps. The expected counts follow from the
// limits alone (limits no projection can break give 98 a year) and the comparison of
// the fast search with the plain scan, which is the definition of the answer.

#include "sheet/maximise_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace vrx {
namespace {

constexpr int kMinCash = 0;
constexpr int kMaxLvr = 1;
constexpr int kMaxDsr = 2;

std::unique_ptr<CVRXDoc> NewWealthDoc(MessageSink& sink) {
  auto doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(Country::Australia), sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  AnalysisModel& m = doc->model();
  for (OptionSlot flag : {OptionSlot::SheetHomeLoan, OptionSlot::SheetInvestment, OptionSlot::SheetLinked})
    m.option(flag) = 0;
  m.option(OptionSlot::SheetWealthBuilder) = 1;
  doc->RecalculateDocument();
  return doc;
}

std::vector<double> Counts(const CVRXDoc& doc) {
  const YearSeries& row = doc.model().proj(ProjRow::WbPropertiesBought);
  return {row.begin() + 1, row.end()};
}

const MaximiseLimits kGenerous{-1e15, 1e9, 1e9};

class MaximiseRunTest : public testing::Test {
 protected:
  void SetUp() override {
    doc = NewWealthDoc(sink);
    // One earlier change, so that the undo steps offered are not simply none.
    doc->TakeSnapshot();
    doc->model().scalar(ScalarSlot::WbStartingCash) += 1000;
    doc->RecalculateDocument();
  }
  RecordingMessageSink sink;
  std::unique_ptr<CVRXDoc> doc;
};

// The dialog's OK, then the search: one undo step, which gives back the limits and
// counts before the dialog. The cash limit is the lowest the field takes (ten
// digits); with 98 properties a year the default analysis's savings stay above it.
TEST_F(MaximiseRunTest, DialogAndSearchAreOneUndoStep) {
  const std::vector<uint8_t> before = doc->DocumentBytes();
  const int undoBefore = doc->undoAvailable();
  std::vector<int> reports;
  {
    MaximiseRun run(*doc, sink);
    auto dialog = run.OpenLimitsDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->Type(kMinCash, "-9999999999"), EntryOutcome::Refused);
    ASSERT_NE(dialog->Type(kMaxLvr, "1000000000"), EntryOutcome::Refused);
    ASSERT_NE(dialog->Type(kMaxDsr, "1000000000"), EntryOutcome::Refused);
    ASSERT_TRUE(dialog->Ok());
    // The dialog alone offers no undo step: the run offers one for both.
    EXPECT_EQ(doc->undoAvailable(), undoBefore);
    run.PrepareSearch();
    MaximiseControl control;
    control.progress = [&reports](int year, int of) {
      EXPECT_EQ(of, 40);
      reports.push_back(year);
    };
    run.Finish(run.Search(control));
  }
  EXPECT_EQ(Counts(*doc), std::vector<double>(40, 98));
  EXPECT_EQ(doc->model().homeLoan(HomeLoanSlot::WbMaxLvr), 1e9);
  ASSERT_EQ(reports.size(), 40u);
  for (int y = 1; y <= 40; ++y) EXPECT_EQ(reports[static_cast<std::size_t>(y - 1)], y);

  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), undoBefore + 1);
  ASSERT_TRUE(doc->Undo());
  EXPECT_TRUE(doc->DocumentBytes() == before);
}

// A search cancelled after year 10, a cancelled dialog, and a run given up before
// searching all leave the document exactly as before the dialog: the same bytes, the
// same modified mark, the same undo steps (an undo still gives the state before the
// earlier change).
TEST_F(MaximiseRunTest, CancelLeavesTheDocumentAsBefore) {
  enum class Way { SearchCancelledAfterYear10, DialogCancelled, GivenUp };
  for (const Way way : {Way::SearchCancelledAfterYear10, Way::DialogCancelled, Way::GivenUp}) {
    SetUp();
    const bool modifiedBefore = doc->isModified();
    const int undoBefore = doc->undoAvailable();
    const int redoBefore = doc->redoCount();
    const std::vector<uint8_t> before = doc->DocumentBytes();
    std::vector<int> reports;
    {
      MaximiseRun run(*doc, sink);
      auto dialog = run.OpenLimitsDialog();
      ASSERT_NE(dialog, nullptr);
      ASSERT_NE(dialog->Type(kMaxLvr, "1000000000"), EntryOutcome::Refused);
      if (way == Way::DialogCancelled) {
        dialog->Cancel();
        run.Abandon();
      } else {
        ASSERT_TRUE(dialog->Ok());
        if (way == Way::SearchCancelledAfterYear10) {
          run.PrepareSearch();
          MaximiseControl control;
          control.progress = [&reports](int year, int) { reports.push_back(year); };
          control.cancelled = [&reports] { return !reports.empty() && reports.back() >= 10; };
          const MaximiseResult result = run.Search(control);
          EXPECT_EQ(result, MaximiseResult::Cancelled);
          run.Finish(result);
        }
        // GivenUp: the run is dropped after the dialog's OK.
      }
    }
    EXPECT_TRUE(doc->DocumentBytes() == before) << static_cast<int>(way);
    EXPECT_EQ(doc->isModified(), modifiedBefore);
    EXPECT_EQ(doc->undoAvailable(), undoBefore);
    EXPECT_EQ(doc->redoCount(), redoBefore);
    if (way == Way::SearchCancelledAfterYear10) {
      EXPECT_EQ(reports, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }
    // The earlier change is still the one an undo takes back.
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(doc->undoAvailable(), undoBefore - 1);
  }
}

// The fast search and the plain scan leave byte-identical documents, with the
// analysis's own limits and with generous ones; the limits of SetLimits are those
// the dialog stores.
TEST_F(MaximiseRunTest, FastAndLinearLeaveTheSameDocument) {
  for (const MaximiseLimits& limits : {MaximiseLimits{}, kGenerous, MaximiseLimits{0.0, 95.0, 60.0}}) {
    std::vector<std::vector<uint8_t>> results;
    for (const MaximiseMethod method : {MaximiseMethod::Fast, MaximiseMethod::Linear}) {
      SetUp();
      MaximiseRun run(*doc, sink);
      run.SetLimits(limits);
      run.PrepareSearch();
      run.Finish(run.Search({}, method));
      results.push_back(doc->DocumentBytes());
    }
    EXPECT_TRUE(results[0] == results[1]);
  }
  SetUp();
  MaximiseRun run(*doc, sink);
  run.SetLimits(kGenerous);
  EXPECT_EQ(doc->model().homeLoan(HomeLoanSlot::WbMinCashSavings), -1e15);
  EXPECT_EQ(doc->model().homeLoan(HomeLoanSlot::WbMaxLvr), 1e9);
  EXPECT_EQ(doc->model().homeLoan(HomeLoanSlot::WbMaxDsr), 1e9);
}

}  // namespace
}  // namespace vrx
