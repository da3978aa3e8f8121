#include "document/document_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "document/byte_io.h"
#include "document/components.h"
#include "document/picture.h"
#include "document/text_encoding.h"

namespace vrx {
namespace {

using file_io::ByteReader;
using file_io::ByteWriter;

// The stored capacities of the counted blocks. They are the sizes of the model's
// tables; the writer always writes them whole and the reader refuses more.
constexpr int kInvestmentCells = static_cast<int>(InvRow::Count) * kYearCount;
constexpr int kProjectionCells = static_cast<int>(ProjRow::Count) * kYearCount;
constexpr int kIncomeHalfCells = kIncomeRowsPerPerson * kYearCount;
constexpr int kColumnCount = 6;
constexpr int kRefinanceCostItems = 7;
constexpr int kScaleCapacity = kMaxScaleItems;
constexpr int kMaxCount16 = std::numeric_limits<int16_t>::max();
static_assert(kInvestmentCells == 1025 && kProjectionCells == 8159 && kIncomeHalfCells == 1025);

// The picture stream is cut into chunks of this many bytes.

constexpr std::string_view kPlatformTag{"Win\0", 4};

// ---------------------------------------------------------------------------
// Writing.

void WriteString(ByteWriter& out, const std::string& utf8) {
  // A text longer than the count can hold is cut; CP1252 has one byte a character,
  // so the cut never splits one.
  const std::string bytes = Utf8ToCp1252(utf8);
  const std::string_view kept = Cp1252Prefix(bytes, kMaxCount16);
  out.int16(static_cast<int16_t>(kept.size()));
  out.bytes(kept);
}

template <class Strings>
void WriteStringList(ByteWriter& out, const Strings& strings) {
  out.int16(static_cast<int16_t>(strings.size()));
  for (const std::string& s : strings) WriteString(out, s);
}

template <class Table>
void WriteRowTable(ByteWriter& out, const Table& table) {
  out.int16(static_cast<int16_t>(table.size() * kYearCount));
  for (const YearSeries& row : table)
    for (double v : row) out.float64(v);
}

template <class Values>
void WriteDoubles(ByteWriter& out, const Values& values) {
  out.int16(static_cast<int16_t>(values.size()));
  for (double v : values) out.float64(v);
}

template <class Values>
void WriteInt16s(ByteWriter& out, const Values& values) {
  out.int16(static_cast<int16_t>(values.size()));
  for (int16_t v : values) out.int16(v);
}

template <class Values>
void WriteRawDoubles(ByteWriter& out, const Values& values) {
  for (double v : values) out.float64(v);
}

template <class Values>
void WriteRawInt16s(ByteWriter& out, const Values& values) {
  for (int16_t v : values) out.int16(v);
}

void WriteAnalysisBody(ByteWriter& out, const DocumentContent& content) {
  const AnalysisModel& m = content.model;
  WriteStringList(out, m.analysisTexts);
  WritePictureStream(out, content.picture);
  WriteRowTable(out, m.investmentTable);
  WriteInt16s(out, m.columnYears);
  WriteDoubles(out, m.modelScalars);
  WriteDoubles(out, m.chattelValues);
  WriteDoubles(out, m.chattelRates);
  WriteInt16s(out, m.loanPeriods);
  WriteInt16s(out, m.loanCostByAmount);
  WriteInt16s(out, m.refinanceCostByAmount);
  WriteInt16s(out, m.modelOptions);
  WriteStringList(out, m.itemNames);
  WriteDoubles(out, m.homeLoanRecord);
  WriteDoubles(out, m.calculatorRecord);
  WriteRowTable(out, m.projectionTable);
  WriteString(out, content.propertyNotes);

  // The income table: one count for both halves, the investor's rows, then the partner's.
  out.int16(static_cast<int16_t>(kIncomeHalfCells));
  for (const YearSeries& row : m.incomeTable)
    for (double v : row) out.float64(v);

  // Scale record 1: the stamp duty scale.
  const ActiveStampDutyScale& duty = content.dutyScale;
  out.int16(kScaleCapacity);
  out.int16(duty.count);
  WriteRawDoubles(out, duty.thresholds);
  WriteRawDoubles(out, duty.rates);
  WriteRawInt16s(out, duty.flat);
  out.float64(duty.base);

  // Scale record 2: the commission scale, its GST and the analysis's country.
  const ActiveCommissionScale& commission = content.commissionScale;
  out.int16(kScaleCapacity);
  out.int16(commission.count);
  WriteRawDoubles(out, commission.thresholds);
  WriteRawDoubles(out, commission.rates);
  WriteRawInt16s(out, commission.flat);
  out.float64(commission.flatFee);
  out.float64(commission.gst);
  out.int16(static_cast<int16_t>(m.country));

  // Scale records 3 and 4: the income tax scale and its offset scale.
  const TaxScaleSet& tax = content.taxScale.set;
  out.int16(kScaleCapacity);
  out.int16(tax.count);
  WriteRawDoubles(out, tax.thresholds);
  WriteRawDoubles(out, tax.rates);
  out.float64(tax.levyThreshold);
  out.float64(tax.levyRate);
  out.int16(tax.quarantineLosses);

  out.int16(kScaleCapacity);
  out.float64(tax.offsetBase);
  out.int16(tax.offsetCount);
  WriteRawDoubles(out, tax.offsetThresholds);
  WriteRawDoubles(out, tax.offsetRates);
  WriteRawInt16s(out, tax.offsetFlat);

  const std::size_t items = std::min<std::size_t>(m.livingExpenseList.size(), kMaxCount16);
  out.int16(static_cast<int16_t>(items));
  for (std::size_t i = 0; i < items; ++i) {
    WriteString(out, m.livingExpenseList[i].name);
    out.float64(m.livingExpenseList[i].annualAmount);
  }
}

// ---------------------------------------------------------------------------
// Reading.

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameKindTag(std::string_view read, std::string_view expected) {
  if (read.size() != expected.size()) return false;
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (FoldCase(read[i]) != FoldCase(expected[i])) return false;
  }
  return true;
}

/// The tag bytes as they may appear in a message: control bytes become '?'.
std::string ShownTag(std::string_view tag) {
  std::string shown = Cp1252ToUtf8(tag);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return shown;
}

/// How a short read in a block is told: most blocks with the information icon, the
/// income table and the scale records in a plain box.
enum class ShortReadBox { Information, Plain };

class DocumentReader {
 public:
  DocumentReader(std::span<const uint8_t> file, DocumentContent& content, MessageSink& messages)
      : in_(file), content_(content), model_(content.model), messages_(messages) {}

