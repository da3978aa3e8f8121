/*
 * Splits a generated report's objects into pages and places those pages on screen and on a
 * printer. show indexes the pages with IndexPages and writes the page count into the object list;
 * pageObjects then reads a page from its indexed start to the next page break.
 */
#include "report/report_view_state.h"

#include <algorithm>

namespace vrx {

namespace {
// The page setup keeps its margins in hundredths of a centimetre; a page unit is a
// hundredth of a millimetre.
constexpr int kPageUnitsPerMarginUnit = 10;
}  // namespace

// A trailing page break still opens a page, one that starts at the list's end and so holds
// nothing: [text, break] gives starts {0, 2}.
PageIndex IndexPages(const CGrObjList& report) {
  PageIndex index;
  index.firstObjects.push_back(0);
  for (std::size_t i = 0; i < report.objects.size(); ++i) {
    if (report.objects[i].type != GrObjType::PageBreak) continue;
    if (static_cast<int>(index.firstObjects.size()) == kMostReportPages) {
      index.exceeded = true;
      break;
    }
    index.firstObjects.push_back(i + 1);
  }
  return index;
}

void ReportViewState::show(std::string_view name, CGrObjList report, MessageSink& messages) {
  mode_ = ViewMode::Report;
  name_ = std::string(name);
  objects_ = std::move(report);
  PageIndex index = IndexPages(objects_);
  pages_ = std::move(index.firstObjects);
  objects_.pageCount = static_cast<int32_t>(pages_.size());
  if (index.exceeded) messages.show(MessageKind::Warning, kMaximumReportSize);
}

void ReportViewState::showSheet() {
  mode_ = ViewMode::Sheet;
  name_.clear();
  objects_ = CGrObjList{};
  pages_.clear();
}

std::pair<std::size_t, std::size_t> ReportViewState::pageObjects(int page) const {
  if (page < 0 || page >= pageCount()) return {0, 0};
  const std::size_t first = pages_[static_cast<std::size_t>(page)];
  std::size_t end = first;
  while (end < objects_.objects.size() && objects_.objects[end].type != GrObjType::PageBreak) ++end;
  return {first, end};
}

std::pair<int, int> PageColumn::pagesIn(int top, int bottom) const {
  const int step = pitch();
  if (step <= 0 || pageCount <= 0 || bottom <= top) return {0, -1};
  // Integer division maps the band to pages: pitch 600 and band [500, 1300) give pages 0 to 2,
  // while a band below the column gives first > last.
  const int first = std::max(0, top / step);
  const int last = std::min(pageCount - 1, (bottom - 1) / step);
  return {first, last};
}

int PageColumnLeft(int windowWidth, int pageWidth) { return std::max(0, (windowWidth - pageWidth) / 2); }

PrintOrigin PrintPageOrigin(int page, const ReportLayout& layout, const PageMetrics& printer) {
  // Page 0 counts as the first page too. Margins × 10 give page units: a left margin of 254 with a
  // printer offset of 500 gives dx 2040.
  const bool first = page <= 1;
  const int left = (first ? layout.firstPageLeft : layout.otherPagesLeft) * kPageUnitsPerMarginUnit;
  const int top = (first ? layout.firstPageTop : layout.otherPagesTop) * kPageUnitsPerMarginUnit;
  return {std::max(0, left - printer.left), -(top + printer.top)};
}

int PrintLinesPerPage(const PageMetrics& printer, const ReportLayout& layout, int lineHeight) {
  if (lineHeight <= 0) return 0;
  const int topMargin = std::max(layout.firstPageTop, layout.otherPagesTop) * kPageUnitsPerMarginUnit;
  // Printable height 27000, top offset 400, top margins 0 and 100 and line height 500 give 25600 /
  // 500 = 51 lines.
  return std::max(0, printer.printableHeight - printer.top - topMargin) / lineHeight;
}

}  // namespace vrx
