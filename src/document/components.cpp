#include "document/components.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "document/byte_io.h"
#include "document/document.h"
#include "document/picture.h"
#include "document/text_encoding.h"

namespace vrx {
namespace {

using file_io::ByteReader;
using file_io::ByteWriter;

// The blocks a component is made of. Each layout below lists its blocks in file
// order, so one list serves the writer, the reader with its version gates, and the
// step that puts the fields read into the analysis.
enum class Block {
  Texts,             // AnalysisTexts[first..last], each a counted string
  Picture,           // the picture width and, when it is not 0, the picture stream
  InvestmentRows,    // InvestmentTable rows first..last, 41 doubles each, no count
  ProjectionRows,    // ProjectionTable rows first..last, likewise
  Scalars,           // ModelScalars[first..last], doubles without a count
  Options,           // ModelOptions[first..last], int16 without a count
  Names,             // ItemNames[first..last], each a counted string
  Chattels,          // ChattelValues, then ChattelRates
  LoanPeriods,       // the loan period settings, int16 without a count
  LoanCosts,         // LoanCostByAmount, then RefinanceCostByAmount, int16 without counts
  HomeLoanRecord,    // a counted array of doubles
  OldTaxableIncome,  // each person's taxable income without the investment, years 1..40
  CalculatorRecord,  // a counted array of doubles
  IncomeTable,       // one count, then the investor's half and the partner's half
};

constexpr int kAnyVersion = 0;
constexpr int kNoLaterVersion = std::numeric_limits<int>::max();

struct Entry {
  Block block;
  int first = 0;
  int last = 0;
  // The block is in the files of versions from..before-1.
  int from = kAnyVersion;
  int before = kNoLaterVersion;
  // Files older than this may end just before the block; it then gets its default,
  // and so does every block after it.
  int mayEndHereBefore = kAnyVersion;
};

constexpr Entry Run(Block block, int first, int last, int from = kAnyVersion, int before = kNoLaterVersion) {
  return Entry{block, first, last, from, before, kAnyVersion};
}
constexpr Entry Whole(Block block, int from = kAnyVersion, int before = kNoLaterVersion) {
  return Entry{block, 0, 0, from, before, kAnyVersion};
}

// The property: address and description, picture, the value, growth, rent, expense
// and depreciation inputs.
constexpr Entry kPropertyLayout[] = {
    Run(Block::Texts, 3, 4),
    Whole(Block::Picture, 720),
    Run(Block::InvestmentRows, 3, 3),
    Run(Block::InvestmentRows, 8, 11),
    Run(Block::InvestmentRows, 13, 13),
    Run(Block::InvestmentRows, 16, 17),
    Run(Block::InvestmentRows, 24, 24),
    Run(Block::Scalars, 0, 9),
    Run(Block::Scalars, 97, 97),
    Run(Block::Scalars, 13, 25),
    Run(Block::Scalars, 139, 139),
    Run(Block::Scalars, 157, 173),
    Run(Block::Scalars, 199, 199),
    Whole(Block::Chattels),
    Run(Block::Options, 1, 6),
    Run(Block::Options, 8, 9),
    Run(Block::Options, 20, 23),
    Run(Block::Options, 28, 29),
    Run(Block::Names, 0, 14),
    Run(Block::Names, 37, 41),
    Entry{Block::Options, 33, 33, kAnyVersion, kNoLaterVersion, 721},
    Run(Block::Scalars, 218, 218, 721),
    Run(Block::ProjectionRows, 108, 108, 724),
    Run(Block::Scalars, 237, 238, 724),
    Run(Block::Options, 116, 117, 724),
    Run(Block::Scalars, 1, 1, 734),
    Run(Block::Scalars, 254, 254, 734),
    Run(Block::Scalars, 22, 22, 734),
    Run(Block::Scalars, 255, 255, 734),
    Run(Block::ProjectionRows, 139, 139, 751),
};

// The finance: the loan rows, the loan inputs and periods, the loan costs and the
// home loan record.
constexpr Entry kFinanceLayout[] = {
    Run(Block::InvestmentRows, 0, 1),
    Run(Block::InvestmentRows, 12, 12),
    Run(Block::Scalars, 26, 43),
    Run(Block::Scalars, 12, 12),
    Whole(Block::LoanPeriods),
    Run(Block::Options, 114, 114, 722),
    Whole(Block::LoanCosts),
    Whole(Block::HomeLoanRecord),
};

// The investor: names and contact texts, the household inputs, the tax mode, the
// calculator record and the income table.
constexpr Entry kInvestorLayout[] = {
    Run(Block::Texts, 1, 2),
    Run(Block::Scalars, 45, 45, kAnyVersion, 700),
    Run(Block::Scalars, 53, 53, kAnyVersion, 700),
    Run(Block::Scalars, 71, 71),
    Run(Block::Scalars, 98, 176),
    Run(Block::Options, 0, 0),
    Whole(Block::OldTaxableIncome, kAnyVersion, 700),
    Whole(Block::CalculatorRecord),
    Whole(Block::IncomeTable),
    Run(Block::Texts, 5, 6),
};

std::span<const Entry> LayoutOf(ComponentKind kind) {
  switch (kind) {
    case ComponentKind::Property: return kPropertyLayout;
    case ComponentKind::Finance: return kFinanceLayout;
    case ComponentKind::Investor: return kInvestorLayout;
  }
  return kPropertyLayout;
}

bool InVersion(const Entry& entry, int version) { return entry.from <= version && version < entry.before; }

constexpr int kMaxCount16 = std::numeric_limits<int16_t>::max();
constexpr int kIncomeHalfCells = kIncomeRowsPerPerson * kYearCount;
constexpr std::string_view kPlatformTag{"Win\0", 4};
// Before 6.22 the finance block held the first twelve loan period settings.
constexpr int kOldLoanPeriodSettings = 12;

// ---------------------------------------------------------------------------
// Writing.

void WriteString(ByteWriter& out, const std::string& utf8) {
  const std::string bytes = Utf8ToCp1252(utf8);
  const std::string_view kept = Cp1252Prefix(bytes, kMaxCount16);
  out.int16(static_cast<int16_t>(kept.size()));
  out.bytes(kept);
}

template <class Values>
void WriteCountedDoubles(ByteWriter& out, const Values& values) {
  out.int16(static_cast<int16_t>(values.size()));
  for (double v : values) out.float64(v);
}

void WriteRow(ByteWriter& out, const YearSeries& row) {
  for (double v : row) out.float64(v);
}

void WriteEntry(ByteWriter& out, const Entry& e, const DocumentContent& content) {
  const AnalysisModel& m = content.model;
  const auto at = [](int i) { return static_cast<std::size_t>(i); };
  switch (e.block) {
    case Block::Texts:
      for (int i = e.first; i <= e.last; ++i) WriteString(out, m.analysisTexts[at(i)]);
      break;
    case Block::Picture: WritePictureStream(out, content.picture); break;
    case Block::InvestmentRows:
      for (int r = e.first; r <= e.last; ++r) WriteRow(out, m.investmentTable[at(r)]);
      break;
    case Block::ProjectionRows:
      for (int r = e.first; r <= e.last; ++r) WriteRow(out, m.projectionTable[at(r)]);
      break;
    case Block::Scalars:
      for (int i = e.first; i <= e.last; ++i) out.float64(m.modelScalars[at(i)]);
      break;
    case Block::Options:
      for (int i = e.first; i <= e.last; ++i) out.int16(m.modelOptions[at(i)]);
      break;
    case Block::Names:
      for (int i = e.first; i <= e.last; ++i) WriteString(out, m.itemNames[at(i)]);
      break;
    case Block::Chattels:
      WriteCountedDoubles(out, m.chattelValues);
      WriteCountedDoubles(out, m.chattelRates);
      break;
    case Block::LoanPeriods:
      for (int16_t v : m.loanPeriods) out.int16(v);
      break;
    case Block::LoanCosts:
      for (int16_t v : m.loanCostByAmount) out.int16(v);
      for (int16_t v : m.refinanceCostByAmount) out.int16(v);
      break;
    case Block::HomeLoanRecord: WriteCountedDoubles(out, m.homeLoanRecord); break;
    case Block::OldTaxableIncome:
      break;  // only files before 7.00 have it; this program never writes it
    case Block::CalculatorRecord: WriteCountedDoubles(out, m.calculatorRecord); break;
    case Block::IncomeTable:
      out.int16(static_cast<int16_t>(kIncomeHalfCells));
      for (const YearSeries& row : m.incomeTable) WriteRow(out, row);
      break;
  }
}

// ---------------------------------------------------------------------------
// Reading.

class ComponentReader {
 public:
  ComponentReader(std::span<const uint8_t> body, bool bigEndian, ComponentKind kind, int version,
                  DocumentContent& content, MessageSink& messages)
      : in_(body), kind_(kind), version_(version), content_(content), model_(content.model), messages_(messages) {
    in_.reversed = bigEndian;
  }