  ReadOutcome read(DocumentKind kind);

 private:
  // Each failure shows its message once, keeps the first problem and returns false,
  // so reads chain with &&.
  bool fail(ReadProblem problem, MessageKind kind, std::string_view text) {
    if (!failed_) {
      messages_.show(kind, text);
      outcome_.problem = problem;
    }
    failed_ = true;
    return false;
  }
  bool cutShort(ShortReadBox box = ShortReadBox::Information) {
    // The version-6 layout tells a short read as a fault of the file's structure, and
    // the current one as a file of a later edition, as the program that wrote them did.
    if (legacy_) return fail(ReadProblem::Truncated, MessageKind::Warning, kFileStructureProblem);
    return fail(ReadProblem::Truncated,
                box == ShortReadBox::Information ? MessageKind::Information : MessageKind::Warning,
                kNeedsLaterEdition);
  }
  bool badStructure() { return fail(ReadProblem::Structure, MessageKind::Warning, kFileStructureProblem); }
  bool wrongKind() { return fail(ReadProblem::WrongKind, MessageKind::Warning, kWrongFileType); }
  bool laterVersion() { return fail(ReadProblem::LaterVersion, MessageKind::Information, kNeedsLaterEdition); }
  /// A tag that is not a version this program reads, shown as read. A file too short
  /// for a tag is told the same way, but it is a file cut short.
  bool refuseVersion(std::string_view tag, ReadProblem problem = ReadProblem::VersionRefused) {
    std::string text(kIncorrectFileVersion);
    text.append(ShownTag(tag));
    return fail(problem, MessageKind::Warning, text);
  }

  bool readCount(int max, int& count, ShortReadBox box = ShortReadBox::Information) {
    int16_t n = 0;
    if (!in_.int16(n)) return cutShort(box);
    if (n < 0 || n > max) return badStructure();
    count = n;
    return true;
  }

  bool readString(std::string& out, ShortReadBox box = ShortReadBox::Information) {
    int16_t n = 0;
    if (!in_.int16(n)) return cutShort(box);
    std::string bytes;
    if (n > 0 && !in_.bytes(static_cast<std::size_t>(n), bytes)) return cutShort(box);
    out = Cp1252ToUtf8(bytes);  // a count of 0 or less is an empty text
    return true;
  }

  template <class Strings>
  bool readStringList(Strings& strings) {
    int count = 0;
    if (!readCount(static_cast<int>(strings.size()), count)) return false;
    for (int i = 0; i < count; ++i) {
      if (!readString(strings[static_cast<std::size_t>(i)])) return false;
    }
    return true;
  }

  // A counted array: the count, then that many elements into the first places.
  template <class Values>
  bool readCountedDoubles(Values& values, ShortReadBox box = ShortReadBox::Information) {
    int count = 0;
    if (!readCount(static_cast<int>(values.size()), count, box)) return false;
    return readDoubles(values.data(), count, box);
  }
  template <class Values>
  bool readCountedInt16s(Values& values) {
    int count = 0;
    if (!readCount(static_cast<int>(values.size()), count)) return false;
    return readInt16s(values.data(), count);
  }
  bool readDoubles(double* values, int count, ShortReadBox box = ShortReadBox::Information) {
    for (int i = 0; i < count; ++i) {
      if (!in_.float64(values[i])) return cutShort(box);
    }
    return true;
  }
  bool readInt16s(int16_t* values, int count, ShortReadBox box = ShortReadBox::Information) {
    for (int i = 0; i < count; ++i) {
      if (!in_.int16(values[i])) return cutShort(box);
    }
    return true;
  }

