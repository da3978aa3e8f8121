// Undo and redo over whole-document images, and the modified flag that follows the
// saved state.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "document/document.h"

namespace vrx {
namespace {

std::unique_ptr<CVRXDoc> NewDoc(MessageSink& sink) {
  auto doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(Country::Australia), sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  return doc;
}

// One edit as a command makes it: snapshot, new price, the edit rule and recalculation.
void SetPrice(CVRXDoc& doc, double price) {
  doc.TakeSnapshot();
  doc.model().inv(InvRow::PropertyValue, 0) = price;
  OnInvestmentCellChanged(doc.model(), doc.MakeContext(Interactive::No), static_cast<int>(InvRow::PropertyValue), 0);
}

double Price(const CVRXDoc& doc) { return doc.model().inv(InvRow::PropertyValue, 0); }

TEST(Undo, OneChangeUndoneAndRedone) {
  NullMessageSink sink;
  auto doc = NewDoc(sink);
  const AnalysisModel before = doc->model();
  SetPrice(*doc, 800000);
  const AnalysisModel after = doc->model();
  ASSERT_NE(before.saleTable, after.saleTable);  // the if-sold rows follow the price

  ASSERT_TRUE(doc->Undo());
  // The whole model comes back, the tables the file does not keep included.
  EXPECT_TRUE(doc->model() == before);
  EXPECT_EQ(doc->undoAvailable(), 0);
  EXPECT_EQ(doc->redoCount(), 1);

  ASSERT_TRUE(doc->Redo());
  EXPECT_TRUE(doc->model() == after);
  EXPECT_EQ(doc->undoAvailable(), 1);
  EXPECT_EQ(doc->redoCount(), 0);
}

TEST(Undo, NewChangeAfterUndoRemovesRedo) {
  NullMessageSink sink;
  auto doc = NewDoc(sink);
  SetPrice(*doc, 800000);
  ASSERT_TRUE(doc->Undo());
  SetPrice(*doc, 900000);
  EXPECT_EQ(doc->redoCount(), 0);
  EXPECT_FALSE(doc->Redo());
  EXPECT_EQ(Price(*doc), 900000);
}

TEST(Undo, FiveUndosAfterSixChangesReturnTheFiveEarlierStatesInOrder) {
  NullMessageSink sink;
  auto doc = NewDoc(sink);
  // Prices 100,000 .. 600,000 typed one after the other over the default 750,000.
  for (int k = 1; k <= 6; ++k) SetPrice(*doc, 100000.0 * k);
  EXPECT_EQ(doc->undoAvailable(), 5);
  for (int k = 5; k >= 1; --k) {
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(Price(*doc), 100000.0 * k) << "undo back to change " << k;
  }
  EXPECT_FALSE(doc->Undo());
  EXPECT_EQ(Price(*doc), 100000.0);
  // And all five forward again.
  for (int k = 2; k <= 6; ++k) {
    ASSERT_TRUE(doc->Redo());
    EXPECT_EQ(Price(*doc), 100000.0 * k);
  }
  EXPECT_FALSE(doc->Redo());
}

TEST(Undo, NothingOfferedOnAFreshOrOpenedDocument) {
  NullMessageSink sink;
  auto doc = NewDoc(sink);
  EXPECT_EQ(doc->undoAvailable(), 0);
  EXPECT_EQ(doc->redoCount(), 0);
  EXPECT_FALSE(doc->isModified());
  SetPrice(*doc, 800000);
  SetPrice(*doc, 810000);
  ASSERT_TRUE(doc->Undo());
  ASSERT_TRUE(doc->OpenDocumentBytes(doc->DocumentBytes(), "x.vrx"));
  EXPECT_EQ(doc->undoAvailable(), 0);
  EXPECT_EQ(doc->redoCount(), 0);
  EXPECT_FALSE(doc->Undo());
  EXPECT_FALSE(doc->Redo());
  EXPECT_FALSE(doc->isModified());
}

TEST(Undo, ModifiedFlagFollowsTheSavedState) {
  NullMessageSink sink;
  auto doc = NewDoc(sink);
  SetPrice(*doc, 800000);
  EXPECT_TRUE(doc->isModified());
  // Standing in for a save: the state now equals the file.
  const std::string path = ::testing::TempDir() + "vrx-undo-flag.vrx";
  ASSERT_TRUE(doc->SaveDocument(path));
  EXPECT_FALSE(doc->isModified());
  ASSERT_TRUE(doc->Undo());
  EXPECT_TRUE(doc->isModified());  // the state before the save differs from the file
  ASSERT_TRUE(doc->Redo());
  EXPECT_FALSE(doc->isModified());  // back at the saved state
  std::remove(path.c_str());
}

TEST(Undo, CloseAsksAboutAStateThatDiffersFromTheFile) {
  RecordingMessageSink sink;
  auto doc = NewDoc(sink);
  EXPECT_TRUE(doc->QueryClose());
  EXPECT_TRUE(sink.entries.empty());
  SetPrice(*doc, 800000);
  // An untitled document cannot be saved without a name: closing does not go ahead.
  EXPECT_FALSE(doc->QueryClose());
  ASSERT_EQ(sink.entries.size(), 1u);
  EXPECT_EQ(sink.entries[0].text, "Save changes to Untitled?");
}

}  // namespace
}  // namespace vrx
