/*
 * Writes every table and record of an analysis model as plain text or as JSON at full precision.
 * Both writers walk the four row tables in the order RowTables gives, then the scalar records,
 * HorizonYear and the chattel records in one fixed order, so the text and JSON dumps list the same
 * fields in the same sequence. Numbers go through ShortestText; JsonNumber also turns a non-finite
 * value into null. The JSON is assembled by hand, so each writer places its own commas and line
 * breaks.
 */
#include "cli/dump.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace vrx::cli {
namespace {

// The tables in the order of the dump, each with the name it has in the model's
// description of the stored layout.
struct RowTable {
  std::string_view name;
  std::span<const YearSeries> rows;
};

struct DoubleRecord {
  std::string_view name;
  std::span<const double> values;
};

struct IntRecord {
  std::string_view name;
  std::span<const int16_t> values;
};

// The spans view the model's own storage, so the returned array is usable only while `m` lives.
std::array<RowTable, 4> RowTables(const AnalysisModel& m) {
  return {{{"InvestmentTable", m.investmentTable},
           {"ProjectionTable", m.projectionTable},
           {"IncomeTable", m.incomeTable},
           {"SaleTable", m.saleTable}}};
}

template <typename T>
void WriteJsonArray(std::ostream& out, std::span<const T> values) {
  out << '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out << ',';
    // A double goes through JsonNumber so that infinity or NaN becomes null; an int16 prints as a
    // plain integer.
    if constexpr (std::is_floating_point_v<T>) {
      out << JsonNumber(values[i]);
    } else {
      out << values[i];
    }
  }
  out << ']';
}

}  // namespace

std::string ShortestText(double v) {
  // 32 characters hold any double in its shortest round-trip form.
  char buffer[32];
  // Without a format argument, to_chars writes the shortest form that reads back exactly; a
  // failure sets ec, and "?" is returned instead.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  if (ec != std::errc{}) return "?";
  return std::string(buffer, end);
}

std::string JsonNumber(double v) { return std::isfinite(v) ? ShortestText(v) : std::string("null"); }

void WriteDumpText(std::ostream& out, const AnalysisModel& m) {
  for (const RowTable& table : RowTables(m)) {
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      // For example, row 3 of InvestmentTable holding 1 and 0.5 prints as "InvestmentTable[3]: 1
      // 0.5".
      out << table.name << '[' << r << "]:";
      for (double v : table.rows[r]) out << ' ' << ShortestText(v);
      out << '\n';
    }
  }
  auto writeDoubles = [&out](const DoubleRecord& record) {
    for (std::size_t i = 0; i < record.values.size(); ++i) {
      out << record.name << '[' << i << "] = " << ShortestText(record.values[i]) << '\n';
    }
  };
  auto writeInts = [&out](const IntRecord& record) {
    for (std::size_t i = 0; i < record.values.size(); ++i) {
      out << record.name << '[' << i << "] = " << record.values[i] << '\n';
    }
  };
  writeDoubles({"ModelScalars", m.modelScalars});
  writeDoubles({"HomeLoanRecord", m.homeLoanRecord});
  writeInts({"ModelOptions", m.modelOptions});
  writeInts({"ColumnYears", m.columnYears});
  out << "HorizonYear = " << m.horizonYear << '\n';
  writeDoubles({"ChattelValues", m.chattelValues});
  writeDoubles({"ChattelRates", m.chattelRates});
}

void WriteDumpJson(std::ostream& out, const AnalysisModel& m) {
  out << "{\n";
  for (const RowTable& table : RowTables(m)) {
    out << "  \"" << table.name << "\": [";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      // A comma goes before every row but the first, so the array has no trailing comma; an empty
      // table gives "[" and then "]" on the next line.
      out << (r == 0 ? "\n    " : ",\n    ");
      WriteJsonArray(out, std::span<const double>(table.rows[r]));
    }
    // Each row table ends with a comma because ModelScalars always follows it.
    out << "\n  ],\n";
  }
  auto key = [&out](std::string_view name) { out << "  \"" << name << "\": "; };
  key("ModelScalars");
  WriteJsonArray(out, std::span<const double>(m.modelScalars));
  out << ",\n";
  key("HomeLoanRecord");
  WriteJsonArray(out, std::span<const double>(m.homeLoanRecord));
  out << ",\n";
  key("ModelOptions");
  WriteJsonArray(out, std::span<const int16_t>(m.modelOptions));
  out << ",\n";
  key("ColumnYears");
  WriteJsonArray(out, std::span<const int16_t>(m.columnYears));
  out << ",\n";
  key("HorizonYear");
  out << m.horizonYear << ",\n";
  key("ChattelValues");
  WriteJsonArray(out, std::span<const double>(m.chattelValues));
  out << ",\n";
  key("ChattelRates");
  WriteJsonArray(out, std::span<const double>(m.chattelRates));
  // ChattelRates is the last key, so no comma follows it before the object closes.
  out << "\n}\n";
}

}  // namespace vrx::cli
