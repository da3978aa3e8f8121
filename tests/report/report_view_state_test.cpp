// The report the view shows: its page index (at most 100 pages, the message once
// when a list has more), the objects of a page, the screen's column of pages and
// where a printer's pages start. Figures are counted or worked by hand.

#include "report/report_view_state.h"

#include <gtest/gtest.h>

#include <string>

namespace vrx {
namespace {

// One text on each page, `breaks` page breaks between them.
CGrObjList ReportWithBreaks(int breaks) {
  CGrObjList report;
  for (int page = 0; page <= breaks; ++page) {
    if (page > 0) report.AddPageBreak();
    report.AddText({0, 0, 1000, -400}, "page " + std::to_string(page + 1), kFontNormal, 0, kBlack);
  }
  return report;
}

struct PageCase {
  const char* name;
  int breaks;
  int pages;         // reachable pages: breaks + 1, at most 100
  int messages;      // "Maximum report size exceeded" said this often
  const char* last;  // the text of the last reachable page
};

class PageIndexTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageIndexTest, PagesAndTheMessage) {
  const PageCase& c = GetParam();
  ReportViewState state;
  RecordingMessageSink messages;
  state.show("repiaa", ReportWithBreaks(c.breaks), messages);
  EXPECT_TRUE(state.showingReport());
  EXPECT_EQ(state.pageCount(), c.pages);
  ASSERT_EQ(static_cast<int>(messages.entries.size()), c.messages);
  for (const auto& m : messages.entries) EXPECT_EQ(m.text, kMaximumReportSize);
  // The last reachable page holds its own text alone, page break excluded.
  const auto [first, end] = state.pageObjects(c.pages - 1);
  ASSERT_EQ(end - first, 1u);
  EXPECT_EQ(state.objects().objects[first].text, c.last);
  // Nothing beyond it.
  const auto [beyondFirst, beyondEnd] = state.pageObjects(c.pages);
  EXPECT_EQ(beyondFirst, beyondEnd);
}

// Counted: n breaks make n + 1 pages; the 101st page is the one too many.
INSTANTIATE_TEST_SUITE_P(Breaks, PageIndexTest,
                         ::testing::Values(PageCase{"NoBreak", 0, 1, 0, "page 1"},
                                           PageCase{"NinetyNineBreaks", 99, 100, 0, "page 100"},
                                           PageCase{"HundredBreaks", 100, 100, 1, "page 100"},
                                           PageCase{"HundredFiftyBreaks", 150, 100, 1, "page 100"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ReportViewState, EmptyListIsOnePageAndTheSheetDropsTheReport) {
  ReportViewState state;
  RecordingMessageSink messages;
  state.show("prodc", CGrObjList{}, messages);
  EXPECT_EQ(state.pageCount(), 1);
  EXPECT_EQ(state.reportName(), "prodc");
  state.showSheet();
  EXPECT_EQ(state.mode(), ViewMode::Sheet);
  EXPECT_EQ(state.pageCount(), 0);
  EXPECT_TRUE(state.reportName().empty());
}

TEST(PageColumn, VisiblePagesAndCentring) {
  // 67 lines of 400 units: a pitch of 69 × 400 = 27,600.
  const PageColumn column{67, 400, 5};
  EXPECT_EQ(column.pitch(), 27600);
  EXPECT_EQ(column.height(), 138000);
  EXPECT_EQ(column.pagesIn(0, 1000), (std::pair{0, 0}));
  EXPECT_EQ(column.pagesIn(27000, 28000), (std::pair{0, 1}));  // across the first join
  EXPECT_EQ(column.pagesIn(27600, 55200), (std::pair{1, 1}));  // exactly the second page
  EXPECT_EQ(column.pagesIn(100000, 999999), (std::pair{3, 4}));  // clipped at the last
  EXPECT_GT(column.pagesIn(0, 0).first, column.pagesIn(0, 0).second);
  // A 30,000-unit window centres a 20,000-unit page 5,000 in; a narrower one starts at 0.
  EXPECT_EQ(PageColumnLeft(30000, 20000), 5000);
  EXPECT_EQ(PageColumnLeft(15000, 20000), 0);
}

struct LinesCase {
  const char* name;
  int printableHeight;
  int top;  // the printer's top offset
  int firstTop;
  int otherTop;  // hundredths of a cm
  int lineHeight;
  int lines;
};

class PrintLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(PrintLinesTest, LinesPerPrintedPage) {
  const LinesCase& c = GetParam();
  PageMetrics printer;
  printer.printableHeight = c.printableHeight;
  printer.top = c.top;
  ReportLayout layout;
  layout.firstPageTop = c.firstTop;
  layout.otherPagesTop = c.otherTop;
  EXPECT_EQ(PrintLinesPerPage(printer, layout, c.lineHeight), c.lines);
}

// By hand: 27,700 / 408 = 67.9; (27,700 − 635) / 408 = 66.3; a 2 cm top margin takes
// 2,000 more: 25,065 / 408 = 61.4; the larger of the two margins counts.
INSTANTIATE_TEST_SUITE_P(Printers, PrintLinesTest,
                         ::testing::Values(LinesCase{"NoOffsetNoMargin", 27700, 0, 0, 0, 408, 67},
                                           LinesCase{"TopOffset", 27700, 635, 0, 0, 408, 66},
                                           LinesCase{"FirstPageMargin", 27700, 635, 200, 0, 408, 61},
                                           LinesCase{"OtherPagesMargin", 27700, 635, 100, 200, 408, 61},
                                           LinesCase{"NoLineHeight", 27700, 0, 0, 0, 0, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PrintPageOrigin, MarginsFromThePapersEdge) {
  // The virtual A4 printer leaves 635 units unprintable at the left and the top.
  PageMetrics printer;
  printer.left = 635;
  printer.top = 635;
  ReportLayout layout;
  layout.firstPageLeft = 254;  // 2.54 cm: 2,540 units from the paper's edge
  layout.firstPageTop = 200;   // 2 cm
  layout.otherPagesLeft = 50;  // 0.5 cm lies inside the unprintable edge
  layout.otherPagesTop = 0;
  const PrintOrigin first = PrintPageOrigin(1, layout, printer);
  EXPECT_EQ(first.dx, 2540 - 635);
  EXPECT_EQ(first.dy, -(2000 + 635));
  const PrintOrigin second = PrintPageOrigin(2, layout, printer);
  EXPECT_EQ(second.dx, 0);
  EXPECT_EQ(second.dy, -635);
}

}  // namespace
}  // namespace vrx
