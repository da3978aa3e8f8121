// The sheet's geometry: column and row positions worked out by hand from the widths
// at 100 % (label column 3810, value column 1905, gap 101.6, all in 0.01 mm, scaled
// by the zoom and rounded down), and the placement rules every zoom and row height
// must keep: cells inside the sheet, none overlapping, columns left to right.

#include "sheet/view.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vrx {

// Readable rectangles in failure messages.
static std::ostream& operator<<(std::ostream& os, const CellRect& r) {
  return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

struct Expected {
  int zoom;
  int rowHeight;
  int labelWidth;
  int columnWidth;
  int gap;
  int columnLeft[kValueColumns];
  int width;  // one gap right of column 5
};

struct ZoomName {
  std::string operator()(const testing::TestParamInfo<Expected>& info) const {
    return "Zoom" + std::to_string(info.param.zoom);
  }
};

class GeometryTest : public testing::TestWithParam<Expected> {};

TEST_P(GeometryTest, ColumnsAndRowsLieWhereTheZoomPutsThem) {
  const Expected& e = GetParam();
  SheetCells cells;
  const SheetGeometry g = LayoutSheetCells(cells, e.zoom, e.rowHeight, true);
  EXPECT_EQ(g.zoom, e.zoom);
  EXPECT_EQ(g.rowHeight, e.rowHeight);
  EXPECT_EQ(g.labelWidth, e.labelWidth);
  EXPECT_EQ(g.columnWidth, e.columnWidth);
  EXPECT_EQ(g.gap, e.gap);
  EXPECT_EQ(g.width, e.width);

  // Row r starts r row heights below a top margin of one gap.
  for (const int r : {1, 3, 24}) {
    const int top = e.gap + r * e.rowHeight;
    EXPECT_EQ(cells.labels[r].textRect, (CellRect{0, top, e.labelWidth, top + e.rowHeight})) << "row " << r;
    for (int c = 0; c < kValueColumns; ++c) {
      EXPECT_EQ(cells.values[ValueCellIndex(r, c)].textRect,
                (CellRect{e.columnLeft[c], top, e.columnLeft[c] + e.columnWidth, top + e.rowHeight}))
          << "row " << r << " column " << c;
    }
  }
  // The projection title spans row 0 from the label column to column 5's right edge.
  EXPECT_EQ(cells.labels[kProjectionTitleCell].textRect,
            (CellRect{0, e.gap, e.columnLeft[5] + e.columnWidth, e.gap + e.rowHeight}));
}

// Column 0 = label width + gap; column 1 = column 0 + column width + 3 gaps; then one
// column width each. At 100 %: 3810 + 101 = 3911; 3911 + 1905 + 303 = 6119; 8024,
// 9929, 11834, 13739; column 5 ends at 15644, the sheet at 15745. At 500 %: 19050,
// 9525, gap 508 (1016 × 5 / 10); 19558; 19558 + 9525 + 1524 = 30607; 40132, 49657,
// 59182, 68707; ends 78232, sheet 78740. At 1 %: 38, 19, gap 1; 39; 61, 80, 99, 118,
// 137; ends 156, sheet 157. At 33 %: 1257 (125,730 / 100), 628, gap 33 (33,528 /
// 1000); 1290; 1290 + 628 + 99 = 2017; 2645, 3273, 3901, 4529; ends 5157, sheet 5190.
INSTANTIATE_TEST_SUITE_P(
    Zooms, GeometryTest,
    testing::Values(Expected{100, 450, 3810, 1905, 101, {3911, 6119, 8024, 9929, 11834, 13739}, 15745},
                    Expected{500, 2250, 19050, 9525, 508, {19558, 30607, 40132, 49657, 59182, 68707}, 78740},
                    Expected{1, 5, 38, 19, 1, {39, 61, 80, 99, 118, 137}, 157},
                    Expected{33, 150, 1257, 628, 33, {1290, 2017, 2645, 3273, 3901, 4529}, 5190}),
    ZoomName{});

TEST(GeometryTest, CaptionsDateAndPanelFollowTheGridAt100) {
  // Row height 450, gap 101: the grid ends at 101 + 25 × 450 = 11351. The caption
  // boxes start a gap below (11452), their text a gap inside (11553 to 12003), the
  // boxes end a gap below that (12104). The date row is 12205 to 12655. The panel box
  // starts at 12756, its ten rows at 12857 and end at 17357, the box at 17458 and
  // the sheet a gap below, at 17559.
  SheetCells cells;
  const SheetGeometry g = LayoutSheetCells(cells, 100, 450, true);
  EXPECT_EQ(g.height, 17559);

  const CCell& input = cells.labels[kInputCaptionCell];
  EXPECT_TRUE(input.framed);
  EXPECT_EQ(input.frameRect, (CellRect{3911, 11452, 5816, 12104}));
  EXPECT_EQ(input.textRect, (CellRect{4012, 11553, 5715, 12003}));
  const CCell& cash = cells.labels[kCashCaptionCell];
  EXPECT_TRUE(cash.framed);
  EXPECT_EQ(cash.frameRect, (CellRect{6119, 11452, 15644, 12104}));
  EXPECT_EQ(cash.textRect, (CellRect{6220, 11553, 15543, 12003}));
  EXPECT_EQ(cells.labels[kDateCell].textRect, (CellRect{0, 12205, 3810, 12655}));
  EXPECT_EQ(cells.labels[kLegendCell].textRect, (CellRect{3911, 12205, 15644, 12655}));

  const CCell& frame = cells.panel[kPanelFrameCell];
  EXPECT_TRUE(frame.framed);
  EXPECT_EQ(frame.frameRect, (CellRect{0, 12756, 15644, 17458}));
  // Pair 0 on the panel's first row: caption in the label column, figure over
  // columns 0-1; the last pair nine rows lower; the picture over columns 2-5.
  EXPECT_EQ(cells.panel[0].textRect, (CellRect{101, 12857, 3810, 13307}));
  EXPECT_EQ(cells.panel[1].textRect, (CellRect{3911, 12857, 8024, 13307}));
  EXPECT_EQ(cells.panel[19].textRect, (CellRect{3911, 16907, 8024, 17357}));
  EXPECT_EQ(cells.panel[kPanelPictureCell].textRect, (CellRect{8125, 12857, 15543, 17357}));
}

TEST(GeometryTest, WithoutAPictureTheFiguresTakeItsSpace) {
  SheetCells cells;
  LayoutSheetCells(cells, 100, 450, false);
  EXPECT_EQ(cells.panel[1].textRect.right, 15644);  // column 5's right edge
  const CellRect& picture = cells.panel[kPanelPictureCell].textRect;
  EXPECT_EQ(picture.right - picture.left, 0);
}

TEST(GeometryTest, ZoomAndRowHeightAreKeptInRange) {
  SheetCells cells;
  const SheetGeometry small = LayoutSheetCells(cells, 0, 0, true);
  EXPECT_EQ(small.zoom, kMinZoom);
  EXPECT_GT(small.rowHeight, 0);
  const SheetGeometry large = LayoutSheetCells(cells, 100000, 2000000000, true);
  EXPECT_EQ(large.zoom, kMaxZoom);
  EXPECT_EQ(large.labelWidth, 19050);
  EXPECT_LT(large.rowHeight, 2000000000);
  EXPECT_GT(large.height, 25 * large.rowHeight);  // no wrap-around
}

TEST(GeometryTest, RowsOfTheCellsAreSet) {
  SheetCells cells;
  LayoutSheetCells(cells, 100, 450, true);
  for (int r = 0; r <= kLastSheetRow; ++r) {
    EXPECT_EQ(cells.labels[r].row, r);
    EXPECT_EQ(cells.labels[r].frameRect, cells.labels[r].textRect) << "row buttons cover the label";
    for (int c = 0; c < kValueColumns; ++c) EXPECT_EQ(cells.values[ValueCellIndex(r, c)].row, r);
  }
}

// ---------------------------------------------------------------------------
// Placement rules over zooms, row heights and both panel forms

struct Placement {
  int zoom;
  int rowHeight;
  bool hasPicture;
};
std::ostream& operator<<(std::ostream& os, const Placement& p) {
  return os << "zoom " << p.zoom << " row " << p.rowHeight << (p.hasPicture ? " picture" : "");
}

bool Overlap(const CellRect& a, const CellRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class PlacementTest : public testing::TestWithParam<Placement> {
 protected:
  void SetUp() override {
    const Placement& p = GetParam();
    geometry_ = LayoutSheetCells(cells_, p.zoom, p.rowHeight, p.hasPicture);
  }
  // The text rectangles of every cell that can be shown: labels 0-27 and 29, value
  // cells of rows 1-24, panel cells 0-20 (cell 21 is only the panel's frame).
  std::vector<std::pair<std::string, CellRect>> Shown() const {
    std::vector<std::pair<std::string, CellRect>> shown;
    for (int i = 0; i < kLabelCells; ++i) {
      if (i != 28) shown.emplace_back("label " + std::to_string(i), cells_.labels[i].textRect);
    }
    for (int i = ValueCellIndex(1, 0); i < kValueCells; ++i) {
      shown.emplace_back("value " + std::to_string(i), cells_.values[i].textRect);
    }
    for (int i = 0; i < kPanelFrameCell; ++i) {
      shown.emplace_back("panel " + std::to_string(i), cells_.panel[i].textRect);
    }
    return shown;
  }
  SheetCells cells_;
  SheetGeometry geometry_;
};

TEST_P(PlacementTest, EveryCellLiesInsideTheSheet) {
  const SheetGeometry& g = geometry_;
  auto inside = [&](const CellRect& r) {
    return 0 <= r.left && r.left <= r.right && r.right <= g.width && 0 <= r.top && r.top <= r.bottom &&
           r.bottom <= g.height;
  };
  for (const auto& [name, rect] : Shown()) EXPECT_TRUE(inside(rect)) << name << " " << rect;
  for (const int i : {kInputCaptionCell, kCashCaptionCell}) {
    EXPECT_TRUE(inside(cells_.labels[i].frameRect)) << "caption frame " << i;
  }
  EXPECT_TRUE(inside(cells_.panel[kPanelFrameCell].frameRect));
}

TEST_P(PlacementTest, NoTwoCellsOverlap) {
  const auto shown = Shown();
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      EXPECT_FALSE(Overlap(shown[i].second, shown[j].second)) << shown[i].first << " and " << shown[j].first;
    }
  }
  // Each caption's box holds its own text and nothing else; the panel's box holds
  // the panel's cells and nothing else.
  for (const int caption : {kInputCaptionCell, kCashCaptionCell}) {
    const CellRect& box = cells_.labels[caption].frameRect;
    for (const auto& [name, rect] : shown) {
      if (name == "label " + std::to_string(caption)) continue;
      EXPECT_FALSE(Overlap(box, rect)) << "caption " << caption << " box and " << name;
    }
  }
  const CellRect& panelBox = cells_.panel[kPanelFrameCell].frameRect;
  for (const auto& [name, rect] : shown) {
    if (name.starts_with("panel")) continue;
    EXPECT_FALSE(Overlap(panelBox, rect)) << "panel box and " << name;
  }
}

TEST_P(PlacementTest, ColumnsAscendAndRowsDescend) {
  for (int r = 1; r <= kLastSheetRow; ++r) {
    const CCell& label = cells_.labels[r];
    int previousRight = label.textRect.right;
    for (int c = 0; c < kValueColumns; ++c) {
      const CellRect& rect = cells_.values[ValueCellIndex(r, c)].textRect;
      EXPECT_LE(previousRight, rect.left) << "row " << r << " column " << c;
      EXPECT_LT(rect.left, rect.right);
      EXPECT_EQ(rect.top, label.textRect.top);
      previousRight = rect.right;
    }
    EXPECT_EQ(cells_.labels[r - 1].textRect.bottom, label.textRect.top) << "row " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(Zooms, PlacementTest,
                         testing::Values(Placement{1, 1, true}, Placement{1, 450, false}, Placement{37, 170, true},
                                         Placement{100, 450, true}, Placement{100, 450, false},
                                         Placement{250, 1100, true}, Placement{500, 1, false},
                                         Placement{500, 2250, true}, Placement{500, 2000000000, true}));

}  // namespace
}  // namespace vrx
