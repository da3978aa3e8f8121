#pragma once
// What the view keeps of the report it shows: the mode (a sheet or a report), the
// report's name (kept so that any later change can generate it again), its objects
// and the index of its pages; and the geometry of showing, printing and writing
// those pages. No drawing happens here: the window draws the objects of a page with
// DrawObject at the origins worked out below.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/objects.h"
#include "model/messages.h"
#include "model/settings.h"
#include "report/page_metrics.h"

namespace vrx {

/// The view shows at most this many pages of a report; later pages cannot be shown
/// or printed.
inline constexpr int kMostReportPages = 100;
inline constexpr std::string_view kMaximumReportSize = "Maximum report size exceeded";

/// What the view shows: a spreadsheet, or a report (the stored numbers of the two).
enum class ViewMode { Sheet = 0, Report = 3 };

/// The list position of the first object of each page: the first page starts at the
/// first object, and every page break starts a new page with the object after it.
/// Indexing stops at kMostReportPages pages; `exceeded` then says that the list goes
/// on beyond them.
struct PageIndex {
  std::vector<std::size_t> firstObjects;
  bool exceeded = false;
};
PageIndex IndexPages(const CGrObjList& report);

class ReportViewState {
 public:
  ViewMode mode() const { return mode_; }
  bool showingReport() const { return mode_ == ViewMode::Report; }
  const std::string& reportName() const { return name_; }
  const CGrObjList& objects() const { return objects_; }
  /// 1 to kMostReportPages while a report is shown; 0 otherwise.
  int pageCount() const { return static_cast<int>(pages_.size()); }

  /// Shows a newly generated report: keeps its name and objects, indexes its pages
  /// and says kMaximumReportSize on `messages` when it has more pages than the view
  /// can show (once for each generation).
  void show(std::string_view name, CGrObjList report, MessageSink& messages);
  /// Back to the spreadsheet: the report is dropped.
  void showSheet();

  /// The objects of page `page` (0-based) as list positions [first, end): from its
  /// first object to the next page break or the end of the list. Empty for a page
  /// that is not indexed.
  std::pair<std::size_t, std::size_t> pageObjects(int page) const;

  /// The zoom in force before printing or writing a PDF, while that goes on.
  int savedZoom = 0;
  /// The page being printed (0-based).
  int printPage = 0;

 private:
  ViewMode mode_ = ViewMode::Sheet;
  std::string name_;
  CGrObjList objects_;
  std::vector<std::size_t> pages_;
};

/// How the pages stand on the screen, one below the other, in page units at the
/// screen's zoom: each page takes its lines and one line above and below them.
struct PageColumn {
  int linesPerPage = 0;
  int lineHeight = 0;  // of the screen's normal report font
  int pageCount = 0;

  /// From the top of one page to the top of the next: (lines + 2) × line height.
  int pitch() const { return (linesPerPage + 2) * lineHeight; }
  /// The height of the whole column, the scroll range.
  int height() const { return pitch() * pageCount; }
  /// The pages (0-based, first and last) that meet the band [top, bottom) of the
  /// column; first > last when none does.
  std::pair<int, int> pagesIn(int top, int bottom) const;
};

/// Where the column of pages starts across a window: centred when the window is
/// wider than a page, else at the left edge.
int PageColumnLeft(int windowWidth, int pageWidth);

/// Where page `page` (1-based) is drawn on a printer, in page units from the top
/// left of its printable area, as the (dx, dy) of DrawObject: across, the page
/// setup's left margin measured from the paper's edge (never left of the printable
/// area); down, the top margin below the printer's top offset. The first page takes
/// the first page's margins, the others the other pages' ones.
struct PrintOrigin {
  int dx = 0;
  int dy = 0;
};
PrintOrigin PrintPageOrigin(int page, const ReportLayout& layout, const PageMetrics& printer);

/// The lines per page of a report laid out for printing: the lines of `lineHeight`
/// that fit in the printable height once the printer's top offset and the larger of
/// the two top margins have been taken off it, since every page's text starts that
/// far down.
int PrintLinesPerPage(const PageMetrics& printer, const ReportLayout& layout, int lineHeight);

}  // namespace vrx