  template <class Table>
  bool readRowCells(Table& table, int firstRow, int count, ShortReadBox box) {
    for (int k = 0; k < count; ++k) {
      if (!in_.float64(table[static_cast<std::size_t>(firstRow + k / kYearCount)][k % kYearCount]))
        return cutShort(box);
    }
    return true;
  }
  template <class Table>
  bool readCountedRowTable(Table& table) {
    int count = 0;
    if (!readCount(static_cast<int>(table.size()) * kYearCount, count)) return false;
    return readRowCells(table, 0, count, ShortReadBox::Information);
  }

  /// The capacity field of a scale record (files from 7.2 on): at most ten items.
  bool readCapacity(int& capacity) {
    if (version_ < 720) {
      capacity = kScaleCapacity;
      return true;
    }
    return readCount(kScaleCapacity, capacity, ShortReadBox::Plain);
  }

  bool readHeaderAndDispatch(DocumentKind kind);
  bool readCurrentBody();
  bool readVersion6Body(uint8_t minor);
  bool readComponentHeader(DocumentKind kind, const std::string& tag);
  void applyOlderLayoutGates();
  bool readPictureStream();
  bool readScaleRecords();
  void afterBody();

  ByteReader in_;
  DocumentContent& content_;
  AnalysisModel& model_;
  MessageSink& messages_;
  int version_ = 0;
  bool failed_ = false;
  bool legacy_ = false;
  ReadOutcome outcome_;
};

ReadOutcome DocumentReader::read(DocumentKind kind) {
  outcome_.ok = readHeaderAndDispatch(kind) && !failed_;
  outcome_.fileVersion = version_;
  return outcome_;
}

bool DocumentReader::readHeaderAndDispatch(DocumentKind kind) {
  std::string tag;
  if (!in_.bytes(4, tag)) {
    (void)in_.bytes(in_.left(), tag);  // what there is, to show; the bytes left always read
    return refuseVersion(tag, ReadProblem::Truncated);
  }
  content_.versionText = tag;
  const auto b = [&](int i) { return static_cast<uint8_t>(tag[static_cast<std::size_t>(i)]); };
  // The tag is a lineage letter, a digit, a point and a digit: "V8.1".
  if ((b(0) != 'V' && b(0) != 'N' && b(0) != 'P') || !IsDigit(b(1)) || b(2) != '.' || !IsDigit(b(3)))
    return refuseVersion(tag);
  // The P lineage and versions 4 and 5 have layouts of their own that this program
  // does not convert; such files are refused by their tag.
  if (b(0) == 'P' || b(1) == '4' || b(1) == '5') return refuseVersion(tag);
  if (kind != DocumentKind::Analysis) return readComponentHeader(kind, tag);
  if (b(1) == '6') return readVersion6Body(b(3));

  std::string digit;
  if (!in_.bytes(1, digit)) return cutShort();
  if (!IsDigit(static_cast<uint8_t>(digit[0]))) return refuseVersion(tag);
  content_.versionText += digit;
  version_ = 100 * (b(1) - '0') + 10 * (b(3) - '0') + (digit[0] - '0');
  if (version_ > ProgramVersion) return laterVersion();

  std::string kindTag;
  if (!in_.bytes(4, kindTag)) return cutShort();
  if (!SameKindTag(kindTag, DocumentKindTag(kind))) return wrongKind();
  std::string marker;
  if (!in_.bytes(4, marker)) return cutShort();
  in_.reversed = marker[0] == 'M';
  return readCurrentBody();
}

// Component files share the header; from 6.2 on they carry the kind and the marker.
// Their version is the same whole-number formula as a document's, so a component of
// a later version is refused the same way.
bool DocumentReader::readComponentHeader(DocumentKind kind, const std::string& tag) {
  std::string digit;
  if (!in_.bytes(1, digit)) return cutShort();
  if (!IsDigit(static_cast<uint8_t>(digit[0]))) return refuseVersion(tag);
  content_.versionText += digit;
  version_ = 100 * (tag[1] - '0') + 10 * (tag[3] - '0') + (digit[0] - '0');
  if (version_ > ProgramVersion) return laterVersion();
  if (version_ >= 620) {
    std::string kindTag;
    std::string marker;
    if (!in_.bytes(4, kindTag)) return cutShort();
    if (!SameKindTag(kindTag, DocumentKindTag(kind))) return wrongKind();
    if (!in_.bytes(4, marker)) return cutShort();
    in_.reversed = marker[0] == 'M';
  }
  outcome_.bodyOffset = in_.position();
  outcome_.bigEndian = in_.reversed;
  return true;
}

bool DocumentReader::readPictureStream() {
  switch (ReadPictureStream(in_, content_.picture)) {
    case PictureStreamRead::Cut: return cutShort();
    case PictureStreamRead::Dropped:
      outcome_.problem = ReadProblem::PictureDropped;
      messages_.show(MessageKind::Information, kPictureDropped);
      break;
    case PictureStreamRead::Read: break;
  }
  return true;
}

bool DocumentReader::readCurrentBody() {
  AnalysisModel& m = model_;
  const int v = version_;
  if (!readStringList(m.analysisTexts)) return false;

  if (v >= 720) {
    content_.picture.clear();
    uint32_t width = 0;
    if (!in_.unsigned32(width)) return cutShort();
    if (width != 0 && !readPictureStream()) return false;
    if (!readCountedRowTable(m.investmentTable)) return false;
    if (!readCountedInt16s(m.columnYears)) return false;
    m.horizonYear = m.columnYears[5];
  } else {
    if (!readRowCells(m.investmentTable, 0, kInvestmentCells, ShortReadBox::Information)) return false;
    if (!in_.int16(m.horizonYear)) return cutShort();
    if (!readInt16s(m.columnYears.data(), kColumnCount)) return false;
  }

  if (!readCountedDoubles(m.modelScalars)) return false;
  if (v < 721) m.modelScalars[218] = 150;

  if (v >= 720) {
    if (!readCountedDoubles(m.chattelValues) || !readCountedDoubles(m.chattelRates)) return false;
    if (!readCountedInt16s(m.loanPeriods) || !readCountedInt16s(m.loanCostByAmount) ||
        !readCountedInt16s(m.refinanceCostByAmount))
      return false;
  } else {
    if (!readDoubles(m.chattelValues.data(), kChattelItems) || !readDoubles(m.chattelRates.data(), kChattelItems))
      return false;
    if (!readInt16s(m.loanPeriods.data(), kLoanPeriodSettings) ||
        !readInt16s(m.loanCostByAmount.data(), kChattelItems) ||
        !readInt16s(m.refinanceCostByAmount.data(), kRefinanceCostItems))
      return false;
  }

  if (!readCountedInt16s(m.modelOptions)) return false;
  if (v < 731) {
    // The three after-the-home-loan choices of linked loans were one flag.
    m.modelOptions[117] = m.modelOptions[13];
    m.modelOptions[119] = m.modelOptions[13];
  }
  if (v < 753) {
    // The transfer fee was always computed before it could be entered.
    m.modelScalars[296] = 0;
    m.modelOptions[132] = 1;
  }

  if (!readStringList(m.itemNames)) return false;
  if (m.itemNames[124].empty()) m.itemNames[124] = "Debt income ratio";

  if (!readCountedDoubles(m.homeLoanRecord) || !readCountedDoubles(m.calculatorRecord)) return false;
  if (!readCountedRowTable(m.projectionTable)) return false;

  if (v >= 720) {
    if (!readString(content_.propertyNotes)) return false;
  } else {
    uint32_t n = 0;
    std::string bytes;
    if (!in_.unsigned32(n)) return cutShort();
    if (n > 0 && !in_.bytes(n, bytes)) return cutShort();
    content_.propertyNotes = Cp1252ToUtf8(bytes);
  }

  // The income table: one count for both halves. The per-person taxable income
  // without the investment is derived from row 10 by every recalculation, so the copy
  // the older program kept of it needs no filling here.
  int incomeCount = 0;
  if (!readCount(kIncomeHalfCells, incomeCount, ShortReadBox::Plain)) return false;
  if (!readRowCells(m.incomeTable, 0, incomeCount, ShortReadBox::Plain)) return false;
  if (!readRowCells(m.incomeTable, kIncomeRowsPerPerson, incomeCount, ShortReadBox::Plain)) return false;

  if (!readScaleRecords()) return false;

  int items = 0;
  if (!readCount(kMaxCount16, items)) return false;
  m.livingExpenseList.clear();
  for (int i = 0; i < items; ++i) {
    CExpItem item;
    if (!readString(item.name) || !in_.float64(item.annualAmount)) return cutShort();
    m.livingExpenseList.push_back(std::move(item));
  }
  afterBody();
  return true;
}

bool DocumentReader::readScaleRecords() {
  AnalysisModel& m = model_;
  const int v = version_;
  constexpr auto kPlain = ShortReadBox::Plain;
  int capacity = 0;

  // Scale record 1: stamp duty. A stored capacity below ten leaves the items above
  // it as they were.
  ActiveStampDutyScale& duty = content_.dutyScale;
  if (!readCapacity(capacity)) return false;
  if (!in_.int16(duty.count)) return cutShort(kPlain);
  if (!readDoubles(duty.thresholds.data(), capacity, kPlain) || !readDoubles(duty.rates.data(), capacity, kPlain) ||
      !readInt16s(duty.flat.data(), capacity, kPlain) || !in_.float64(duty.base))
    return cutShort(kPlain);

  if (v < 820) {
    // Older files kept no deductible interest; it follows from the interest paid, the
    // share that is not deductible and the capitalised part when that is not deductible.
    for (int y = 1; y <= kLastYear; ++y) {
      const double capitalised = m.modelOptions[32] == 0 ? m.projectionTable[33][y] : 0.0;
      m.projectionTable[151][y] =
          (1.0 - m.projectionTable[152][y] / 100.0) * (m.investmentTable[12][y] - capitalised);
    }
  }

  // Scale record 2: commission, then the GST (from 7.01) and the country (from 8.0).
  ActiveCommissionScale& commission = content_.commissionScale;
  if (!readCapacity(capacity)) return false;
  if (!in_.int16(commission.count)) return cutShort(kPlain);
  if (!readDoubles(commission.thresholds.data(), capacity, kPlain) ||
      !readDoubles(commission.rates.data(), capacity, kPlain) ||
      !readInt16s(commission.flat.data(), capacity, kPlain) || !in_.float64(commission.flatFee))
    return cutShort(kPlain);
  if (v >= 701 && !in_.float64(commission.gst)) return cutShort(kPlain);
  int16_t country = 0;
  if (v >= 800 && !in_.int16(country)) return cutShort(kPlain);
  // A code outside the three countries reads as Australia, the country of old files.
  if (country < 0 || country >= kCountryCount) country = 0;
  if (static_cast<Country>(country) != m.country) {
    m.country = static_cast<Country>(country);
    outcome_.countryChanged = true;
  }

  // Scale record 3: the income tax brackets, the levy and (from 7.23) the quarantine flag.
  TaxScaleSet& tax = content_.taxScale.set;
  if (!readCapacity(capacity)) return false;
  if (!in_.int16(tax.count)) return cutShort(kPlain);
  if (!readDoubles(tax.thresholds.data(), capacity, kPlain) || !readDoubles(tax.rates.data(), capacity, kPlain) ||
      !in_.float64(tax.levyThreshold) || !in_.float64(tax.levyRate))
    return cutShort(kPlain);
  if (v >= 723 && !in_.int16(tax.quarantineLosses)) return cutShort(kPlain);

  // Scale record 4: the offset scale, in full from 7.54 on.
  if (v >= 754) {
    if (!readCapacity(capacity)) return false;
    if (!in_.float64(tax.offsetBase) || !in_.int16(tax.offsetCount)) return cutShort(kPlain);
    if (!readDoubles(tax.offsetThresholds.data(), capacity, kPlain) ||
        !readDoubles(tax.offsetRates.data(), capacity, kPlain) ||
        !readInt16s(tax.offsetFlat.data(), capacity, kPlain))
      return cutShort(kPlain);
  } else if (v >= 725) {
    // The offset was a base amount withdrawn at one rate above one threshold.
    double t = 0;
    double r = 0;
    if (!in_.float64(tax.offsetBase) || !in_.float64(t) || !in_.float64(r)) return cutShort(kPlain);
    tax.offsetCount = 2;
    tax.offsetThresholds[0] = 0;
    tax.offsetRates[0] = 0;
    tax.offsetFlat[0] = 0;
    tax.offsetFlat[1] = 0;
    tax.offsetThresholds[1] = t;
    tax.offsetRates[1] = -r;
  } else {
    tax.offsetCount = 1;
    tax.offsetBase = 0;
    tax.offsetThresholds[0] = 0;
    tax.offsetRates[0] = 0;
    tax.offsetFlat[0] = 0;
  }
  return true;
}

bool DocumentReader::readVersion6Body(uint8_t minor) {
  legacy_ = true;
  AnalysisModel& m = model_;
  // Version 6.0 has no revision digit; it is read as digit 0, which also decides the
  // gates below that depend on the digit.
  uint8_t digit = '0';
  bool hasDigit = false;
  if (minor == '0') {
    // Five fixed 55-byte texts, each ending at its first zero byte.
    for (int i = 0; i < 5; ++i) {
      std::string field;
      if (!in_.bytes(55, field)) return cutShort();
      field = field.substr(0, field.find('\0'));
      m.analysisTexts[static_cast<std::size_t>(i)] = Cp1252ToUtf8(field);
    }
  } else {
    std::string d;
    if (!in_.bytes(1, d)) return cutShort();
    if (IsDigit(static_cast<uint8_t>(d[0]))) {
      digit = static_cast<uint8_t>(d[0]);
      hasDigit = true;
      content_.versionText += d;
    } else {
      in_.stepBack(1);
    }
    if (minor > '1') {
      std::string kindTag;
      std::string marker;
      if (!in_.bytes(4, kindTag)) return cutShort();
      if (!SameKindTag(kindTag, DocumentKindTag(DocumentKind::Analysis)))
        return wrongKind();
      if (!in_.bytes(4, marker)) return cutShort();  // version 6 was never written big-endian
    }
    if (!readStringList(m.analysisTexts)) return false;
  }
  version_ = 600 + 10 * (minor - '0') + (digit - '0');
  const int v = version_;

  if (!readRowCells(m.investmentTable, 0, kInvestmentCells, ShortReadBox::Information)) return false;
  if (!in_.int16(m.horizonYear)) return cutShort();
  if (!readInt16s(m.columnYears.data(), kColumnCount)) return false;
  if (!readCountedDoubles(m.modelScalars)) return false;
  if (!readDoubles(m.chattelValues.data(), kChattelItems) || !readDoubles(m.chattelRates.data(), kChattelItems))
    return false;
  const int periods = !hasDigit ? 8 : (v < 622 ? 12 : 16);
  if (!readInt16s(m.loanPeriods.data(), periods)) return false;
  if (!readInt16s(m.loanCostByAmount.data(), kChattelItems) ||
      !readInt16s(m.refinanceCostByAmount.data(), kRefinanceCostItems))
    return false;
  int options = 0;
  if (!readCount(static_cast<int>(m.modelOptions.size()), options)) return false;
  if (!readInt16s(m.modelOptions.data(), options)) return false;
  if (options <= 33) m.modelOptions[33] = 0;
  m.modelScalars[218] = 150;

  // The taxable incomes without the investment of years 1..40, per person; year 0
  // keeps what it holds.
  for (int person = 0; person < 2; ++person) {
    YearSeries& taxable = m.incomeTable[static_cast<std::size_t>(10 + person * kIncomeRowsPerPerson)];
    if (!readDoubles(taxable.data() + 1, kLastYear)) return false;
  }

  int names = 0;
  if (!readCount(static_cast<int>(m.itemNames.size()), names)) return false;
  for (int i = 0; i < names; ++i) {
    std::string& name = m.itemNames[static_cast<std::size_t>(i)];
    if (minor == '0') {
      // Fixed 22-byte fields of at most 21 characters, padded with blanks.
      std::string field;
      if (!in_.bytes(22, field)) return cutShort();
      field = field.substr(0, std::min(field.find('\0'), std::size_t{21}));
      while (!field.empty() && (field.back() == ' ' || field.back() == '\n')) field.pop_back();
      name = Cp1252ToUtf8(field);
    } else if (!readString(name)) {
      return false;
    }
  }

  if (!readCountedDoubles(m.homeLoanRecord) || !readCountedDoubles(m.calculatorRecord) ||
      !readCountedRowTable(m.projectionTable))
    return false;

  const bool early = minor == '0' || minor == '1';
  if (early) {
    if (!readString(content_.propertyNotes)) return false;
  } else {
    uint32_t n = 0;
    std::string bytes;
    if (!in_.unsigned32(n)) return cutShort();
    if (n > 0 && !in_.bytes(n, bytes)) return cutShort();
    content_.propertyNotes = Cp1252ToUtf8(bytes);
  }

  if (early && digit < '4') {
    // Blocks of a feature long gone: each a byte count and its bytes.
    for (int i = 0; i < 25; ++i) {
      int16_t n = 0;
      if (!in_.int16(n)) return cutShort();
      if (n > 0 && !in_.skip(static_cast<std::size_t>(n))) return cutShort();
    }
  }
  if (!(early && (digit < '2')) ) {
    int incomeCount = 0;
    if (!readCount(kIncomeHalfCells, incomeCount)) return false;
    if (!readRowCells(m.incomeTable, 0, incomeCount, ShortReadBox::Plain) ||
        !readRowCells(m.incomeTable, kIncomeRowsPerPerson, incomeCount, ShortReadBox::Plain))
      return false;
    if (!early && digit >= '1') {
      // Stamp duty and commission, then the tax scale; ten items each, no capacity.
      ActiveStampDutyScale& duty = content_.dutyScale;
      if (!in_.int16(duty.count) || !readDoubles(duty.thresholds.data(), kScaleCapacity) ||
          !readDoubles(duty.rates.data(), kScaleCapacity) || !readInt16s(duty.flat.data(), kScaleCapacity) ||
          !in_.float64(duty.base))
        return cutShort();
      ActiveCommissionScale& commission = content_.commissionScale;
      if (!in_.int16(commission.count) || !readDoubles(commission.thresholds.data(), kScaleCapacity) ||
          !readDoubles(commission.rates.data(), kScaleCapacity) ||
          !readInt16s(commission.flat.data(), kScaleCapacity) || !in_.float64(commission.flatFee))
        return cutShort();
      commission.gst = 0;
      TaxScaleSet& tax = content_.taxScale.set;
      if (!in_.int16(tax.count) || !readDoubles(tax.thresholds.data(), kScaleCapacity) ||
          !readDoubles(tax.rates.data(), kScaleCapacity) || !in_.float64(tax.levyThreshold) ||
          !in_.float64(tax.levyRate))
        return cutShort();
      tax.quarantineLosses = 0;

      m.livingExpenseList.clear();
      if (digit >= '2') {
        int items = 0;
        if (!readCount(kMaxCount16, items)) return false;
        for (int i = 0; i < items; ++i) {
          CExpItem item;
          if (!readString(item.name) || !in_.float64(item.annualAmount)) return cutShort();
          m.livingExpenseList.push_back(std::move(item));
        }
      } else {
        // The list was the eighteen fixed items, without the mortgage payments.
        for (int i = 0; i < kLivingExpenseItems; ++i) {
          if (i == 3) continue;
          m.livingExpenseList.push_back({m.itemNames[static_cast<std::size_t>(14 + i)], m.modelScalars[120 + i]});
        }
      }
    }
  }
  applyOlderLayoutGates();
  return true;
}

// A version-6 file predates every change the current reader converts: the same
// conversions bring it up to date, as they do a 7.0 file.
void DocumentReader::applyOlderLayoutGates() {
  AnalysisModel& m = model_;
  m.modelOptions[117] = m.modelOptions[13];
  m.modelOptions[119] = m.modelOptions[13];
  m.modelScalars[296] = 0;
  m.modelOptions[132] = 1;
  if (m.itemNames[124].empty()) m.itemNames[124] = "Debt income ratio";
  for (int y = 1; y <= kLastYear; ++y) {
    const double capitalised = m.modelOptions[32] == 0 ? m.projectionTable[33][y] : 0.0;
    m.projectionTable[151][y] = (1.0 - m.projectionTable[152][y] / 100.0) * (m.investmentTable[12][y] - capitalised);
  }
  if (m.country != Country::Australia) {
    m.country = Country::Australia;
    outcome_.countryChanged = true;
  }
  TaxScaleSet& tax = content_.taxScale.set;
  tax.offsetCount = 1;
  tax.offsetBase = 0;
  tax.offsetThresholds[0] = 0;
  tax.offsetRates[0] = 0;
  tax.offsetFlat[0] = 0;
  afterBody();
}

void DocumentReader::afterBody() {
  AnalysisModel& m = model_;
  const int v = version_;
  auto& s = m.modelScalars;
  auto& inv = m.investmentTable;
  auto& proj = m.projectionTable;

  if (v < 734) s[254] = s[1] - s[22];
  proj[108][0] = std::max(proj[108][0], proj[108][1]);
  if (v >= 750) return;

  // Older files had one set of rent and rate inputs; it is spread into the market and
  // NRAS blocks that later versions keep apart.
  s[292] = s[139];
  s[293] = s[139];
  s[277] = s[8];
  s[289] = s[97];
  for (int i = 0; i < 6; ++i) s[278 + i] = s[13 + i];
  s[284] = s[19];
  s[285] = s[0];
  s[286] = s[157];
  s[287] = s[199];
  s[288] = s[20];
  for (int i = 0; i < 11; ++i) s[264 + i] = s[278 + i];
  s[263] = s[8];
  s[275] = s[97];
  const double f = std::max(0.001, 1.0 - s[237] / 100.0);
  // The incentive years are a small count; anything else reads as none.
  const double years = s[238];
  const int n = (std::isfinite(years) && years > 0 && years < 1000) ? static_cast<int>(years) : 0;
  if (m.modelOptions[116] > 0) {
    s[276] = s[9];
    s[290] = s[9] / f;
    for (int y = 1; y <= kLastYear; ++y) {
      proj[125][y] = inv[10][y];
      proj[126][y] = y <= n ? inv[10][y] / f : inv[10][y];
      proj[122][y] = inv[11][y];
      proj[121][y] = inv[13][y] - inv[11][y];
    }
  } else {
    s[290] = s[9];
    s[276] = s[9] * f;
    for (int y = 1; y <= kLastYear; ++y) {
      proj[126][y] = inv[10][y];
      proj[125][y] = y <= n ? inv[10][y] * f : inv[10][y];
      proj[124][y] = inv[11][y];
      proj[123][y] = inv[13][y] - inv[11][y];
    }
  }
}

// ---------------------------------------------------------------------------
// Checks after a read.

template <class Values>
int ReplaceNonFinite(Values& values) {
  int replaced = 0;
  for (double& v : values) {
    if (!std::isfinite(v)) {
      v = NoValue;
      ++replaced;
    }
  }
  return replaced;
}

int Clamp16(int16_t& value, int low, int high, int fallback) {
  if (value >= low && value <= high) return 0;
  value = static_cast<int16_t>(fallback);
  return 1;
}

int CheckTaxScale(ActiveTaxScale& active, const TaxScaleSet& fallback) {
  TaxScaleSet& set = active.set;
  const auto finite = [](const auto& values, int count) {
    for (int i = 0; i < count; ++i)
      if (!std::isfinite(values[static_cast<std::size_t>(i)])) return false;
    return true;
  };
  int changed = 0;
  if (set.count < 1 || set.count > kMaxScaleItems || !finite(set.thresholds, set.count) ||
      !finite(set.rates, set.count)) {
    set.count = fallback.count;
    set.thresholds = fallback.thresholds;
    set.rates = fallback.rates;
    ++changed;
  }
  if (set.offsetCount < 1 || set.offsetCount > kMaxScaleItems || !finite(set.offsetThresholds, set.offsetCount) ||
      !finite(set.offsetRates, set.offsetCount) || !std::isfinite(set.offsetBase)) {
    set.offsetCount = fallback.offsetCount;
    set.offsetBase = fallback.offsetBase;
    set.offsetThresholds = fallback.offsetThresholds;
    set.offsetRates = fallback.offsetRates;
    set.offsetFlat = fallback.offsetFlat;
    ++changed;
  }
  if (!std::isfinite(set.levyThreshold)) {
    set.levyThreshold = fallback.levyThreshold;
    ++changed;
  }
  if (!std::isfinite(set.levyRate)) {
    set.levyRate = fallback.levyRate;
    ++changed;
  }
  // Entries behind the counts are not evaluated; they only have to be numbers.
  for (auto* values : {&set.thresholds, &set.rates, &set.offsetThresholds, &set.offsetRates}) {
    for (double& v : *values) {
      if (!std::isfinite(v)) {
        v = 0;
        ++changed;
      }
    }
  }
  return changed;
}

}  // namespace

