// Component files: the property, finance and investor parts of an analysis written
// on their own and read into another analysis, where they change their own fields
// and nothing else.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "document/components.h"
#include "document/document.h"
#include "document/document_file.h"

namespace vrx {
namespace {

// Amounts are compared to the cent.
constexpr double kTolerance = 0.005;

constexpr std::size_t kHeaderBytes = 13;  // "V8.1", "1", the kind tag, the marker

std::unique_ptr<CVRXDoc> NewDoc(MessageSink& sink) {
  auto doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(Country::Australia), sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  return doc;
}

/// A default analysis whose component texts are all empty, so every component has
/// the same length and its fields lie at fixed places.
DocumentContent WithoutComponentTexts(DocumentContent content) {
  for (std::string& text : content.model.analysisTexts) text.clear();
  for (std::string& name : content.model.itemNames) name.clear();
  content.picture.clear();
  return content;
}

PropertyPicture SmallPicture() {
  PropertyPicture p;
  p.width = 32;
  p.height = 24;
  p.pixels.resize(3ull * p.width * p.height);
  for (std::size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = static_cast<uint8_t>((i * 7) % 251);
  return p;
}

/// Every stored field of an analysis filled from `seed`: figures anywhere in
/// +-1,000,000, options and years within the ranges a read keeps, short texts.
DocumentContent RandomContent(unsigned seed) {
  NullMessageSink sink;
  DocumentContent c = NewDoc(sink)->content();
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> figure(-1e6, 1e6);
  std::uniform_int_distribution<int> year(0, kLastYear);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::uniform_int_distribution<int> length(0, 12);
  const auto text = [&] {
    std::string s(static_cast<std::size_t>(length(random)), ' ');
    for (char& ch : s) ch = static_cast<char>(letter(random));
    return s;
  };
  AnalysisModel& m = c.model;
  for (YearSeries& row : m.investmentTable)
    for (double& v : row) v = figure(random);
  for (YearSeries& row : m.incomeTable)
    for (double& v : row) v = figure(random);
  for (YearSeries& row : m.projectionTable)
    for (double& v : row) v = figure(random);
  for (double& v : m.modelScalars) v = figure(random);
  for (double& v : m.homeLoanRecord) v = figure(random);
  for (double& v : m.calculatorRecord) v = figure(random);
  for (double& v : m.chattelValues) v = figure(random);
  for (double& v : m.chattelRates) v = figure(random);
  // The first indexed years are 1..40; 1..40 suits every flag as well.
  for (int16_t& v : m.modelOptions) v = static_cast<int16_t>(std::max(1, year(random)));
  for (int16_t& v : m.loanPeriods) v = static_cast<int16_t>(year(random));
  for (int16_t& v : m.loanCostByAmount) v = static_cast<int16_t>(year(random));
  for (int16_t& v : m.refinanceCostByAmount) v = static_cast<int16_t>(year(random));
  for (std::string& s : m.analysisTexts) s = text();
  for (std::string& s : m.itemNames) s = text();
  m.livingExpenseList = {{text(), 1000 + figure(random) / 100}, {text(), 2000 + figure(random) / 100}};
  c.propertyNotes = text();
  return c;
}

/// The first member in which two models differ, for a readable failure.
std::string FirstDifference(const AnalysisModel& a, const AnalysisModel& b) {
  const auto at = [](const char* name, const auto& x, const auto& y) -> std::string {
    for (std::size_t i = 0; i < x.size(); ++i)
      if (!(x[i] == y[i])) return std::string(name) + "[" + std::to_string(i) + "]";
    return "";
  };
  for (const std::string& d :
       {at("investmentTable", a.investmentTable, b.investmentTable),
        at("projectionTable", a.projectionTable, b.projectionTable), at("incomeTable", a.incomeTable, b.incomeTable),
        at("saleTable", a.saleTable, b.saleTable), at("modelScalars", a.modelScalars, b.modelScalars),
        at("homeLoanRecord", a.homeLoanRecord, b.homeLoanRecord), at("modelOptions", a.modelOptions, b.modelOptions),
        at("calculatorRecord", a.calculatorRecord, b.calculatorRecord),
        at("taxWorkSeries", a.taxWorkSeries, b.taxWorkSeries), at("columnYears", a.columnYears, b.columnYears),
        at("chattelValues", a.chattelValues, b.chattelValues), at("chattelRates", a.chattelRates, b.chattelRates),
        at("loanCostByAmount", a.loanCostByAmount, b.loanCostByAmount),
        at("refinanceCostByAmount", a.refinanceCostByAmount, b.refinanceCostByAmount),
        at("loanPeriods", a.loanPeriods, b.loanPeriods), at("analysisTexts", a.analysisTexts, b.analysisTexts),
        at("itemNames", a.itemNames, b.itemNames), at("livingExpenseList", a.livingExpenseList, b.livingExpenseList),
        at("checkListTicks", a.checkListTicks, b.checkListTicks)}) {
    if (!d.empty()) return d;
  }
  if (a.livingExpenseList.size() != b.livingExpenseList.size()) return "livingExpenseList size";
  if (a.horizonYear != b.horizonYear) return "horizonYear";
  if (a.country != b.country || a.region != b.region) return "country or region";
  return "";
}

/// The fields each component carries, written out from its stored layout: what a load
/// of `from`'s component into `to` should give.
AnalysisModel WithComponentOf(const AnalysisModel& from, AnalysisModel to, ComponentKind kind) {
  const auto scalars = [&](int first, int last) {
    for (int i = first; i <= last; ++i) to.modelScalars[i] = from.modelScalars[i];
  };
  const auto options = [&](int first, int last) {
    for (int i = first; i <= last; ++i) to.modelOptions[i] = from.modelOptions[i];
  };
  switch (kind) {
    case ComponentKind::Property:
      for (int i : {3, 4}) to.analysisTexts[i] = from.analysisTexts[i];
      for (int r : {3, 8, 9, 10, 11, 13, 16, 17, 24}) to.investmentTable[r] = from.investmentTable[r];
      scalars(0, 9), scalars(97, 97), scalars(13, 25), scalars(139, 139), scalars(157, 173), scalars(199, 199);
      to.chattelValues = from.chattelValues;
      to.chattelRates = from.chattelRates;
      options(1, 6), options(8, 9), options(20, 23), options(28, 29);
      for (int i = 0; i <= 14; ++i) to.itemNames[i] = from.itemNames[i];
      for (int i = 37; i <= 41; ++i) to.itemNames[i] = from.itemNames[i];
      options(33, 33), scalars(218, 218);
      to.projectionTable[108] = from.projectionTable[108];
      scalars(237, 238), options(116, 117), scalars(254, 255);
      to.projectionTable[139] = from.projectionTable[139];
      break;
    case ComponentKind::Finance:
      for (int r : {0, 1, 12}) to.investmentTable[r] = from.investmentTable[r];
      scalars(26, 43), scalars(12, 12);
      to.loanPeriods = from.loanPeriods;
      options(114, 114);
      to.loanCostByAmount = from.loanCostByAmount;
      to.refinanceCostByAmount = from.refinanceCostByAmount;
      to.homeLoanRecord = from.homeLoanRecord;
      break;
    case ComponentKind::Investor:
      for (int i : {1, 2, 5, 6}) to.analysisTexts[i] = from.analysisTexts[i];
      scalars(71, 71), scalars(98, 176), options(0, 0);
      to.calculatorRecord = from.calculatorRecord;
      to.incomeTable = from.incomeTable;
      break;
  }
  return to;
}

Money ListTotal(const AnalysisModel& m) {
  Money total = 0;
  for (const CExpItem& item : m.livingExpenseList) total += item.annualAmount;
  return total;
}

std::string KindName(ComponentKind kind) { return std::string(ComponentExtension(kind)); }

// ---------------------------------------------------------------------------

struct SizeCase {
  const char* name;
  ComponentKind kind;
  std::size_t bytes;
};

class ComponentSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ComponentSize, FollowsTheFieldList) {
  NullMessageSink sink;
  const DocumentContent content = WithoutComponentTexts(NewDoc(sink)->content());
  EXPECT_EQ(ComponentBytes(content, GetParam().kind).size(), GetParam().bytes);
}

// Each size is the 13-byte header, then the fields with empty texts (a 2-byte count
// each) and no picture (a 4-byte width of 0):
//   property: 2 texts 4 + width 4 + 9 rows x 41 x 8 = 2,952 + 43 scalars
//     (10 + 1 + 13 + 1 + 17 + 1) x 8 = 344 + two counted chattel arrays 2 x (2 + 72)
//     = 148 + 14 options 28 + 20 names 40 + option 33: 2 + scalar 218: 8 + row 108:
//     328 + scalars 237, 238: 16 + options 116, 117: 4 + 4 scalars 32 + row 139: 328
//     = 4,251;
//   finance: 3 rows 984 + 19 scalars 152 + 16 loan periods 32 + option 114: 2 +
//     9 + 7 loan costs 32 + the home loan record 2 + 200 x 8 = 1,602 = 2,817;
//   investor: 2 texts 4 + 80 scalars 640 + option 0: 2 + the calculator record
//     2 + 30 x 8 = 242 + the income table 2 + 2 x 1,025 x 8 = 16,402 + 2 texts 4
//     = 17,307.
INSTANTIATE_TEST_SUITE_P(Components, ComponentSize,
                         ::testing::Values(SizeCase{"Property", ComponentKind::Property, 4251},
                                           SizeCase{"Finance", ComponentKind::Finance, 2817},
                                           SizeCase{"Investor", ComponentKind::Investor, 17307}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Components, HeaderCarriesTheKindTag) {
  NullMessageSink sink;
  const DocumentContent content = NewDoc(sink)->content();
  for (auto [kind, tag] : {std::pair{ComponentKind::Property, "PRP"}, std::pair{ComponentKind::Finance, "FIN"},
                           std::pair{ComponentKind::Investor, "INV"}}) {
    const std::vector<uint8_t> bytes = ComponentBytes(content, kind);
    const std::vector<uint8_t> head{'V', '8', '.', '1', '1', uint8_t(tag[0]), uint8_t(tag[1]), uint8_t(tag[2]), 0,
                                    'W', 'i', 'n', 0};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + kHeaderBytes), head) << tag;
  }
}

class ComponentKinds : public ::testing::TestWithParam<ComponentKind> {};

// The document writer asked for a component kind writes the component's file.
TEST_P(ComponentKinds, WriteDocumentOfAComponentKindIsItsFile) {
  NullMessageSink sink;
  const DocumentContent content = RandomContent(3);
  std::vector<uint8_t> written;
  ASSERT_TRUE(WriteDocument(&written, DocumentKindOf(GetParam()), content, sink));
  EXPECT_EQ(written, ComponentBytes(content, GetParam()));
}

TEST_P(ComponentKinds, LoadChangesExactlyTheComponentsFields) {
  const ComponentKind kind = GetParam();
  DocumentContent from = RandomContent(1);
  from.picture = SmallPicture();
  const DocumentContent into = RandomContent(2);

  RecordingMessageSink sink;
  DocumentContent loaded = into;
  const ReadOutcome outcome = ReadComponent(ComponentBytes(from, kind), kind, loaded, sink);
  ASSERT_TRUE(outcome.ok) << ::testing::PrintToString(sink.texts());
  EXPECT_TRUE(sink.entries.empty()) << ::testing::PrintToString(sink.texts());

  AnalysisModel expected = WithComponentOf(from.model, into.model, kind);
  if (kind == ComponentKind::Investor) {
    // The list keeps its names and is rescaled to the loaded total.
    ASSERT_EQ(loaded.model.livingExpenseList.size(), into.model.livingExpenseList.size());
    for (std::size_t i = 0; i < into.model.livingExpenseList.size(); ++i)
      EXPECT_EQ(loaded.model.livingExpenseList[i].name, into.model.livingExpenseList[i].name);
    const Money total = from.model.scalar(ScalarSlot::TotalLivingExpenses);
    EXPECT_NEAR(ListTotal(loaded.model), total, kTolerance);
    EXPECT_NEAR(loaded.model.scalar(ScalarSlot::TotalLivingExpenses), total, kTolerance);
    expected.livingExpenseList = loaded.model.livingExpenseList;
    expected.scalar(ScalarSlot::TotalLivingExpenses) = loaded.model.scalar(ScalarSlot::TotalLivingExpenses);
  }
  EXPECT_EQ(FirstDifference(loaded.model, expected), "");
  EXPECT_TRUE(loaded.model == expected);

  // The picture comes with the property (through JPEG, so its size is compared), and
  // nothing outside the model changes.
  if (kind == ComponentKind::Property) {
    EXPECT_EQ(loaded.picture.width, 32u);
    EXPECT_EQ(loaded.picture.height, 24u);
  } else {
    EXPECT_TRUE(loaded.picture == into.picture);
  }
  EXPECT_EQ(loaded.propertyNotes, into.propertyNotes);
  EXPECT_TRUE(loaded.dutyScale == into.dutyScale);
  EXPECT_TRUE(loaded.commissionScale == into.commissionScale);
  EXPECT_EQ(loaded.versionText, into.versionText);
}

TEST_P(ComponentKinds, BigEndianFileReadsTheSameFigures) {
  const ComponentKind kind = GetParam();
  const DocumentContent from = WithoutComponentTexts(RandomContent(3));
  const std::vector<uint8_t> little = ComponentBytes(from, kind);

  // The numeric fields after the header, with empty texts and no picture, as runs of
  // (element size, element count), each text, array and block count among them.
  struct Span {
    std::size_t size;
    std::size_t count;
  };
  std::vector<Span> fields;
  switch (kind) {
    case ComponentKind::Property:
      // 2 text counts; the width; 9 rows and 43 scalars; the chattel arrays; 14
      // options, 20 name counts and option 33; scalar 218, row 108, scalars 237-238;
      // options 116-117; 4 scalars and row 139.
      fields = {{2, 2}, {4, 1}, {8, 9 * 41 + 43}, {2, 1}, {8, 9}, {2, 1}, {8, 9}, {2, 35},
                {8, 1 + 41 + 2}, {2, 2}, {8, 4 + 41}};
      break;
    case ComponentKind::Finance:
      // 3 rows and 19 scalars; 16 periods, option 114, 16 loan costs and the count of
      // the home loan record; its 200 doubles.
      fields = {{8, 3 * 41 + 19}, {2, 16 + 1 + 16 + 1}, {8, 200}};
      break;
    case ComponentKind::Investor:
      // 2 text counts; 80 scalars; option 0 and the calculator count; 30 doubles; the
      // income count; 2 x 1,025 doubles; 2 text counts.
      fields = {{2, 2}, {8, 80}, {2, 2}, {8, 30}, {2, 1}, {8, 2 * 1025}, {2, 2}};
      break;
  }
  std::vector<uint8_t> big = little;
  big[9] = 'M';  // the marker of a big-endian machine
  std::size_t at = kHeaderBytes;
  for (const Span& span : fields) {
    for (std::size_t i = 0; i < span.count; ++i, at += span.size)
      std::reverse(big.begin() + static_cast<std::ptrdiff_t>(at), big.begin() + static_cast<std::ptrdiff_t>(at + span.size));
  }
  ASSERT_EQ(at, big.size()) << "the runs cover the whole file";

  RecordingMessageSink sink;
  const DocumentContent into = RandomContent(4);
  DocumentContent fromLittle = into;
  DocumentContent fromBig = into;
  ASSERT_TRUE(ReadComponent(little, kind, fromLittle, sink).ok);
  ASSERT_TRUE(ReadComponent(big, kind, fromBig, sink).ok) << ::testing::PrintToString(sink.texts());
  EXPECT_EQ(FirstDifference(fromBig.model, fromLittle.model), "");
  EXPECT_TRUE(fromBig.model == fromLittle.model);
  EXPECT_FALSE(fromBig.model == into.model);
}

TEST_P(ComponentKinds, AnotherKindIsRefusedAndChangesNothing) {
  const ComponentKind written = GetParam();
  RecordingMessageSink sink;
  const DocumentContent content = RandomContent(5);
  const std::vector<uint8_t> bytes = ComponentBytes(RandomContent(6), written);
  for (ComponentKind asked : {ComponentKind::Property, ComponentKind::Finance, ComponentKind::Investor}) {
    if (asked == written) continue;
    sink.entries.clear();
    DocumentContent target = content;
    const ReadOutcome outcome = ReadComponent(bytes, asked, target, sink);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.problem, ReadProblem::WrongKind);
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"Wrong file type"});
    EXPECT_TRUE(target.model == content.model) << KindName(asked);
  }
}