  /// Reads the body; false (the message shown) when a block is cut short or a count
  /// is out of range.
  bool read();
  ReadProblem problem() const { return problem_; }
  bool pictureDropped() const { return pictureDropped_; }

 private:
  // A fault shows the kind's message once and returns false, so reads chain with &&.
  // A property or a finance file that does not fit is taken for the file of a later
  // edition; an investor file's fault is one of its structure.
  bool fault(ReadProblem problem) {
    if (problem_ == ReadProblem::None) {
      problem_ = problem;
      if (kind_ == ComponentKind::Investor) {
        messages_.show(MessageKind::Warning, kFileStructureProblem);
      } else {
        messages_.show(MessageKind::Information, kNeedsLaterEdition);
      }
    }
    return false;
  }
  bool cutShort() { return fault(ReadProblem::Truncated); }

  bool readCount(int max, int& count) {
    int16_t n = 0;
    if (!in_.int16(n)) return cutShort();
    if (n < 0 || n > max) return fault(ReadProblem::Structure);
    count = n;
    return true;
  }
  bool readString(std::string& out) {
    int16_t n = 0;
    if (!in_.int16(n)) return cutShort();
    std::string bytes;
    if (n > 0 && !in_.bytes(static_cast<std::size_t>(n), bytes)) return cutShort();
    out = Cp1252ToUtf8(bytes);  // a count of 0 or less is an empty text
    return true;
  }
  bool readDoubles(double* values, int count) {
    for (int i = 0; i < count; ++i) {
      if (!in_.float64(values[i])) return cutShort();
    }
    return true;
  }
  bool readInt16s(int16_t* values, int count) {
    for (int i = 0; i < count; ++i) {
      if (!in_.int16(values[i])) return cutShort();
    }
    return true;
  }
  template <class Values>
  bool readCountedDoubles(Values& values) {
    int count = 0;
    return readCount(static_cast<int>(values.size()), count) && readDoubles(values.data(), count);
  }
  bool readPictureStream();
  bool readEntry(const Entry& e);
  void setDefaultsOfOlderFiles(bool endedEarly);