std::string_view DocumentKindTag(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::Analysis: return {"VRX\0", 4};
    case DocumentKind::Property: return {"PRP\0", 4};
    case DocumentKind::Finance: return {"FIN\0", 4};
    case DocumentKind::Investor: return {"INV\0", 4};
  }
  return {"VRX\0", 4};
}

bool WriteDocument(std::vector<uint8_t>* file, DocumentKind kind, const DocumentContent& content,
                   MessageSink& messages) {
  if (file == nullptr) {
    messages.show(MessageKind::Error, kBadFilePointer);
    return false;
  }
  // A component file is its header and its own fields.
  const auto component = [](DocumentKind k) -> std::optional<ComponentKind> {
    switch (k) {
      case DocumentKind::Property: return ComponentKind::Property;
      case DocumentKind::Finance: return ComponentKind::Finance;
      case DocumentKind::Investor: return ComponentKind::Investor;
      case DocumentKind::Analysis: break;
    }
    return std::nullopt;
  }(kind);
  if (component) {
    const std::vector<uint8_t> bytes = ComponentBytes(content, *component);
    file->insert(file->end(), bytes.begin(), bytes.end());
    return true;
  }
  ByteWriter out(*file);
  out.bytes(kProgramVersionTag);
  out.bytes(std::string_view(&kProgramRevisionDigit, 1));
  out.bytes(DocumentKindTag(kind));
  out.bytes(kPlatformTag);
  WriteAnalysisBody(out, content);
  return true;
}