INSTANTIATE_TEST_SUITE_P(Components, ComponentKinds,
                         ::testing::Values(ComponentKind::Property, ComponentKind::Finance, ComponentKind::Investor),
                         [](const auto& testCase) { return KindName(testCase.param); });

TEST(Components, TruncatedInvestorChangesNothing) {
  const std::vector<uint8_t> bytes = ComponentBytes(RandomContent(7), ComponentKind::Investor);
  const DocumentContent before = RandomContent(8);
  DocumentContent target = before;
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    RecordingMessageSink sink;
    const ReadOutcome outcome =
        ReadComponent(std::span<const uint8_t>(bytes.data(), cut), ComponentKind::Investor, target, sink);
    ASSERT_FALSE(outcome.ok) << "cut at " << cut;
    ASSERT_TRUE(target.model == before.model) << "cut at " << cut << ": " << FirstDifference(target.model, before.model);
    if (cut > kHeaderBytes) {
      ASSERT_EQ(sink.texts(), std::vector<std::string>{"Problem with file structure"}) << "cut at " << cut;
    }
  }
}

struct CountCase {
  const char* name;
  ComponentKind kind;
  std::size_t offset;  // of the 16-bit count, with empty texts and no picture
  int16_t count;
  const char* message;
};

class ComponentCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(ComponentCounts, OutOfRangeIsRefusedWithTheKindsMessage) {
  const CountCase& c = GetParam();
  std::vector<uint8_t> bytes = ComponentBytes(WithoutComponentTexts(RandomContent(9)), c.kind);
  bytes[c.offset] = static_cast<uint8_t>(c.count);
  bytes[c.offset + 1] = static_cast<uint8_t>(static_cast<uint16_t>(c.count) >> 8);
  RecordingMessageSink sink;
  const DocumentContent before = RandomContent(10);
  DocumentContent target = before;
  EXPECT_FALSE(ReadComponent(bytes, c.kind, target, sink).ok);
  EXPECT_EQ(sink.texts(), std::vector<std::string>{c.message});
  EXPECT_TRUE(target.model == before.model);
}

