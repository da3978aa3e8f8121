#pragma once
// The work values of one report: texts and figures that the preparation computes from
// the analysis before a template is interpreted, for the figures and phrases that no
// sheet holds. The chart catalogue writes the series of a chart it draws into the
// table, so a template can print the charted figures under the chart.

#include <array>
#include <cstddef>
#include <string>

namespace vrx {

/// The report's texts (organisation name, repayment descriptions, title, ...).
struct ReportTexts {
  static constexpr int kSlots = 21;
  std::array<std::string, kSlots> values{};

  /// An empty text for a slot outside the table: template text chooses the slot.
  const std::string& at(int slot) const {
    static const std::string empty;
    return slot >= 0 && slot < kSlots ? values[static_cast<std::size_t>(slot)] : empty;
  }
};

/// The report's figures, zeroed for each generation.
struct ReportScalars {
  static constexpr int kSlots = 200;
  std::array<double, kSlots> values{};

  /// 0 for a slot outside the table.
  double at(int slot) const { return slot >= 0 && slot < kSlots ? values[static_cast<std::size_t>(slot)] : 0.0; }
};

/// 27 rows of figures by year 0..40, zeroed for each generation.
struct ReportTable {
  static constexpr int kRows = 27;
  static constexpr int kYears = 41;
  std::array<double, static_cast<std::size_t>(kRows) * kYears> cells{};

  static constexpr bool Contains(int row, int year) { return row >= 0 && row < kRows && year >= 0 && year < kYears; }
  /// 0 for a cell outside the table.
  double at(int row, int year) const {
    return Contains(row, year) ? cells[static_cast<std::size_t>(row) * kYears + static_cast<std::size_t>(year)] : 0.0;
  }
  /// The cell; the caller has checked Contains.
  double& cell(int row, int year) { return cells[static_cast<std::size_t>(row) * kYears + static_cast<std::size_t>(year)]; }
};

/// What a generation reads and writes beside the analysis.
struct ReportWork {
  ReportTexts texts;
  ReportScalars scalars;
  ReportTable table;
};

}  // namespace vrx