  ByteReader in_;
  ComponentKind kind_;
  int version_;
  DocumentContent& content_;
  AnalysisModel& model_;
  MessageSink& messages_;
  ReadProblem problem_ = ReadProblem::None;
  bool pictureDropped_ = false;
};

bool ComponentReader::read() {
  bool endedEarly = false;
  for (const Entry& e : LayoutOf(kind_)) {
    if (!InVersion(e, version_)) continue;
    if (version_ < e.mayEndHereBefore && in_.atEnd()) {
      endedEarly = true;
      break;
    }
    if (!readEntry(e)) return false;
  }
  setDefaultsOfOlderFiles(endedEarly);
  return true;
}

bool ComponentReader::readEntry(const Entry& e) {
  AnalysisModel& m = model_;
  const auto at = [](int i) { return static_cast<std::size_t>(i); };
  switch (e.block) {
    case Block::Texts:
      for (int i = e.first; i <= e.last; ++i) {
        if (!readString(m.analysisTexts[at(i)])) return false;
      }
      return true;
    case Block::Picture: {
      content_.picture.clear();
      uint32_t width = 0;
      if (!in_.unsigned32(width)) return cutShort();
      return width == 0 || readPictureStream();
    }
    case Block::InvestmentRows:
      for (int r = e.first; r <= e.last; ++r) {
        if (!readDoubles(m.investmentTable[at(r)].data(), kYearCount)) return false;
      }
      return true;
    case Block::ProjectionRows:
      // A row is taken whole or the file is refused.
      for (int r = e.first; r <= e.last; ++r) {
        if (!readDoubles(m.projectionTable[at(r)].data(), kYearCount)) return false;
      }
      return true;
    case Block::Scalars: return readDoubles(m.modelScalars.data() + e.first, e.last - e.first + 1);
    case Block::Options: return readInt16s(m.modelOptions.data() + e.first, e.last - e.first + 1);
    case Block::Names:
      for (int i = e.first; i <= e.last; ++i) {
        if (!readString(m.itemNames[at(i)])) return false;
      }
      return true;
    case Block::Chattels:
      // Counted from 7.20 on; before, nine values each without a count.
      if (version_ >= 720) return readCountedDoubles(m.chattelValues) && readCountedDoubles(m.chattelRates);
      return readDoubles(m.chattelValues.data(), kChattelItems) && readDoubles(m.chattelRates.data(), kChattelItems);
    case Block::LoanPeriods:
      return readInt16s(m.loanPeriods.data(), version_ < 622 ? kOldLoanPeriodSettings : kLoanPeriodSettings);
    case Block::LoanCosts:
      return readInt16s(m.loanCostByAmount.data(), kChattelItems) &&
             readInt16s(m.refinanceCostByAmount.data(), kRefinanceItems);
    case Block::HomeLoanRecord: return readCountedDoubles(m.homeLoanRecord);
    case Block::OldTaxableIncome:
      // Years 1..40 of each person; the income table that follows has them again.
      for (Person person : {Person::Investor, Person::Partner}) {
        YearSeries& row = m.income(IncomeRow::TaxableIncome, person);
        if (!readDoubles(row.data() + 1, kLastYear)) return false;
      }
      return true;
    case Block::CalculatorRecord: return readCountedDoubles(m.calculatorRecord);
    case Block::IncomeTable: {
      int count = 0;
      if (!readCount(kIncomeHalfCells, count)) return false;
      for (int half = 0; half < 2; ++half) {
        for (int k = 0; k < count; ++k) {
          const std::size_t row = at(half * kIncomeRowsPerPerson + k / kYearCount);
          if (!in_.float64(m.incomeTable[row][at(k % kYearCount)])) return cutShort();
        }
      }
      return true;
    }
  }
  return true;
}

// Fields that older files lack get the values those versions worked with.
void ComponentReader::setDefaultsOfOlderFiles(bool endedEarly) {
  AnalysisModel& m = model_;
  auto& s = m.modelScalars;
  if (kind_ == ComponentKind::Property) {
    if (endedEarly) m.modelOptions[33] = 0;
    if (version_ < 721) s[218] = 150;
    // The stored figure that later versions keep beside the price and the purchase
    // costs was their difference before 7.34, as in a whole document of that age.
    if (version_ < 734) s[254] = s[1] - s[22];
  }
  if (kind_ == ComponentKind::Finance && version_ < 722) m.modelOptions[114] = 0;
}

bool ComponentReader::readPictureStream() {
  switch (ReadPictureStream(in_, content_.picture)) {
    case PictureStreamRead::Cut: return cutShort();
    case PictureStreamRead::Dropped:
      pictureDropped_ = true;
      messages_.show(MessageKind::Information, kPictureDropped);
      break;
    case PictureStreamRead::Read: break;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Putting a component's fields into an analysis.

/// Copies every field that a component of `kind` may carry, in any version of its
/// layout, from `from` to `to`, and nothing else.
void CopyComponentFields(const DocumentContent& from, DocumentContent& to, ComponentKind kind) {
  const AnalysisModel& a = from.model;
  AnalysisModel& b = to.model;
  const auto at = [](int i) { return static_cast<std::size_t>(i); };
  for (const Entry& e : LayoutOf(kind)) {
    switch (e.block) {
      case Block::Texts:
        for (int i = e.first; i <= e.last; ++i) b.analysisTexts[at(i)] = a.analysisTexts[at(i)];
        break;
      case Block::Picture: to.picture = from.picture; break;
      case Block::InvestmentRows:
        for (int r = e.first; r <= e.last; ++r) b.investmentTable[at(r)] = a.investmentTable[at(r)];
        break;
      case Block::ProjectionRows:
        for (int r = e.first; r <= e.last; ++r) b.projectionTable[at(r)] = a.projectionTable[at(r)];
        break;
      case Block::Scalars:
        for (int i = e.first; i <= e.last; ++i) b.modelScalars[at(i)] = a.modelScalars[at(i)];
        break;
      case Block::Options:
        for (int i = e.first; i <= e.last; ++i) b.modelOptions[at(i)] = a.modelOptions[at(i)];
        break;
      case Block::Names:
        for (int i = e.first; i <= e.last; ++i) b.itemNames[at(i)] = a.itemNames[at(i)];
        break;
      case Block::Chattels:
        b.chattelValues = a.chattelValues;
        b.chattelRates = a.chattelRates;
        break;
      case Block::LoanPeriods: b.loanPeriods = a.loanPeriods; break;
      case Block::LoanCosts:
        b.loanCostByAmount = a.loanCostByAmount;
        b.refinanceCostByAmount = a.refinanceCostByAmount;
        break;
      case Block::HomeLoanRecord: b.homeLoanRecord = a.homeLoanRecord; break;
      case Block::OldTaxableIncome:
        for (Person person : {Person::Investor, Person::Partner})
          b.income(IncomeRow::TaxableIncome, person) = a.income(IncomeRow::TaxableIncome, person);
        break;
      case Block::CalculatorRecord: b.calculatorRecord = a.calculatorRecord; break;
      case Block::IncomeTable: b.incomeTable = a.incomeTable; break;
    }
  }
}

}  // namespace

std::string_view ComponentExtension(ComponentKind kind) {
  switch (kind) {
    case ComponentKind::Property: return "PRP";
    case ComponentKind::Finance: return "FIN";
    case ComponentKind::Investor: return "INV";
  }
  return "PRP";
}

DocumentKind DocumentKindOf(ComponentKind kind) {
  switch (kind) {
    case ComponentKind::Property: return DocumentKind::Property;
    case ComponentKind::Finance: return DocumentKind::Finance;
    case ComponentKind::Investor: return DocumentKind::Investor;
  }
  return DocumentKind::Property;
}

std::vector<uint8_t> ComponentBytes(const DocumentContent& content, ComponentKind kind) {
  std::vector<uint8_t> bytes;
  ByteWriter out(bytes);
  out.bytes(kProgramVersionTag);
  out.bytes(std::string_view(&kProgramRevisionDigit, 1));
  out.bytes(DocumentKindTag(DocumentKindOf(kind)));
  out.bytes(kPlatformTag);
  for (const Entry& e : LayoutOf(kind)) {
    if (InVersion(e, ProgramVersion)) WriteEntry(out, e, content);
  }
  return bytes;
}

bool WriteComponent(const std::string& path, const DocumentContent& content, ComponentKind kind,
                    std::string& error) {
  const std::vector<uint8_t> bytes = ComponentBytes(content, kind);
  std::string reason;
  if (!WriteFileAtomically(path, bytes, reason)) {
    error = std::string(kUnableToCreateComponent) + " (" + path + ": " + reason + ")";
    return false;
  }
  return true;
}

ReadOutcome ReadComponent(std::span<const uint8_t> file, ComponentKind kind, DocumentContent& content,
                          MessageSink& messages) {
  // Everything is read into a copy, so a fault anywhere leaves `content` alone.
  DocumentContent read = content;
  ReadOutcome outcome = ReadDocument(file, DocumentKindOf(kind), read, messages);
  if (!outcome.ok) return outcome;
  ComponentReader reader(file.subspan(outcome.bodyOffset), outcome.bigEndian, kind, outcome.fileVersion, read,
                         messages);
  if (!reader.read()) {
    outcome.ok = false;
    outcome.problem = reader.problem();
    return outcome;
  }
  if (reader.pictureDropped()) outcome.problem = ReadProblem::PictureDropped;
  CheckReadContent(read);
  CopyComponentFields(read, content, kind);
  if (kind == ComponentKind::Investor)
    RescaleLivingExpenses(content.model, content.model.scalar(ScalarSlot::TotalLivingExpenses));
  return outcome;
}

void RescaleLivingExpenses(AnalysisModel& model, Money total) {
  std::vector<CExpItem>& list = model.livingExpenseList;
  const auto listTotal = [&] {
    Money sum = 0;
    for (const CExpItem& item : list) sum += item.annualAmount;
    return sum;
  };
  const Money before = listTotal();
  if (std::isfinite(total) && hasValue(total) && nearest(total) != nearest(before)) {
    if (list.empty()) {
      list.push_back({"Living expenses", total});
    } else {
      const Money scale = total / before;
      const bool proportional = before != 0 && std::isfinite(scale);
      const double items = static_cast<double>(list.size());
      for (CExpItem& item : list) item.annualAmount = proportional ? item.annualAmount * scale : total / items;
      // Items of opposite signs that nearly cancel can overflow a proportional
      // share; equal shares always hold.
      if (!std::all_of(list.begin(), list.end(), [](const CExpItem& i) { return std::isfinite(i.annualAmount); })) {
        for (CExpItem& item : list) item.annualAmount = total / items;
      }
    }
  }
  model.scalar(ScalarSlot::TotalLivingExpenses) = listTotal();
}

ReadOutcome LoadComponentBytes(CVRXDoc& doc, std::span<const uint8_t> bytes, ComponentKind kind,
                               MessageSink& messages, Interactive interactive) {
  DocumentContent loaded = doc.content();
  const ReadOutcome outcome = ReadComponent(bytes, kind, loaded, messages);
  if (!outcome.ok) return outcome;
  // A component overwrites dozens of inputs at once, so the load is one undo step.
  doc.TakeSnapshot();
  doc.content() = std::move(loaded);
  doc.RecalculateDocument(interactive);
  return outcome;
}

ReadOutcome LoadComponent(CVRXDoc& doc, const std::string& path, ComponentKind kind, MessageSink& messages,
                          Interactive interactive) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) {
    messages.show(MessageKind::Warning, "Cannot open " + path);
    return ReadOutcome{.ok = false, .problem = ReadProblem::FileUnreadable};
  }
  return LoadComponentBytes(doc, bytes, kind, messages, interactive);
}

}  // namespace vrx