// The offsets: property chattels after the header 13, 2 texts 4, the width 4, 9
// rows and 43 scalars 412 x 8 = 3,296: 3,317; finance home loan record after 13 +
// 142 x 8 + 33 x 2 = 1,215; investor calculator after 13 + 4 + 640 + 2 = 659, its
// income table after 659 + 2 + 240 = 901.
INSTANTIATE_TEST_SUITE_P(
    Components, ComponentCounts,
    ::testing::Values(
        CountCase{"PropertyChattels10", ComponentKind::Property, 3317, 10, "This file needs a later edition of VRX to be read"},
        CountCase{"PropertyChattelsNegative", ComponentKind::Property, 3317, -1,
                  "This file needs a later edition of VRX to be read"},
        CountCase{"FinanceHomeLoan201", ComponentKind::Finance, 1215, 201, "This file needs a later edition of VRX to be read"},
        CountCase{"InvestorCalculator31", ComponentKind::Investor, 659, 31, "Problem with file structure"},
        CountCase{"InvestorIncome1026", ComponentKind::Investor, 901, 1026, "Problem with file structure"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Components, InvestorLivingExpensesRescaleTheListAndUndoRestores) {
  RecordingMessageSink sink;
  auto source = NewDoc(sink);
  source->model().livingExpenseList = {{"Household", 60000}};
  source->RecalculateDocument();
  ASSERT_EQ(source->model().scalar(ScalarSlot::TotalLivingExpenses), 60000);
  const std::vector<uint8_t> bytes = ComponentBytes(source->content(), ComponentKind::Investor);

  auto doc = NewDoc(sink);
  const AnalysisModel before = doc->model();
  ASSERT_EQ(before.scalar(ScalarSlot::TotalLivingExpenses), 45000);  // the default list's total
  ASSERT_TRUE(LoadComponentBytes(*doc, bytes, ComponentKind::Investor, sink).ok)
      << ::testing::PrintToString(sink.texts());

  const AnalysisModel& m = doc->model();
  EXPECT_NEAR(m.scalar(ScalarSlot::TotalLivingExpenses), 60000, kTolerance);
  EXPECT_NEAR(m.proj(ProjRow::LivingExpenses, 1), 60000, kTolerance);
  const auto rates = std::find_if(m.livingExpenseList.begin(), m.livingExpenseList.end(),
                                  [](const CExpItem& item) { return item.name == "Rates"; });
  ASSERT_NE(rates, m.livingExpenseList.end());
  // by hand: 2,800 x 60,000 / 45,000 = 3,733.33
  EXPECT_NEAR(rates->annualAmount, 3733.33, kTolerance);
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 1);

  ASSERT_TRUE(doc->Undo());
  EXPECT_EQ(FirstDifference(doc->model(), before), "");
  EXPECT_TRUE(doc->model() == before);
}

struct RescaleCase {
  const char* name;
  std::vector<CExpItem> list;
  Money total;
  std::vector<Money> amounts;
};

class LivingExpenseRescale : public ::testing::TestWithParam<RescaleCase> {};

TEST_P(LivingExpenseRescale, ListTotalsTheGivenTotal) {
  const RescaleCase& c = GetParam();
  AnalysisModel m;
  m.livingExpenseList = c.list;
  RescaleLivingExpenses(m, c.total);
  ASSERT_EQ(m.livingExpenseList.size(), c.amounts.size());
  for (std::size_t i = 0; i < c.amounts.size(); ++i)
    EXPECT_NEAR(m.livingExpenseList[i].annualAmount, c.amounts[i], kTolerance) << i;
  EXPECT_NEAR(m.scalar(ScalarSlot::TotalLivingExpenses), ListTotal(m), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Components, LivingExpenseRescale,
    ::testing::Values(
        // by hand: 1,000 and 3,000 scaled by 6,000 / 4,000 = 1.5
        RescaleCase{"Proportional", {{"a", 1000}, {"b", 3000}}, 6000, {1500, 4500}},
        // a list of zeros shares the total equally: 900 / 3
        RescaleCase{"ZeroListSharesEqually", {{"a", 0}, {"b", 0}, {"c", 0}}, 900, {300, 300, 300}},
        // an empty list gets one item holding the total
        RescaleCase{"EmptyListGetsOneItem", {}, 5000, {5000}},
        // within half a unit after rounding the list stays as it is
        RescaleCase{"SameRoundedTotalKeepsTheList", {{"a", 1000.2}}, 1000.4, {1000.2}},
        // a total without a value keeps the list
        RescaleCase{"NoValueKeepsTheList", {{"a", 1000}}, NoValue, {1000}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Components, FailedLoadLeavesTheDocumentAndItsUndoSteps) {
  RecordingMessageSink sink;
  auto doc = NewDoc(sink);
  const AnalysisModel before = doc->model();
  std::vector<uint8_t> bytes = ComponentBytes(doc->content(), ComponentKind::Finance);
  bytes.pop_back();
  EXPECT_FALSE(LoadComponentBytes(*doc, bytes, ComponentKind::Finance, sink).ok);
  EXPECT_TRUE(doc->model() == before);
  EXPECT_FALSE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 0);

  sink.entries.clear();
  EXPECT_FALSE(LoadComponent(*doc, "/nonexistent/folder/a.FIN", ComponentKind::Finance, sink).ok);
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"Cannot open /nonexistent/folder/a.FIN"});
}

TEST(Components, WriteReplacesTheFileWholeOrReportsWhy) {
  NullMessageSink sink;
  const DocumentContent content = RandomContent(11);
  const std::string path = ::testing::TempDir() + "components_test.INV";
  std::string error;
  ASSERT_TRUE(WriteComponent(path, content, ComponentKind::Investor, error)) << error;
  std::vector<uint8_t> written;
  ASSERT_TRUE(ReadFileBytes(path, written));
  EXPECT_EQ(written, ComponentBytes(content, ComponentKind::Investor));
  std::remove(path.c_str());

  EXPECT_FALSE(WriteComponent("/nonexistent/folder/a.INV", content, ComponentKind::Investor, error));
  EXPECT_EQ(error.rfind("Unable to create component file (/nonexistent/folder/a.INV: ", 0), 0u) << error;
}

// ---------------------------------------------------------------------------
// Older layouts, made from a current file by hand.

std::vector<uint8_t> Header(const char* tag, char digit, bool withKindAndMarker, const char* kind) {
  std::string head(tag, 4);
  head += digit;
  if (withKindAndMarker) {
    head.append(kind, 3);
    head.append("\0Win\0", 5);
  }
  return std::vector<uint8_t>(head.begin(), head.end());
}

TEST(ComponentVersions, Property720EndingBeforeOption33) {
  const DocumentContent from = WithoutComponentTexts(RandomContent(12));
  const std::vector<uint8_t> current = ComponentBytes(from, ComponentKind::Property);
  // Up to the names: 13 + texts 4 + width 4 + 3,296 + chattels 148 + options 28 +
  // names 40 = 3,533.
  std::vector<uint8_t> bytes = Header("V7.2", '0', true, "PRP");
  bytes.insert(bytes.end(), current.begin() + kHeaderBytes, current.begin() + 3533);

  RecordingMessageSink sink;
  const DocumentContent into = RandomContent(13);
  DocumentContent target = into;
  ASSERT_TRUE(ReadComponent(bytes, ComponentKind::Property, target, sink).ok) << ::testing::PrintToString(sink.texts());
  const AnalysisModel& m = target.model;
  EXPECT_EQ(m.modelOptions[33], 0);
  EXPECT_EQ(m.modelScalars[218], 150);
  // the figure later files keep is the price less the purchase costs: scalar 1 - scalar 22
  EXPECT_EQ(m.modelScalars[254], from.model.modelScalars[1] - from.model.modelScalars[22]);
  EXPECT_TRUE(m.projectionTable[108] == into.model.projectionTable[108]);  // not in the file
  EXPECT_EQ(m.modelScalars[237], into.model.modelScalars[237]);
  EXPECT_TRUE(m.investmentTable[24] == from.model.investmentTable[24]);
  EXPECT_TRUE(m.chattelRates == from.model.chattelRates);
}

TEST(ComponentVersions, Finance615HasTwelveLoanPeriodsAndNoSplitRate) {
  const DocumentContent from = RandomContent(14);
  const std::vector<uint8_t> current = ComponentBytes(from, ComponentKind::Finance);
  // Before 6.20 there is no kind tag or marker. The body: rows and scalars 1,136
  // bytes from 13; the first 12 loan periods (24 bytes) of the 16 at 1,149; option
  // 114 at 1,181 left out; the loan costs and the home loan record from 1,183.
  std::vector<uint8_t> bytes = Header("V6.1", '5', false, "");
  bytes.insert(bytes.end(), current.begin() + 13, current.begin() + 1149 + 24);
  bytes.insert(bytes.end(), current.begin() + 1183, current.end());

  RecordingMessageSink sink;
  const DocumentContent into = RandomContent(15);
  DocumentContent target = into;
  ASSERT_TRUE(ReadComponent(bytes, ComponentKind::Finance, target, sink).ok) << ::testing::PrintToString(sink.texts());
  const AnalysisModel& m = target.model;
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(m.loanPeriods[i], (i < 12 ? from : into).model.loanPeriods[i]) << i;
  EXPECT_EQ(m.modelOptions[114], 0);
  EXPECT_TRUE(m.loanCostByAmount == from.model.loanCostByAmount);
  EXPECT_TRUE(m.homeLoanRecord == from.model.homeLoanRecord);
}

TEST(ComponentVersions, Investor695HasTheOldIncomeFields) {
  const DocumentContent from = WithoutComponentTexts(RandomContent(16));
  const std::vector<uint8_t> current = ComponentBytes(from, ComponentKind::Investor);
  const auto doubles = [](std::initializer_list<double> values) {
    std::vector<uint8_t> out;
    for (double v : values) {
      uint64_t bits;
      std::memcpy(&bits, &v, 8);
      for (int k = 0; k < 8; ++k) out.push_back(static_cast<uint8_t>(bits >> (8 * k)));
    }
    return out;
  };
  // Scalars 45 and 53 come before 71 (at 17, after the two empty texts), and two
  // rows of forty values after option 0 (at 659).
  std::vector<uint8_t> bytes = Header("V6.9", '5', true, "INV");
  bytes.insert(bytes.end(), current.begin() + 13, current.begin() + 17);
  const std::vector<uint8_t> old = doubles({111, 222});
  bytes.insert(bytes.end(), old.begin(), old.end());
  bytes.insert(bytes.end(), current.begin() + 17, current.begin() + 659);
  bytes.insert(bytes.end(), 80 * 8, 0);
  bytes.insert(bytes.end(), current.begin() + 659, current.end());

  RecordingMessageSink sink;
  DocumentContent target = RandomContent(17);
  ASSERT_TRUE(ReadComponent(bytes, ComponentKind::Investor, target, sink).ok) << ::testing::PrintToString(sink.texts());
  EXPECT_EQ(target.model.modelScalars[45], 111);
  EXPECT_EQ(target.model.modelScalars[53], 222);
  // The income table that follows carries the rows again.
  EXPECT_TRUE(target.model.incomeTable == from.model.incomeTable);
  EXPECT_EQ(target.model.modelScalars[98], from.model.modelScalars[98]);
}

}  // namespace
}  // namespace vrx
