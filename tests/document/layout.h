#pragma once
// Test helpers: the places of the counted blocks in a file of the current layout,
// worked out from the stored layout (a 13-byte header, then each block as a 16-bit
// count and its elements), and little-endian patching of single fields.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "document/document_file.h"
#include "document/text_encoding.h"

namespace vrx::test {

struct CountField {
  const char* name;
  std::size_t offset;  // of the 16-bit count
  int max;             // the largest count the reader accepts
};

struct CurrentLayout {
  std::size_t width = 0;  // the picture width field
  std::size_t columnYears = 0, scalars = 0, options = 0, loanPeriods = 0, projection = 0, living = 0;
  std::size_t countryCode = 0;  // the last field of scale record 2
  std::vector<CountField> counts;
};

/// The layout of the file written for `content`, which must have no picture.
inline CurrentLayout LayoutOf(const DocumentContent& content) {
  CurrentLayout l;
  std::size_t o = 13;
  auto counted = [&](const char* name, int max, std::size_t elementBytes) {
    l.counts.push_back({name, o, max});
    const std::size_t at = o;
    o += 2 + static_cast<std::size_t>(max) * elementBytes;
    return at;
  };
  l.counts.push_back({"AnalysisTexts", o, 15});
  o += 2;
  for (const auto& t : content.model.analysisTexts) o += 2 + Utf8ToCp1252(t).size();
  l.width = o;
  o += 4;
  counted("InvestmentTable", 1025, 8);
  l.columnYears = counted("ColumnYears", 6, 2);
  l.scalars = counted("ModelScalars", 300, 8);
  counted("ChattelValues", 9, 8);
  counted("ChattelRates", 9, 8);
  l.loanPeriods = counted("LoanPeriods", 16, 2);
  counted("LoanCostByAmount", 9, 2);
  counted("RefinanceCostByAmount", 7, 2);
  l.options = counted("ModelOptions", 150, 2);
  l.counts.push_back({"ItemNames", o, 150});
  o += 2;
  for (const auto& t : content.model.itemNames) o += 2 + Utf8ToCp1252(t).size();
  counted("HomeLoanRecord", 200, 8);
  counted("CalculatorRecord", 30, 8);
  l.projection = counted("ProjectionTable", 8159, 8);
  o += 2 + Utf8ToCp1252(content.propertyNotes).size();
  l.counts.push_back({"IncomeTable", o, 1025});
  o += 2 + 2 * 1025 * 8;
  // Scale records: capacity, then 190, 200, 180 and 190 bytes of fields.
  l.counts.push_back({"DutyScaleCapacity", o, 10});
  o += 192;
  l.counts.push_back({"CommissionScaleCapacity", o, 10});
  o += 202;
  l.countryCode = o - 2;
  l.counts.push_back({"TaxScaleCapacity", o, 10});
  o += 182;
  l.counts.push_back({"OffsetScaleCapacity", o, 10});
  o += 192;
  l.living = o;
  return l;
}

inline void PutInt16(std::vector<uint8_t>& bytes, std::size_t at, int16_t v) {
  bytes[at] = static_cast<uint8_t>(v);
  bytes[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}

inline void PutDouble(std::vector<uint8_t>& bytes, std::size_t at, double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace vrx::test