ReadOutcome ReadDocument(std::span<const uint8_t> file, DocumentKind kind, DocumentContent& content,
                         MessageSink& messages, const InstallationRules* rules) {
  DocumentReader reader(file, content, messages);
  ReadOutcome outcome = reader.read(kind);
  if (outcome.ok) CheckReadContent(content, rules);
  return outcome;
}

int CheckReadContent(DocumentContent& content, const InstallationRules* rules) {
  AnalysisModel& m = content.model;
  int changed = 0;

  // The display columns: column 0 shows year 0, the others years 1..40. Anything
  // else puts back the columns of a new analysis.
  bool columnsSound = m.columnYears[0] == 0;
  for (int c = 1; c < kColumnCount; ++c) {
    if (m.columnYears[c] < 1 || m.columnYears[c] > kLastYear) columnsSound = false;
  }
  if (!columnsSound) {
    m.columnYears = {0, 1, 2, 3, 5, 10};
    ++changed;
  }
  changed += Clamp16(m.horizonYear, 1, kLastYear, m.columnYears[5]);

  // Loan periods are years 0..40 (0 with 0: the loan never has that kind).
  for (int16_t& year : m.loanPeriods) changed += Clamp16(year, 0, kLastYear, 0);
  // The first indexed years of rents, expenses, incomes and living expenses.
  for (OptionSlot slot : {OptionSlot::RentIndexFrom, OptionSlot::ExpensesIndexFrom, OptionSlot::IncomesIndexFrom,
                          OptionSlot::LivingIndexFrom})
    changed += Clamp16(m.option(slot), 1, kLastYear, 1);
  changed += Clamp16(m.option(OptionSlot::EntityCode), 0, kEntityCount - 1, 0);

  // The tax scale: its list follows the country, its set index must be a set of
  // that list, and the name and levy rules come with the set.
  ActiveTaxScale& tax = content.taxScale;
  tax.list = ScaleListFor(m.country);
  // The installation's table stands in when it is of the same list: its sets carry
  // the capital gains percentages the user set.
  const TaxScaleTable builtIn = rules != nullptr && rules->tax.list == tax.list ? rules->tax : LoadBuiltInTaxScales(tax.list);
  changed += Clamp16(m.option(OptionSlot::TaxScaleSet), 0, builtIn.setsInUse - 1, 0);
  tax.setIndex = m.option(OptionSlot::TaxScaleSet);
  tax.levy = LevyKindFor(tax.list, tax.setIndex);
  tax.set.name = builtIn.sets[static_cast<std::size_t>(tax.setIndex)].name;
  tax.set.cgtPercent = builtIn.sets[static_cast<std::size_t>(tax.setIndex)].cgtPercent;
  changed += CheckTaxScale(tax, builtIn.sets[static_cast<std::size_t>(tax.setIndex)]);

  // The duty and commission scales stand in for nothing better than the built-in ones.
  if (CheckStampDutyScale(content.dutyScale) == ScaleCheck::Unusable) {
    content.dutyScale = rules != nullptr ? rules->stampDuty.scale(m.region) : BuiltInStampDutyScale(m.region);
    ++changed;
  }
  changed += CheckLoadedCommissionScale(
      content.commissionScale,
      SelectCommissionRegion(rules != nullptr ? rules->commission : BuiltInCommissionScales(),
                             DefaultCommissionRegion(m.country)));

  for (YearSeries& row : m.investmentTable) changed += ReplaceNonFinite(row);
  for (YearSeries& row : m.projectionTable) changed += ReplaceNonFinite(row);
  for (YearSeries& row : m.incomeTable) changed += ReplaceNonFinite(row);
  changed += ReplaceNonFinite(m.modelScalars);
  changed += ReplaceNonFinite(m.homeLoanRecord);
  changed += ReplaceNonFinite(m.calculatorRecord);
  changed += ReplaceNonFinite(m.chattelValues);
  changed += ReplaceNonFinite(m.chattelRates);
  for (CExpItem& item : m.livingExpenseList) {
    if (!std::isfinite(item.annualAmount)) {
      item.annualAmount = NoValue;
      ++changed;
    }
  }
  return changed;
}

}  // namespace vrx
