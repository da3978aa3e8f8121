// Files written by earlier versions, built here by hand field by field from the
// stored layouts of those versions, and read to check where each field lands.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/document_file.h"

namespace vrx {
namespace {

/// Writes the primitive encodings in either byte order.
class Fixture {
 public:
  explicit Fixture(bool bigEndian = false) : big_(bigEndian) {}
  void raw(std::string_view text) { bytes.insert(bytes.end(), text.begin(), text.end()); }
  void i16(int v) { put(static_cast<uint16_t>(static_cast<int16_t>(v)), 2); }
  void u32(uint32_t v) { put(v, 4); }
  void f64(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    put(bits, 8);
  }
  void str(const std::string& s) {
    i16(static_cast<int>(s.size()));
    raw(s);
  }
  template <class T>
  void doubles(const T& values) {
    for (double v : values) f64(v);
  }
  template <class T>
  void shorts(const T& values) {
    for (int16_t v : values) i16(v);
  }
  template <class Table>
  void cells(const Table& table) {
    for (const YearSeries& row : table) doubles(row);
  }
  std::vector<uint8_t> bytes;

 private:
  void put(uint64_t v, int size) {
    for (int i = 0; i < size; ++i) {
      const int shift = big_ ? 8 * (size - 1 - i) : 8 * i;
      bytes.push_back(static_cast<uint8_t>(v >> shift));
    }
  }
  bool big_;
};

/// A document of the 7.x and 8.x lineage for version v, as those versions wrote it
/// (no picture stream).
std::vector<uint8_t> SevenOrLater(const DocumentContent& c, std::string_view tag, char digit, int v,
                                  bool bigEndian = false) {
  const AnalysisModel& m = c.model;
  Fixture f(bigEndian);
  f.raw(tag);
  f.raw(std::string(1, digit));
  f.raw(std::string_view("VRX\0", 4));
  f.raw(bigEndian ? std::string_view("Mac\0", 4) : std::string_view("Win\0", 4));
  f.i16(15);
  for (const auto& t : m.analysisTexts) f.str(t);
  if (v >= 720) {
    f.u32(0);
    f.i16(1025);
    f.cells(m.investmentTable);
    f.i16(6);
    f.shorts(m.columnYears);
  } else {
    f.cells(m.investmentTable);
    f.i16(m.horizonYear);
    f.shorts(m.columnYears);
  }
  f.i16(300);
  f.doubles(m.modelScalars);
  if (v >= 720) {
    f.i16(9), f.doubles(m.chattelValues), f.i16(9), f.doubles(m.chattelRates);
    f.i16(16), f.shorts(m.loanPeriods), f.i16(9), f.shorts(m.loanCostByAmount), f.i16(7),
        f.shorts(m.refinanceCostByAmount);
  } else {
    f.doubles(m.chattelValues), f.doubles(m.chattelRates);
    f.shorts(m.loanPeriods), f.shorts(m.loanCostByAmount), f.shorts(m.refinanceCostByAmount);
  }
  f.i16(150);
  f.shorts(m.modelOptions);
  f.i16(150);
  for (const auto& t : m.itemNames) f.str(t);
  f.i16(200), f.doubles(m.homeLoanRecord);
  f.i16(30), f.doubles(m.calculatorRecord);
  f.i16(8159), f.cells(m.projectionTable);
  if (v >= 720) {
    f.str(c.propertyNotes);
  } else {
    f.u32(static_cast<uint32_t>(c.propertyNotes.size()));
    f.raw(c.propertyNotes);
  }
  f.i16(1025);
  f.cells(m.incomeTable);
  const auto capacity = [&] {
    if (v >= 720) f.i16(10);
  };
  capacity();
  f.i16(c.dutyScale.count), f.doubles(c.dutyScale.thresholds), f.doubles(c.dutyScale.rates),
      f.shorts(c.dutyScale.flat), f.f64(c.dutyScale.base);
  capacity();
  const ActiveCommissionScale& k = c.commissionScale;
  f.i16(k.count), f.doubles(k.thresholds), f.doubles(k.rates), f.shorts(k.flat), f.f64(k.flatFee);
  if (v >= 701) f.f64(k.gst);
  if (v >= 800) f.i16(static_cast<int>(m.country));
  capacity();
  const TaxScaleSet& t = c.taxScale.set;
  f.i16(t.count), f.doubles(t.thresholds), f.doubles(t.rates), f.f64(t.levyThreshold), f.f64(t.levyRate);
  if (v >= 723) f.i16(t.quarantineLosses);
  if (v >= 754) {
    f.i16(10), f.f64(t.offsetBase), f.i16(t.offsetCount), f.doubles(t.offsetThresholds), f.doubles(t.offsetRates),
        f.shorts(t.offsetFlat);
  } else if (v >= 725) {
    // The old offset: a base, a threshold and a withdrawal rate.
    f.f64(700), f.f64(37500), f.f64(5);
  }
  f.i16(static_cast<int>(m.livingExpenseList.size()));
  for (const auto& item : m.livingExpenseList) f.str(item.name), f.f64(item.annualAmount);
  return f.bytes;
}

std::unique_ptr<CVRXDoc> NewDoc(MessageSink& sink, Country country = Country::Australia) {
  auto doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(country), sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  return doc;
}

/// Reads into fresh defaults, without the recalculation of an open.
std::unique_ptr<DocumentContent> ReadFixture(const std::vector<uint8_t>& bytes, RecordingMessageSink& sink,
                                             ReadProblem expected = ReadProblem::None) {
  NullMessageSink quiet;
  auto content = std::make_unique<DocumentContent>(NewDoc(quiet)->content());
  const ReadOutcome outcome = ReadDocument(bytes, DocumentKind::Analysis, *content, sink);
  EXPECT_EQ(outcome.ok, expected == ReadProblem::None) << ::testing::PrintToString(sink.texts());
  EXPECT_EQ(outcome.problem, expected) << ::testing::PrintToString(sink.texts());
  return content;
}

TEST(OlderLayouts, OwnWriterMatchesTheFixtureOfTheCurrentVersion) {
  NullMessageSink quiet;
  auto doc = NewDoc(quiet);
  EXPECT_EQ(doc->DocumentBytes(), SevenOrLater(doc->content(), "V8.1", '1', 811));
}

TEST(OlderLayouts, BigEndianTwinReadsToTheSameModel) {
  NullMessageSink quiet;
  auto doc = NewDoc(quiet, Country::NewZealand);
  doc->content().propertyNotes = "Views";
  RecordingMessageSink sink;
  CVRXDoc little(DefaultSettingsFor(Country::NewZealand), sink);
  CVRXDoc big(DefaultSettingsFor(Country::NewZealand), sink);
  ASSERT_TRUE(little.OpenDocumentBytes(SevenOrLater(doc->content(), "V8.1", '1', 811), "le.vrx"));
  ASSERT_TRUE(big.OpenDocumentBytes(SevenOrLater(doc->content(), "V8.1", '1', 811, true), "be.vrx"));
  EXPECT_TRUE(big.model() == little.model());
  EXPECT_TRUE(big.content().taxScale.set.thresholds == little.content().taxScale.set.thresholds);
  EXPECT_EQ(big.content().propertyNotes, "Views");
  EXPECT_EQ(big.model().inv(InvRow::PropertyValue, 0), 750000);
  EXPECT_TRUE(sink.entries.empty());
}

TEST(OlderLayouts, Version71WithoutPictureFields) {
  NullMessageSink quiet;
  auto doc = NewDoc(quiet);
  DocumentContent& c = doc->content();
  c.model.horizonYear = 7;
  c.model.columnYears = {0, 1, 2, 3, 5, 7};
  c.model.option(OptionSlot::LinkedToHomeLoan) = 1;
  c.model.itemNames[124] = "";
  c.model.modelScalars[296] = 1234;  // a transfer fee the old program never stored
  c.commissionScale.gst = 10;
  c.propertyNotes = "Old notes";
  RecordingMessageSink sink;
  // "V7.1" with revision "0" is version 710.
  const auto read = ReadFixture(SevenOrLater(c, "V7.1", '0', 710), sink);
  const AnalysisModel& m = read->model;
  EXPECT_EQ(m.horizonYear, 7);  // stored by the file before 7.2
  EXPECT_EQ(m.columnYears[5], 7);
  EXPECT_EQ(m.modelScalars[218], 150);  // the fittings multiplier of files before 7.21
  EXPECT_EQ(m.option(OptionSlot::LinkedKeepNetCost), 1);  // before 7.31: both follow option 13
  EXPECT_EQ(m.option(OptionSlot::LinkedPayDownInvestment), 1);
  EXPECT_EQ(m.modelScalars[296], 0);  // before 7.53 the transfer fee was computed
  EXPECT_EQ(m.option(OptionSlot::TransferFeeEntered), 1);
  EXPECT_EQ(m.itemNames[124], "Debt income ratio");
  EXPECT_EQ(read->propertyNotes, "Old notes");  // a 32-bit count before 7.2
  EXPECT_EQ(read->commissionScale.gst, 10);      // from 7.01 the GST is stored
  EXPECT_EQ(m.country, Country::Australia);      // no country before 8.0
  // Before 7.25 no offset scale: one band of zeros and no base.
  EXPECT_EQ(read->taxScale.set.offsetCount, 1);
  EXPECT_EQ(read->taxScale.set.offsetBase, 0);
  // Before 7.34 the dutiable value is the price less the building cost.
  EXPECT_EQ(m.modelScalars[254], c.model.modelScalars[1] - c.model.modelScalars[22]);
}

TEST(OlderLayouts, Version70SpreadsTheRentInputs) {
  NullMessageSink quiet;
  auto doc = NewDoc(quiet);
  DocumentContent& c = doc->content();
  c.commissionScale.gst = 10;  // not stored before 7.01: the default stays
  c.model.modelScalars[237] = 20;  // the NRAS discount, so f = 0.8
  c.model.modelScalars[238] = 3;   // three incentive years
  RecordingMessageSink sink;
  NullMessageSink quiet2;
  const double defaultGst = NewDoc(quiet2)->content().commissionScale.gst;
  const auto read = ReadFixture(SevenOrLater(c, "V7.0", '0', 700), sink);
  const AnalysisModel& m = read->model;
  const AnalysisModel& w = c.model;
  EXPECT_EQ(read->commissionScale.gst, defaultGst);
  // The market block takes the working slots; the NRAS block copies the market block.
  EXPECT_EQ(m.modelScalars[277], w.modelScalars[8]);
  EXPECT_EQ(m.modelScalars[278], w.modelScalars[13]);
  EXPECT_EQ(m.modelScalars[288], w.modelScalars[20]);
  EXPECT_EQ(m.modelScalars[264], w.modelScalars[13]);
  EXPECT_EQ(m.modelScalars[263], w.modelScalars[8]);
  // Not an NRAS property: the market rent is the rent; the NRAS rent is 80 % of it
  // in the three incentive years and the rent itself after them.
  EXPECT_EQ(m.modelScalars[290], w.modelScalars[9]);
  EXPECT_DOUBLE_EQ(m.modelScalars[276], w.modelScalars[9] * 0.8);
  EXPECT_EQ(m.projectionTable[126][2], w.investmentTable[10][2]);
  EXPECT_DOUBLE_EQ(m.projectionTable[125][3], w.investmentTable[10][3] * 0.8);
  EXPECT_EQ(m.projectionTable[125][4], w.investmentTable[10][4]);
  EXPECT_EQ(m.projectionTable[124][1], w.investmentTable[11][1]);
  EXPECT_EQ(m.projectionTable[123][1], w.investmentTable[13][1] - w.investmentTable[11][1]);
}

TEST(OlderLayouts, Version73HasTheThreeFigureOffset) {
  NullMessageSink quiet;
  auto doc = NewDoc(quiet);
  RecordingMessageSink sink;
  // 7.30: base 700, threshold 37,500 and rate 5 become a two-item scale withdrawing
  // 5 % above 37,500.
  const auto read = ReadFixture(SevenOrLater(doc->content(), "V7.3", '0', 730), sink);
  const TaxScaleSet& t = read->taxScale.set;
  EXPECT_EQ(t.offsetCount, 2);
  EXPECT_EQ(t.offsetBase, 700);
  EXPECT_EQ(t.offsetThresholds[0], 0);
  EXPECT_EQ(t.offsetRates[0], 0);
  EXPECT_EQ(t.offsetThresholds[1], 37500);
  EXPECT_EQ(t.offsetRates[1], -5);
  EXPECT_EQ(t.offsetFlat[1], 0);
}

/// A version-6.2 file (digit `digit`), with the income table's count `incomeCount`.
std::vector<uint8_t> Version62(const DocumentContent& c, char digit, int incomeCount, const YearSeries& taxable) {
  const AnalysisModel& m = c.model;
  Fixture f;
  f.raw("V6.2");
  f.raw(std::string(1, digit));
  f.raw(std::string_view("VRX\0Win\0", 8));
  f.i16(15);
  for (const auto& t : m.analysisTexts) f.str(t);
  f.cells(m.investmentTable);
  f.i16(8);  // the horizon year
  f.shorts(std::array<int16_t, 6>{0, 1, 2, 3, 5, 8});
  f.i16(300), f.doubles(m.modelScalars);
  f.doubles(m.chattelValues), f.doubles(m.chattelRates);
  f.shorts(m.loanPeriods);  // 16 from 6.22 on
  f.shorts(m.loanCostByAmount), f.shorts(m.refinanceCostByAmount);
  f.i16(30);  // an old option block of 30 flags
  for (int i = 0; i < 30; ++i) f.i16(m.modelOptions[static_cast<std::size_t>(i)]);
  for (int y = 1; y <= 40; ++y) f.f64(taxable[static_cast<std::size_t>(y)]);
  for (int y = 1; y <= 40; ++y) f.f64(taxable[static_cast<std::size_t>(y)] / 2);
  f.i16(150);
  for (const auto& t : m.itemNames) f.str(t);
  f.i16(200), f.doubles(m.homeLoanRecord);
  f.i16(30), f.doubles(m.calculatorRecord);
  f.i16(8159), f.cells(m.projectionTable);
  f.u32(5), f.raw("Notes");
  f.i16(incomeCount);
  for (int k = 0; k < incomeCount; ++k) f.f64(1.0);
  for (int k = 0; k < incomeCount; ++k) f.f64(2.0);
  // Stamp duty: one item, 3 % from 0; commission: one item of 2.5 %; tax: 0 and 30 %
  // from 20,000, levy 1.5 % from 13,000.
  f.i16(1), f.f64(0), f.doubles(std::vector<double>(9, 0)), f.f64(3), f.doubles(std::vector<double>(9, 0)),
      f.shorts(std::vector<int16_t>(10, 0)), f.f64(0);
  f.i16(1), f.f64(0), f.doubles(std::vector<double>(9, 0)), f.f64(2.5), f.doubles(std::vector<double>(9, 0)),
      f.shorts(std::vector<int16_t>(10, 0)), f.f64(0);
  f.i16(2), f.f64(0), f.f64(20000), f.doubles(std::vector<double>(8, 0)), f.f64(0), f.f64(30),
      f.doubles(std::vector<double>(8, 0)), f.f64(13000), f.f64(1.5);
  if (digit >= '2') {
    f.i16(1), f.str("Groceries"), f.f64(9000);
  }
  return f.bytes;
}

TEST(OlderLayouts, Version62) {
  NullMessageSink quiet;
  auto doc = NewDoc(quiet);
  YearSeries taxable{};
  for (int y = 1; y <= 40; ++y) taxable[static_cast<std::size_t>(y)] = 60000 + y;
  RecordingMessageSink sink;
  // Revision 2 (6.22); the income table's count is 0, so row 10 keeps the series.
  const auto read = ReadFixture(Version62(doc->content(), '2', 0, taxable), sink);
  const AnalysisModel& m = read->model;
  EXPECT_EQ(m.horizonYear, 8);
  EXPECT_EQ(m.option(OptionSlot::FittingsEffectiveLife), 0);  // 33 options or fewer: flag 33 off
  EXPECT_EQ(m.modelScalars[218], 150);
  EXPECT_EQ(m.income(IncomeRow::TaxableIncome)[5], 60005);
  EXPECT_EQ(m.income(IncomeRow::TaxableIncome, Person::Partner)[5], 30002.5);
  EXPECT_EQ(read->propertyNotes, "Notes");
  EXPECT_EQ(read->dutyScale.count, 1);
  EXPECT_EQ(read->dutyScale.rates[0], 3);
  EXPECT_EQ(read->commissionScale.rates[0], 2.5);
  EXPECT_EQ(read->taxScale.set.count, 2);
  EXPECT_EQ(read->taxScale.set.thresholds[1], 20000);
  EXPECT_EQ(read->taxScale.set.levyThreshold, 13000);
  ASSERT_EQ(m.livingExpenseList.size(), 1u);
  EXPECT_EQ(m.livingExpenseList[0], (CExpItem{"Groceries", 9000}));

  // With an income table the table wins over the series.
  const auto withIncome = ReadFixture(Version62(doc->content(), '2', 1025, taxable), sink);
  EXPECT_EQ(withIncome->model.income(IncomeRow::TaxableIncome)[5], 1.0);
  EXPECT_EQ(withIncome->model.income(IncomeRow::TaxableIncome, Person::Partner)[5], 2.0);
}

TEST(OlderLayouts, Version621BuildsTheLivingExpensesFromTheFixedItems) {
  NullMessageSink quiet;
  auto doc = NewDoc(quiet);
  RecordingMessageSink sink;
  const auto read = ReadFixture(Version62(doc->content(), '1', 0, YearSeries{}), sink);
  const AnalysisModel& m = read->model;
  // Eighteen fixed items less the mortgage payments (the fourth): seventeen.
  ASSERT_EQ(m.livingExpenseList.size(), 17u);
  EXPECT_EQ(m.livingExpenseList[0].name, doc->model().itemNames[14]);
  EXPECT_EQ(m.livingExpenseList[3].name, doc->model().itemNames[18]);
  EXPECT_EQ(m.livingExpenseList[3].annualAmount, doc->model().modelScalars[124]);
}

TEST(OlderLayouts, Version60FixedTextsAndNames) {
  Fixture f;
  f.raw("V6.0");
  const char* texts[5] = {"Consultant", "Client", "1 Main St", "Unit 4", "Brick"};
  for (const char* t : texts) {
    std::string field(t);
    field.resize(55, '\0');
    f.raw(field);
  }
  f.cells(std::array<YearSeries, 25>{});
  f.i16(10), f.shorts(std::array<int16_t, 6>{0, 1, 2, 3, 5, 10});
  f.i16(0);                                         // no scalars
  f.doubles(std::array<double, 18>{});              // fittings values and rates
  f.shorts(std::array<int16_t, 8>{1, 5, 0, 0, 0, 0, 0, 0});  // eight loan periods, no digit
  f.shorts(std::array<int16_t, 16>{});              // loan and refinance cost kinds
  f.i16(0);                                         // no options
  f.doubles(std::array<double, 80>{});              // the two taxable-income series
  f.i16(2);
  std::string name = "Furniture  \n";
  name.resize(22, ' ');
  f.raw(name);
  std::string second(22, 'x');
  f.raw(second);
  f.i16(0), f.i16(0), f.i16(0);  // home loan, calculator and projection blocks
  f.str("Notes6");               // a 16-bit count in 6.0 and 6.1
  for (int i = 0; i < 25; ++i) f.str("obsolete");
  RecordingMessageSink sink;
  const auto read = ReadFixture(f.bytes, sink);
  EXPECT_EQ(read->model.analysisTexts[2], "1 Main St");
  EXPECT_EQ(read->model.itemNames[0], "Furniture");
  EXPECT_EQ(read->model.itemNames[1], std::string(21, 'x'));  // at most 21 characters
  EXPECT_EQ(read->model.loanPeriods[1], 5);
  EXPECT_EQ(read->propertyNotes, "Notes6");

  // Cut inside the obsolete blocks: told as a fault of the file's structure, as the
  // version-6 program told it, and known to the caller as a file cut short.
  f.bytes.resize(f.bytes.size() - 3);
  RecordingMessageSink cut;
  ReadFixture(f.bytes, cut, ReadProblem::Truncated);
  EXPECT_EQ(cut.texts(), std::vector<std::string>{std::string(kFileStructureProblem)});
}

}  // namespace
}  // namespace vrx
