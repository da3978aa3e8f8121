/*
 * Lays out a report from template chunks into the caller's object list. GenerateReport rejects a
 * width below 1, then one Engine reads each chunk byte by byte. Plain bytes gather into a UTF-8
 * run, and tabs and line ends set that run as a word-wrapped text object. "#" directives drive a
 * ten-level condition stack that turns output on and off. "<" substitutions append texts or
 * formatted figures from the analysis model and the work values, and "{\" groups run keywords that
 * move margins, tab stops and the vertical position or place boxes, sheet cells, charts and
 * pictures. Tab stops, alignment, font and box corners live in the caller's kept layout, so they
 * outlast the run.
 */
#include "report/engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "document/text_encoding.h"
#include "input/number_format.h"
#include "report/template_syntax.h"
#include "sheet/sheet.h"

namespace vrx {

namespace {

using report_syntax::Arg;
using report_syntax::Keyword;
using report_syntax::KeywordInfo;

// Every position that is kept or passed on is clamped to this bound. Sums of two clamped values
// therefore stay far inside int64, and narrowing them to int32 cannot wrap.
constexpr int64_t kLargestPosition = 1'000'000'000;  // far beyond any page, far inside int32

// Clamps before narrowing, so a y driven far down by repeated skips becomes a large but valid
// int32 rather than a wrapped value.
int32_t ToPage(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, -kLargestPosition, kLargestPosition));
}

// The same clamp kept in int64, applied to y_ after each advance so that it cannot grow without
// bound.
int64_t HoldPosition(int64_t v) { return std::clamp<int64_t>(v, -kLargestPosition, kLargestPosition); }

/// A rectangle of the layout: y grows downward from the top of the page.
struct Box {
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = 0;
  int64_t bottom = 0;
};

// Flips to y-up page coordinates: a box from top 100 to bottom 300 becomes a page rectangle from
// -100 to -300.
PageRect PageOf(const Box& b) { return {ToPage(b.left), ToPage(-b.top), ToPage(b.right), ToPage(-b.bottom)}; }

// Where a fitted picture sits in its box's spare space: Start is the left or top, End is the right
// or bottom.
enum class Place { Start, Middle, End };

// The CR and LF bytes.
constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kTab = 9;

bool Contains(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }

// One generation's interpreter. It holds the layout state of the report being laid
// out (margins, the vertical position, the run being gathered, the condition
// stack) and works on the caller's kept fields, work values and object list. The
// vertical position y grows downward from the top of the page; objects are stored
// with y up, so a run from y to y + h becomes the rectangle -y .. -(y + h).
class Engine {
 public:
  // The kept layout is held by reference into the request. Tab stops, alignment, font style and
  // box corners changed here are therefore left behind for the caller.
  explicit Engine(const ReportRequest& r) : r_(r), kept_(r.kept), model_(r.analysis) {}

  void Run(std::span<const std::string> chunks);

 private:
  // --- layout helpers
  int64_t Length(double hundredths) const {
    // Converts hundredths of an inch to page units at 2540 per inch, scaled by the report width.
    // At scale 1 a value of 100 gives 2540; at scale 0.5 it gives 1270. The result is truncated
    // toward zero.
    return static_cast<int64_t>(std::trunc(hundredths * 2540.0 / 100.0 * scale_));
  }
  // Whole inches at the same scale: 0.2 at scale 1 gives 508 units.
  int64_t Inches(double inches) const { return static_cast<int64_t>(std::trunc(inches * 2540.0 * scale_)); }
  // Only whole lines count: 2.7 lines truncates to 2 and is then multiplied by the measured line
  // height.
  int64_t Lines(double lines) const { return static_cast<int64_t>(std::trunc(lines)) * lineHeight_; }
  int64_t SpaceLeft() const { return r_.pageHeight - y_; }
  // A page height of zero or less means one endless page that never breaks. Otherwise a block
  // taller than the space below y_ calls for a new page.
  bool PageFull(int64_t height) const { return r_.pageHeight > 0 && SpaceLeft() < height; }
  void FollowAlignment();
  int64_t Pixels(int64_t units) const {
    // Page units to device pixels at the measurer's dpi, rounded to the nearest pixel.
    return static_cast<int64_t>(std::llround(static_cast<double>(units) * r_.measurer.Dpi() / kPageUnitsPerInch));
  }
  int64_t Units(int64_t pixels) const {
    // The dpi is floored at 1, so a measurer reporting 0 does not divide by zero.
    const int dpi = std::max(1, r_.measurer.Dpi());
    return static_cast<int64_t>(std::llround(static_cast<double>(pixels) * kPageUnitsPerInch / dpi));
  }
  // Grows a box by whole device pixels on every side, converting to pixels and back. Frames
  // therefore sit a fixed number of pixels outside their area at any dpi, with edges rounded to
  // the unit grid.
  Box Widened(const Box& b, int pixels) const {
    return {Units(Pixels(b.left) - pixels), Units(Pixels(b.top) - pixels), Units(Pixels(b.right) + pixels),
            Units(Pixels(b.bottom) + pixels)};
  }
  int64_t TextHeight(std::string_view text, int64_t width, int role) const;
  void AddText(const Box& b, std::string_view text, int role, int32_t format, Rgb colour) {
    // An empty text adds no object, so an empty name, caption or header leaves nothing on the
    // page.
    if (!text.empty()) r_.objects.AddText(PageOf(b), text, role, format, colour);
  }
  Box LineAt(int64_t left, int64_t right) const { return {left, y_, right, y_ + lineHeight_}; }
  std::string Format(FormatFlags flags, double value) const {
    return FormatValue(flags, value, r_.settings, model_.inv(InvRow::EndOfYear, 0));
  }

  // --- interpretation
  void Interpret(std::string_view chunk);
  void LineEnd();
  void SetRun();
  void NewPage();
  void Conditional(std::string_view chunk, std::size_t& pos);
  void Substitution(std::string_view chunk, std::size_t& pos);
  void Group(std::string_view chunk, std::size_t& pos);
  std::string Token(std::string_view chunk, std::size_t& pos);
  void Execute(const KeywordInfo& k, std::string_view token, std::string_view chunk, std::size_t& pos);
  void Report(const std::string& message);
  // Template bytes are CP1252 and are converted on the way into the UTF-8 accumulator. Texts taken
  // from the model or sheet are appended without conversion.
  void AppendTemplateText(std::string_view cp1252) { accumulator_ += Cp1252ToUtf8(cp1252); }

  // --- values
  bool Condition(std::string_view directive) const;
  std::optional<double> Figure(char letter, const report_syntax::Fields& f) const;
  const std::string* Text(char letter, const report_syntax::Fields& f) const;
  bool ResolveColumns(report_syntax::Fields& f) const;

  // --- blocks
  void DrawBox(Keyword k, double lines);
  void EndBox(std::string_view style);
  void Heading();
  void Client();
  void PropertyPanel();
  void PropertyDetails();
  void SheetBlock(double lines);
  void LivingExpenses();
  void Statement(bool assets);
  void ChartBlock(std::string_view name, double width, double lines);
  void Picture(std::string_view token, double width, double lines, bool logo);
  void Disclaimer();
  void PlaceCell(const CCell& cell, int64_t dx, int64_t dy);
  bool FitAndPlace(const ImageSlot& picture, const struct Box& box, Place horizontal, Place vertical,
                   struct Box& fitted);

  const ReportRequest& r_;
  ReportKeptLayout& kept_;
  const AnalysisModel& model_;

  // Report width over 15748, set in Run; every Length and Inches value is multiplied by it.
  double scale_ = 1;
  int64_t leftMargin_ = 0;
  int64_t rightMargin_ = 0;
  // Downward position of the current line, in page units from the top of the page.
  int64_t y_ = 0;
  // Height of "X" in the normal font, measured once per run.
  int64_t lineHeight_ = 0;
  // Height of the last run or block placed. Several keywords set it, and LineEnd resets it to one
  // line before advancing.
  int64_t runHeight_ = 0;
  std::string accumulator_;  // UTF-8
  Rgb normalColour_ = kBlack;
  Rgb negativeColour_ = kRed;
  // Colour of the pending run. A negative figure or a sheet value containing "-" switches it to
  // the negative colour; the next literal byte or set run turns it back to normal.
  Rgb runColour_ = kBlack;
  // Set by the NoReturn keyword so the next line end does not advance. It is cleared at each line
  // end and at the start of each chunk.
  bool noReturn_ = false;
  bool groupEnded_ = true;  // the last token read ended its group
  // Whether output is on at each nesting level. Only level 0 starts enabled.
  std::array<bool, 10> enabled_{};
  int level_ = 0;  // may pass 9: the levels above it are all disabled
  // The enabled flag of the current level, or false above level 9.
  bool output_ = true;
  // Width of the last chart, picture or logo. Property details and sheet cells are centred within
  // it.
  int64_t lastObjectWidth_ = 0;
  // Left edge of the last run or picture; a picture whose alignment matches none of the three
  // cases reuses it.
  int64_t lastObjectX_ = 0;
  // The band of the last set run, reused by a run in a tab slot past the defined stops.
  int64_t previousLeft_ = 0;
  int64_t previousRight_ = 0;
  int32_t previousAlignment_ = 0;
  // Each distinct warning is shown once, and no more than kMaxReportMessages are shown per run.
  std::set<std::string> reported_;
  int reportedCount_ = 0;
};

void Engine::Run(std::span<const std::string> chunks) {
  // The work values are cleared before the prepare hook fills them, so the hook never sees values
  // left by an earlier run.
  r_.work.scalars = {};
  r_.work.table = {};
  if (r_.hooks.prepare) r_.hooks.prepare(r_.work);

  // The line height comes from measuring "X" in the normal font, floored at 0.
  lineHeight_ = std::max<int64_t>(0, std::llround(r_.measurer.MeasureText("X", kFontNormal).height));
  r_.objects.lineHeight = ToPage(lineHeight_);
  runHeight_ = lineHeight_;
  rightMargin_ = r_.reportWidth;
  lastObjectWidth_ = r_.reportWidth;
  // A report 15748 units wide lays out at scale 1; narrower or wider reports scale every length in
  // proportion.
  scale_ = static_cast<double>(r_.reportWidth) / 15748.0;
  normalColour_ = RgbOf(r_.settings.colours.computed);
  negativeColour_ = RgbOf(r_.settings.colours.negative);
  runColour_ = normalColour_;
  // Only level 0 is enabled at the start, so every IF opens beneath an enabled base.
  enabled_.fill(false);
  enabled_[0] = true;
  level_ = 0;
  output_ = true;
  // Kept fields that template text could have left out of range (a stored state
  // is trusted no more than a template).
  kept_.tabCount = std::clamp(kept_.tabCount, 0, kReportTabStops);
  kept_.currentTab = std::max(0, kept_.currentTab);

  for (const std::string& chunk : chunks) {
    // NoReturn set near the end of one chunk never carries into the next chunk.
    noReturn_ = false;
    Interpret(chunk);
  }
  // Whatever text is still gathered after the last chunk is placed as a final run with a one-line
  // minimum height.
  runHeight_ = lineHeight_;
  SetRun();
}

void Engine::FollowAlignment() {
  // Slot 0 is the stop used before the first tab on a line. It follows the alignment: the left
  // margin, the midpoint between the margins, or the right margin. For any other alignment value
  // the slot takes that value but keeps its old position.
  ReportTabStop& slot0 = kept_.tabs[0];
  slot0.alignment = kept_.alignment;
  switch (kept_.alignment) {
    case 0: slot0.position = ToPage(leftMargin_); break;
    case 1: slot0.position = ToPage((leftMargin_ + rightMargin_) / 2); break;
    case 2: slot0.position = ToPage(rightMargin_); break;
    default: break;
  }
}

int64_t Engine::TextHeight(std::string_view text, int64_t width, int role) const {
  // Word wrapping as a device sets text in a rectangle: words go on a line while
  // they fit, a word wider than the line takes a line of its own, CR, LF and CR LF
  // end a line.
  const int64_t oneLine = std::max<int64_t>(0, std::llround(r_.measurer.MeasureText("X", role).height));
  int64_t lines = 0;
  std::size_t start = 0;
  // Example: "a\r\nb" gives two paragraphs and two lines. An empty text still counts one line. A
  // trailing "a\n" counts two, because the empty paragraph after the break adds a line.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view paragraph = text.substr(start, end - start);
    ++lines;
    std::string line;
    std::size_t w = 0;
    while (w < paragraph.size()) {
      std::size_t wordEnd = paragraph.find(' ', w);
      if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
      const std::string_view word = paragraph.substr(w, wordEnd - w);
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      // The first word on a line is never measured, so a word wider than the line stays on that
      // line alone. Each later word that would overflow the line starts a new line.
      if (!line.empty() && r_.measurer.MeasureText(candidate, role).width > static_cast<double>(width)) {
        ++lines;
        line = std::string(word);
      } else {
        line = std::move(candidate);
      }
      // Steps past the space. After the last word this passes the paragraph's end and leaves the
      // loop.
      w = wordEnd + 1;
    }
    if (end >= text.size()) break;
    // CR LF is stepped over as one break; a CR or LF alone counts as one break.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines * oneLine;
}

void Engine::Report(const std::string& message) {
  // Counts only new messages: a repeated warning uses neither a message slot nor a display.
  if (reportedCount_ >= kMaxReportMessages || !reported_.insert(message).second) return;
  ++reportedCount_;
  r_.messages.show(MessageKind::Warning, message);
}

void Engine::Interpret(std::string_view chunk) {
  std::size_t pos = 0;
  while (pos < chunk.size()) {
    const char c = chunk[pos++];
    if (c == kCr || c == kLf) {
      // Line ends and tabs act only while output is on; in a disabled section they are dropped
      // with the text.
      if (output_) LineEnd();
    } else if (c == kTab) {
      if (output_) {
        SetRun();
        // Counted without limit as the template asks; SetRun holds the slot.
        if (kept_.currentTab < std::numeric_limits<int32_t>::max()) ++kept_.currentTab;
      }
    } else if (c == '#') {
      // Directives are read even while output is off, so nested IF and ENDIF pairs keep matching
      // inside a disabled section.
      Conditional(chunk, pos);
    } else if (c == '<') {
      if (output_) Substitution(chunk, pos);
    } else if (c == '{') {
      // With output off only the brace is consumed. The group's text then falls through as
      // ordinary bytes, which are discarded while output stays off.
      if (!output_) continue;
      SetRun();
      // When the brace is the chunk's last or second-to-last byte, the rest of the chunk is not
      // read; the gathered run has already been set just above.
      if (pos >= chunk.size() || pos == chunk.size() - 1) return;  // the chunk ends here
      const char next = chunk[pos++];
      // Only "{\" opens a keyword group; any other byte after the brace is consumed and dropped.
      if (next == '\\') Group(chunk, pos);
    } else if (output_) {
      AppendTemplateText(std::string_view(&c, 1));
      // A literal byte restores the normal colour, so a negative figure's colour holds only when
      // the figure ends its run.
      runColour_ = normalColour_;
    }
  }
}

void Engine::LineEnd() {
  // The run is set with a one-line minimum. The line then advances by the run's height, which is
  // taller when the run wrapped, and the tab count returns to slot 0. Under NoReturn the line end
  // only clears the flag.
  if (!noReturn_) {
    runHeight_ = lineHeight_;
    SetRun();
    y_ = HoldPosition(y_ + runHeight_);
    kept_.currentTab = 0;
  }
  noReturn_ = false;
}

void Engine::SetRun() {
  // An empty run places nothing. Text gathered while output was off is discarded rather than kept
  // for later.
  if (accumulator_.empty() || !output_) {
    accumulator_.clear();
    return;
  }
  // The number of tabs read since the line began picks the stop this run is aligned to.
  const int64_t k = kept_.currentTab;
  int64_t left = previousLeft_;
  int64_t right = previousRight_;
  int32_t alignment = previousAlignment_;
  // A slot past the defined stops (more tabs on a line than stops) has no position:
  // its run takes the previous run's band rather than a stop left from an earlier
  // template. Nothing reads past the twelve slots.
  if (k <= kept_.tabCount && k < kReportTabSlots) {
    const ReportTabStop& slot = kept_.tabs[static_cast<std::size_t>(k)];
    const int64_t p = slot.position;
    // A centred run spans half the margin band on each side of its stop. With margins 0 and 10000
    // and a stop at 6000, the run spans 1000 to 11000.
    const int64_t half = (rightMargin_ - leftMargin_) / 2;
    switch (slot.alignment) {
      // A left stop runs to the right margin, and a right stop runs from the left margin.
      case 0: left = p; right = rightMargin_; alignment = 0; break;
      case 1: left = p - half; right = p + half; alignment = 1; break;
      case 2: left = leftMargin_; right = p; alignment = 2; break;
      default: break;
    }
  }
  // The run's height is its wrapped height in the current font within the chosen band, never less
  // than one line.
  const int64_t measured = TextHeight(accumulator_, right - left, kept_.fontStyle);
  runHeight_ = std::max(lineHeight_, measured);
  // A run that does not fit moves to a new page before it is placed. NewPage hands the gathered
  // text back, so the run is still here to be placed.
  if (PageFull(runHeight_)) NewPage();
  // Word breaking is added to every run's alignment, matching the wrapping TextHeight measured.
  r_.objects.AddText(PageOf({left, y_, right, y_ + runHeight_}), accumulator_, kept_.fontStyle,
                     alignment | kTextWordBreak, runColour_);
  accumulator_.clear();
  runColour_ = normalColour_;
  lastObjectX_ = left;
  previousLeft_ = left;
  previousRight_ = right;
  previousAlignment_ = alignment;
}

void Engine::NewPage() {
  // The count is raised before the header is written, so the first break shows "Page 2".
  ++r_.objects.pageCount;
  r_.objects.AddPageBreak();
  y_ = lineHeight_;
  // The gathered run is set aside while the header is written and restored afterwards, so it lands
  // below the header on the new page.
  const std::string pending = std::move(accumulator_);
  accumulator_.clear();
  const Box line{0, y_, rightMargin_, y_ + lineHeight_};
  const std::string* header = nullptr;
  // Setting 0 shows no header, 2 to 6 show model texts, and any other value, 1 included, shows
  // work text 1.
  switch (r_.settings.reportHeader) {
    case 0: break;
    case 2: header = &model_.text(TextSlot::ClientName); break;
    case 3: header = &model_.text(TextSlot::PropertyAddress); break;
    case 4: header = &model_.text(TextSlot::PropertyDescription); break;
    case 5: header = &model_.text(TextSlot::ReportSubHeading); break;
    case 6: header = &model_.text(TextSlot::HeaderText); break;
    default: header = &r_.work.texts.at(1); break;
  }
  if (header) AddText(line, *header, kFontItalic, kTextLeft, normalColour_);
  AddText(line, "Page " + std::to_string(r_.objects.pageCount + 1), kFontItalic, kTextRight, normalColour_);
  y_ += lineHeight_;
  // A rule across the full width two lines down; the next run starts one line below the rule.
  r_.objects.AddLine(0, ToPage(-y_), ToPage(rightMargin_), ToPage(-y_), kPenSolid, 0);
  y_ += lineHeight_;
  accumulator_ = pending;
}

void Engine::Conditional(std::string_view chunk, std::size_t& pos) {
  // The directive runs from "#" to the next "#" or LF, at most 11 characters; one
  // without its end is dropped. An LF that ends it is part of it, so it ends no line.
  const std::size_t open = pos - 1;
  std::size_t end = std::string_view::npos;
  while (pos < chunk.size() && pos - open < static_cast<std::size_t>(report_syntax::kDirectiveLength)) {
    const char c = chunk[pos++];
    if (c == '#' || c == kLf) {
      end = pos;
      break;
    }
  }
  if (end == std::string_view::npos) return;
  const std::string_view directive = chunk.substr(open, end - open);
  // Words are matched anywhere in the directive. ENDIF is tested first because it also contains
  // "IF".
  const auto has = [&](std::string_view word) { return directive.find(word) != std::string_view::npos; };
  // Above level 9 nothing is stored: those levels are all disabled, and their
  // ENDIFs only count back down, so that the directives still pair up. ELSE and
  // ENDIF at level 0 have nothing to close and are ignored.
  if (has("ENDIF")) {
    if (level_ > 0) --level_;
  } else if (has("ELSE")) {
    // ELSE flips the level but stays off when the level above is off. At level 2 under a disabled
    // level 1, both branches stay off.
    if (level_ > 0 && level_ < static_cast<int>(enabled_.size())) {
      enabled_[static_cast<std::size_t>(level_)] = !enabled_[static_cast<std::size_t>(level_)] &&
                                                  enabled_[static_cast<std::size_t>(level_ - 1)];
    }
  } else if (has("IN") || has("IF")) {
    const bool negate = has("IN");
    // The enclosing level's state is read before the push, so an IF inside a disabled section
    // stays disabled whatever its condition is.
    const bool outer = level_ < static_cast<int>(enabled_.size()) && enabled_[static_cast<std::size_t>(level_)];
    // Guards the increment against overflow.
    if (level_ < std::numeric_limits<int>::max()) ++level_;
    if (level_ < static_cast<int>(enabled_.size())) {
      // The condition is evaluated only at levels that have a slot.
      const bool condition = Condition(directive);
      enabled_[static_cast<std::size_t>(level_)] = outer && (negate ? !condition : condition);
    }
  }
  // Output is recomputed after every directive, including one that changed nothing.
  output_ = level_ < static_cast<int>(enabled_.size()) && enabled_[static_cast<std::size_t>(level_)];
}

bool Engine::ResolveColumns(report_syntax::Fields& f) const {
  // Every column is looked up before any field changes: a year-0 column sets the
  // last field to 10, and that field may itself be a column reference.
  std::array<std::optional<int>, 3> years;
  for (std::size_t i = 0; i < static_cast<std::size_t>(f.count); ++i) {
    if (!f.column[i]) continue;
    const int column = f.values[i];
    if (column < 0 || column >= kColumnYearCount) return false;
    years[i] = model_.columnYears[static_cast<std::size_t>(column)];
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(f.count); ++i) {
    if (!years[i]) continue;
    f.values[i] = *years[i];
    if (*years[i] == 0) f.values[static_cast<std::size_t>(f.count - 1)] = 10;
  }
  return true;
}

template <typename Table>
std::optional<double> Cell(const Table& table, int row, int year) {
  // Row is checked against the table's size and year against kYearCount.
  if (row < 0 || year < 0 || static_cast<std::size_t>(row) >= table.size() || year >= kYearCount) return std::nullopt;
  return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(year)];
}

template <typename Array>
std::optional<double> Slot(const Array& slots, int slot) {
  // The slot is returned as a double whatever the array's element type.
  if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) return std::nullopt;
  return static_cast<double>(slots[static_cast<std::size_t>(slot)]);
}

// The fields come from template text, where any byte adds its distance from "0", so
// every index is checked here: a place outside its table gives no figure (an empty
// text, a false condition) instead of reading beside the table.
std::optional<double> Engine::Figure(char letter, const report_syntax::Fields& f) const {
  // Table letters read a as the year and b as the row, as the Cell calls below pass them.
  const int a = f.values[0];
  const int b = f.values[1];
  switch (letter) {
    case 'A': return Cell(model_.investmentTable, b, a);
    case 'D':
      // Chattel values come first and rates follow them: a of kChattelItems + 2 reads rate slot 2.
      if (a >= 0 && a < kChattelItems) return model_.chattelValues[static_cast<std::size_t>(a)];
      return Slot(model_.chattelRates, a - kChattelItems);
    case 'G':
      if (!ReportTable::Contains(b, a)) return std::nullopt;
      return r_.work.table.at(b, a);
    case 'I': return Slot(model_.modelOptions, a);
    // Negative fields are rejected before an offset is added. Otherwise -50 plus 100 would land on
    // slot 50 of the lower range.
    case 'L': return a < 0 ? std::nullopt : Slot(r_.work.scalars.values, a + 100);
    case 'N': return b < 0 ? std::nullopt : Cell(model_.projectionTable, b + 100, a);
    case 'O': return Cell(model_.projectionTable, b, a);
    case 'P': return std::nullopt;  // the portfolio summary comes with the portfolio
    case 'Q': return a < 0 ? std::nullopt : Slot(model_.homeLoanRecord, a + 100);
    case 'R': return Slot(model_.homeLoanRecord, a);
    case 'S': return Cell(model_.saleTable, b, a);
    case 'T':
      if (a < 0 || a > 1 || b < 0 || b >= kIncomeRowsPerPerson) return std::nullopt;
      // Two people with kIncomeRowsPerPerson rows each; column 1 of the person's row is read.
      return model_.incomeTable[static_cast<std::size_t>(a * kIncomeRowsPerPerson + b)][1];
    case 'U': return Slot(r_.work.scalars.values, a);
    case 'V': return Slot(model_.modelScalars, a);
    case 'W': return a < 0 ? std::nullopt : Slot(model_.modelScalars, a + 100);
    case 'X': return a < 0 ? std::nullopt : Slot(model_.modelScalars, a + 200);
    default: return std::nullopt;
  }
}

const std::string* Engine::Text(char letter, const report_syntax::Fields& f) const {
  const int n = f.values[0];
  const auto in = [](int i, std::size_t size) { return i >= 0 && static_cast<std::size_t>(i) < size; };
  switch (letter) {
    // Every text letter checks its index first and gives null outside its array; 'E' reads item
    // names from 100 onward.
    case 'B': return in(n, ReportTexts::kSlots) ? &r_.work.texts.values[static_cast<std::size_t>(n)] : nullptr;
    case 'C': return in(n, model_.analysisTexts.size()) ? &model_.analysisTexts[static_cast<std::size_t>(n)] : nullptr;
    case 'E':
      return n >= 0 && in(n + 100, model_.itemNames.size()) ? &model_.itemNames[static_cast<std::size_t>(n + 100)]
                                                             : nullptr;
    case 'F': return in(n, model_.itemNames.size()) ? &model_.itemNames[static_cast<std::size_t>(n)] : nullptr;
    case 'H':
      if (!r_.sheet || !in(n, kLabelCells)) return nullptr;
      return &r_.sheet->labels[static_cast<std::size_t>(n)].text;
    case 'M': {
      const int column = f.values[0];
      const int row = f.values[1];
      // Sheet values are stored row by row: column 2 of row 3 is index 3 * kValueColumns + 2.
      if (!r_.sheet || column < 0 || column >= kValueColumns || row < 0 || row * kValueColumns >= kValueCells)
        return nullptr;
      return &r_.sheet->values[static_cast<std::size_t>(row * kValueColumns + column)].text;
    }
    default: return nullptr;
  }
}

bool Engine::Condition(std::string_view directive) const {
  // The letter at index 4 names the source, and the fields are read from index 5. Table letters
  // use the layout "22", the others "2".
  if (directive.size() <= 4) return false;
  const char letter = directive[4];
  report_syntax::Fields f = report_syntax::ReadFields(directive, 5, report_syntax::IsTableLetter(letter) ? "22" : "2");
  if (!ResolveColumns(f)) return false;
  const int n = f.values[0];
  const auto beyond = [](std::optional<double> v) { return v && std::fabs(*v) > 0.0001; };
  switch (letter) {
    case 'B': case 'C': case 'E': case 'F': {
      const std::string* t = Text(letter, f);
      // Text letters are true when the text exists and is not empty.
      return t && !t->empty();
    }
    // Only chattel values are tested here, not the rates that Figure also reads for 'D'.
    case 'D': return n >= 0 && n < kChattelItems && std::fabs(model_.chattelValues[static_cast<std::size_t>(n)]) > 0.0001;
    case 'I': {
      const auto v = Slot(model_.modelOptions, n);
      // Option letters are true only when the option is positive; 'J' reads the same options from
      // slot 100 onward.
      return v && *v > 0;
    }
    case 'J': {
      const auto v = n < 0 ? std::nullopt : Slot(model_.modelOptions, n + 100);
      return v && *v > 0;
    }
    case 'A': case 'G': case 'L': case 'N': case 'O': case 'P': case 'Q': case 'R': case 'S': case 'T':
    case 'U': case 'V': case 'W': case 'X':
      // Figure letters are true when the magnitude exceeds 0.0001: 0.00005 is false, and a figure
      // that is missing, as 'P' always is, is false.
      return beyond(Figure(letter, f));
    default: return false;
  }
}

FormatFlags FlagsOfDigit(int digit, double value) {
  switch (digit) {
    case 0:
      // Digit 0 picks by value: 12.5 gets two decimals, while 12.0 and 250.5 take the thousands
      // format.
      if (value < 100 && std::fmod(value, 1.0) > 0.0001) return FMT_NUMBER | FMT_TWO_DECIMALS;
      return FMT_NUMBER | FMT_THOUSANDS | FMT_MILLIONS;
    case 1: return FMT_NUMBER | FMT_TWO_DECIMALS;
    case 2: return FMT_NUMBER | FMT_THOUSANDS | FMT_MILLIONS;
    case 3: return FMT_NUMBER | FMT_MILLIONS;
    case 4: return FMT_NUMBER | FMT_CURRENCY | FMT_THOUSANDS | FMT_MILLIONS;
    case 5: return FMT_NUMBER | FMT_BLANK_ZERO | FMT_THOUSANDS | FMT_MILLIONS;
    case 6: return FMT_NUMBER | 0x0002;
    case 7: return FMT_NUMBER | FMT_PARENS | 0x0002;
    case 8: return FMT_NUMBER | FMT_BLANK_ZERO | FMT_YEARS;
    case 9: return FMT_NUMBER | FMT_ONE_DECIMAL;
    // 10 is the digit ResolveColumns forces for a year-0 column, and it gives no format flags. Any
    // other digit outside 0 to 10 gives FMT_NUMBER alone.
    case 10: return 0;
    default: return FMT_NUMBER;
  }
}

void Engine::Substitution(std::string_view chunk, std::size_t& pos) {
  // Up to the ">", at most 11 characters; a ">" that is the chunk's last byte counts
  // as the chunk ending first. Without its end the substitution is dropped.
  const std::size_t open = pos - 1;
  std::size_t end = std::string_view::npos;
  while (pos < chunk.size() && pos - open < static_cast<std::size_t>(report_syntax::kDirectiveLength)) {
    const char c = chunk[pos++];
    if (pos == chunk.size()) break;
    if (c == '>') {
      end = pos;
      break;
    }
  }
  if (end == std::string_view::npos) return;
  const std::string_view text = chunk.substr(open, end - open);
  // The letter after "<" chooses the field layout; a substitution with no letter is treated as
  // ">".
  const char letter = text.size() > 1 ? text[1] : '>';
  const std::string_view layout = report_syntax::FieldLayout(letter);
  if (layout.empty()) {
    // An unknown letter puts the whole text back as literal template text, "<" and ">" included.
    AppendTemplateText(text);
    runColour_ = normalColour_;
    return;
  }
  report_syntax::Fields f = report_syntax::ReadFields(text, 2, layout);
  if (!ResolveColumns(f)) return;
  if (const std::string* t = Text(letter, f)) {
    accumulator_ += *t;
    // Only sheet value texts switch the run to the negative colour, and only when they contain
    // "-".
    if (letter == 'M' && Contains(*t, '-')) runColour_ = negativeColour_;
    return;
  }
  // A text letter whose index is out of range gives nothing at all, rather than falling through to
  // a figure.
  if (letter == 'B' || letter == 'C' || letter == 'E' || letter == 'F' || letter == 'H' || letter == 'M') return;
  const std::optional<double> value = Figure(letter, f);
  if (!value) return;
  // The last field is the format digit. After a year-0 column it is 10.
  const int digit = f.values[static_cast<std::size_t>(f.count - 1)];
  accumulator_ += Format(FlagsOfDigit(digit, *value), *value);
  runColour_ = (hasValue(*value) && *value < 0) ? negativeColour_ : normalColour_;
}

// ReadGroupToken records in groupEnded_ whether this token closed the group.
std::string Engine::Token(std::string_view chunk, std::size_t& pos) { return report_syntax::ReadGroupToken(chunk, pos, groupEnded_); }

void Engine::Group(std::string_view chunk, std::size_t& pos) {
  // Tokens are read until one ends the group. Each unrecognized token is reported once and
  // skipped, and keyword arguments are consumed inside Execute.
  do {
    const std::string token = Token(chunk, pos);
    if (const auto k = report_syntax::FindKeyword(token)) {
      Execute(*k, token, chunk, pos);
    } else {
      Report(NotRecognizedMessage(Cp1252ToUtf8(token)));
    }
  } while (!groupEnded_);
}

void Engine::Execute(const KeywordInfo& k, std::string_view token, std::string_view chunk, std::size_t& pos) {
  // The arguments are the following tokens, even when the keyword ended the group:
  // they are then read from the text after it.
  std::array<std::string, 3> text;
  std::array<double, 3> number{};
  // Numbers are parsed only for Length and Lines arguments, capped at kLargestLength and
  // kLargestLines. Other arguments stay as raw token text.
  for (int i = 0; i < k.argCount; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    text[idx] = Token(chunk, pos);
    if (k.args[idx] == Arg::Length) number[idx] = report_syntax::ArgumentNumber(text[idx], report_syntax::kLargestLength);
    if (k.args[idx] == Arg::Lines) number[idx] = report_syntax::ArgumentNumber(text[idx], report_syntax::kLargestLines);
  }
  switch (k.keyword) {
    case Keyword::Bold: kept_.fontStyle = 1; break;
    case Keyword::Italic: kept_.fontStyle = 2; break;
    case Keyword::Normal: kept_.fontStyle = 0; break;
    case Keyword::Left: kept_.alignment = 0; FollowAlignment(); break;
    case Keyword::Centre: kept_.alignment = 1; FollowAlignment(); break;
    case Keyword::Right: kept_.alignment = 2; FollowAlignment(); break;
    case Keyword::LeftMargin:
      // A margin change returns to tab slot 0 and moves slot 0 with the new margin.
      kept_.currentTab = 0;
      leftMargin_ = Length(number[0]);
      FollowAlignment();
      break;
    case Keyword::RightMargin:
      kept_.currentTab = 0;
      rightMargin_ = Length(number[0]);
      FollowAlignment();
      break;
    case Keyword::TabLeft: case Keyword::TabCentre: case Keyword::TabRight:
      // Stops fill slots 1 to kReportTabStops, leaving slot 0 to FollowAlignment; further stops
      // are ignored.
      if (kept_.tabCount < kReportTabStops) {
        ++kept_.tabCount;
        kept_.tabs[static_cast<std::size_t>(kept_.tabCount)] = {
            k.keyword == Keyword::TabLeft ? 0 : k.keyword == Keyword::TabCentre ? 1 : 2, ToPage(Length(number[0]))};
      }
      break;
    // Only the count is reset: old slot contents stay but are not read, since SetRun reads only up
    // to tabCount.
    case Keyword::Tabs: kept_.tabCount = 0; break;
    case Keyword::Page: NewPage(); break;
    case Keyword::WholeBlock:
      // Breaks the page now if the next n lines would not fit, keeping a block together.
      runHeight_ = Lines(number[0]);
      if (PageFull(runHeight_)) NewPage();
      break;
    case Keyword::Skip:
      runHeight_ = Lines(number[0]);
      y_ = HoldPosition(y_ + runHeight_);
      break;
    case Keyword::Line: {
      // Rule halfway down the current line, between the margins, with y left unchanged.
      const int32_t at = ToPage(-(y_ + lineHeight_ / 2));
      r_.objects.AddLine(ToPage(leftMargin_), at, ToPage(rightMargin_), at, kPenSolid, 0);
      break;
    }
    case Keyword::BoxText: case Keyword::BoxWide: case Keyword::BoxDouble: DrawBox(k.keyword, number[0]); break;
    case Keyword::StartBox:
      // The box's top corners are recorded now; EndBox closes the box at the y reached by then.
      kept_.boxLeft = ToPage(leftMargin_);
      kept_.boxTop = ToPage(y_);
      kept_.boxRight = ToPage(rightMargin_);
      break;
    case Keyword::EndBox: EndBox(text[0]); break;
    // Work text 16 is the title that Heading shows.
    case Keyword::Title: r_.work.texts.values[16] = Cp1252ToUtf8(text[0]); break;
    case Keyword::Heading: Heading(); break;
    case Keyword::Client: Client(); break;
    case Keyword::Property: PropertyPanel(); break;
    case Keyword::PropertyDetails: PropertyDetails(); break;
    case Keyword::Sheet: SheetBlock(number[0]); break;
    case Keyword::LivingExpenses: LivingExpenses(); break;
    case Keyword::Assets: Statement(true); break;
    case Keyword::NetCash: Statement(false); break;
    case Keyword::Chart:
      ChartBlock(text[0], number[1], number[2]);
      break;
    case Keyword::Disclaimer: Disclaimer(); break;
    case Keyword::Portfolio: break;  // the portfolio description comes with the portfolio
    case Keyword::NoReturn: noReturn_ = true; break;
    case Keyword::Image: Picture(token, number[0], number[1], false); break;
    case Keyword::Logo: Picture(token, number[0], number[1], true); break;
  }
}

void Engine::DrawBox(Keyword k, double lines) {
  // Boxes are drawn at the current y without advancing it; only runHeight_ records their height.
  const int64_t height = Lines(lines);
  runHeight_ = height;
  // A BoxText area starts half a line down.
  const struct Box area{leftMargin_, y_ + (k == Keyword::BoxText ? lineHeight_ / 2 : 0), rightMargin_, y_ + height};
  if (k == Keyword::BoxText) {
    r_.objects.AddRect(PageOf(Widened(area, 2)), kWhite, kFillSolid);
  } else if (k == Keyword::BoxWide) {
    // The frame sits one pixel out, and the shadow's bottom and right edges sit one pixel further
    // out.
    const struct Box frame = Widened(area, 1);
    r_.objects.AddRect(PageOf(frame), kWhite, kFillSolid);
    const struct Box shadow = Widened(frame, 1);
    r_.objects.AddLine(ToPage(shadow.left), ToPage(-shadow.bottom), ToPage(shadow.right), ToPage(-shadow.bottom),
                       kPenSolid, 51);
    r_.objects.AddLine(ToPage(shadow.right), ToPage(-shadow.top), ToPage(shadow.right), ToPage(-shadow.bottom),
                       kPenSolid, 51);
  } else {
    // The outer rectangle goes first so that the inner one is drawn over it.
    r_.objects.AddRect(PageOf(Widened(area, 4)), kWhite, kFillSolid);
    r_.objects.AddRect(PageOf(Widened(area, 2)), kWhite, kFillSolid);
  }
}

void Engine::EndBox(std::string_view style) {
  // The box ends a quarter line below the current y.
  const struct Box area{kept_.boxLeft, kept_.boxTop, kept_.boxRight, y_ + lineHeight_ / 4};
  // Only "d", "w" and "t" draw a frame; any other or empty style draws nothing.
  const char first = style.empty() ? ' ' : style[0];
  if (first == 'd') {
    r_.objects.AddRect(PageOf(Widened(area, 4)), kWhite, kFillHollow);
    r_.objects.AddRect(PageOf(Widened(area, 2)), kWhite, kFillHollow);
  } else if (first == 'w') {
    const struct Box frame = Widened(area, 1);
    r_.objects.AddRect(PageOf(frame), kWhite, kFillHollow);
    const struct Box shadow = Widened(frame, 1);
    r_.objects.AddLine(ToPage(shadow.left), ToPage(-shadow.bottom), ToPage(shadow.right), ToPage(-shadow.bottom),
                       kPenSolid, 51);
    r_.objects.AddLine(ToPage(shadow.right), ToPage(-shadow.top), ToPage(shadow.right), ToPage(-shadow.bottom),
                       kPenSolid, 51);
  } else if (first == 't') {
    r_.objects.AddRect(PageOf(Widened(area, 2)), kWhite, kFillHollow);
  }
}

bool Engine::FitAndPlace(const ImageSlot& picture, const struct Box& box, Place horizontal, Place vertical,
                         struct Box& fitted) {
  // The picture is scaled to fit while keeping its shape. With a 2000 by 1000 box and a 400 by 100
  // picture, sx is 5 and sy is 10. The width limits the size, giving a height of 500 with 500
  // spare, so Middle starts it 250 down.
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return false;
  const double bw = static_cast<double>(box.right - box.left);
  const double bh = static_cast<double>(box.bottom - box.top);
  const double sx = bw / picture.width;
  const double sy = bh / picture.height;
  fitted = box;
  if (sx < sy) {
    // The width limits: the full width, placed up or down in the box.
    const auto h = static_cast<int64_t>(std::trunc(picture.height * sx));
    const int64_t free = static_cast<int64_t>(bh) - h;
    fitted.top = box.top + (vertical == Place::Start ? 0 : vertical == Place::Middle ? free / 2 : free);
    fitted.bottom = fitted.top + h;
  } else {
    const auto w = static_cast<int64_t>(std::trunc(picture.width * sy));
    const int64_t free = static_cast<int64_t>(bw) - w;
    fitted.left = box.left + (horizontal == Place::Start ? 0 : horizontal == Place::Middle ? free / 2 : free);
    fitted.right = fitted.left + w;
  }
  // fitted has been filled even when registration fails and false is returned.
  const int slot = r_.objects.RegisterImage(picture.pixels, picture.width, picture.height);
  if (slot < 0) return false;
  r_.objects.AddImage(PageOf(fitted), picture.pixels, picture.width, picture.height, kTextLeft, slot);
  return true;
}

void Engine::Heading() {
  const ReportLogo& logo = r_.logo;
  // A logo is placed at the top left of the margin only when it has pixels, a positive size and is
  // not hidden. Its sizes are clamped like template lengths.
  if (logo.picture.pixels && logo.picture.width > 0 && logo.picture.height > 0 && !logo.hidden) {
    const int64_t width = Length(std::clamp<double>(logo.width, 0, report_syntax::kLargestLength));
    const int64_t height = Lines(std::clamp<double>(logo.heightLines, 0, report_syntax::kLargestLines));
    runHeight_ = height;
    struct Box fitted;
    FitAndPlace(logo.picture, {leftMargin_, y_, leftMargin_ + width, y_ + height}, Place::Start, Place::Start, fitted);
    lastObjectWidth_ = width;
    // The text beside the logo starts right of it for the rest of the report.
    leftMargin_ += Length(std::clamp<double>(logo.textOffset, 0, report_syntax::kLargestLength));
  }
  // Work text 1 goes one line down and the title two lines below that. y_ is left on the title
  // line, so the next line end moves past it.
  y_ += lineHeight_;
  AddText(LineAt(leftMargin_, rightMargin_), r_.work.texts.at(1), kFontBold, kTextCentre, normalColour_);
  y_ += 2 * lineHeight_;
  AddText(LineAt(leftMargin_, rightMargin_), r_.work.texts.at(16), kFontBold, kTextCentre, normalColour_);
}

void Engine::Client() {
  // The sub heading, centred, and work text 7, right-aligned 0.2 inch inside the margin, share one
  // line.
  AddText(LineAt(leftMargin_, rightMargin_), model_.text(TextSlot::ReportSubHeading), kFontBold, kTextCentre,
          normalColour_);
  AddText(LineAt(leftMargin_, rightMargin_ - Inches(0.2)), r_.work.texts.at(7), kFontNormal, kTextRight,
          normalColour_);
  // Captions are right-aligned to 1.2 inches; values start at 1.3 inches, leaving a 0.1 inch gap.
  const int64_t captionRight = leftMargin_ + Inches(1.2);
  const int64_t valueLeft = leftMargin_ + Inches(1.3);
  y_ += lineHeight_;
  AddText(LineAt(leftMargin_, captionRight), "Prepared for:", kFontNormal, kTextRight, normalColour_);
  AddText(LineAt(valueLeft, rightMargin_), model_.text(TextSlot::ClientName), kFontNormal, kTextLeft, normalColour_);
  y_ += lineHeight_;
  AddText(LineAt(leftMargin_, captionRight), "Consultant:", kFontNormal, kTextRight, normalColour_);
  AddText(LineAt(valueLeft, rightMargin_), model_.text(TextSlot::Consultant), kFontNormal, kTextLeft, normalColour_);
}

void Engine::PropertyPanel() {
  const int64_t captionRight = leftMargin_ + Inches(1.2);
  const int64_t valueLeft = leftMargin_ + Inches(1.3);
  std::string description = model_.text(TextSlot::PropertyDescription);
  // Property notes are added as a new paragraph when model option 121 is non-zero.
  if (model_.modelOptions[121] != 0 && !r_.propertyNotes.empty()) {
    if (!description.empty()) description += "\r\n";
    description += r_.propertyNotes;
  }
  const std::pair<std::string_view, std::string_view> rows[] = {
      {"Property:", model_.text(TextSlot::PropertyAddress)}, {"Description:", description}};
  bool first = true;
  for (const auto& [caption, text] : rows) {
    // Each row after the first starts below the previous row's wrapped height.
    if (!first) y_ += runHeight_;
    first = false;
    AddText(LineAt(leftMargin_, captionRight), caption, kFontNormal, kTextRight, normalColour_);
    runHeight_ = std::max(lineHeight_, TextHeight(text, rightMargin_ - valueLeft, kFontNormal));
    AddText({valueLeft, y_, rightMargin_, y_ + runHeight_}, text, kFontNormal, kTextLeft | kTextWordBreak,
            normalColour_);
  }
  // y_ is left at the last row's top plus its height beyond one line, so the next line end
  // completes the panel.
  y_ += runHeight_ - lineHeight_;
}

void Engine::PlaceCell(const CCell& cell, int64_t dx, int64_t dy) {
  // Hidden cells place nothing, not even their frame.
  if (cell.hidden) return;
  const auto shifted = [&](const CellRect& c) {
    return PageOf({c.left + dx, c.top + dy, c.right + dx, c.bottom + dy});
  };
  if (cell.framed) {
    const PageRect f = shifted(cell.frameRect);
    // A frame with no height is drawn as a line; any other frame is a white-filled rectangle.
    if (cell.frameRect.top == cell.frameRect.bottom) {
      r_.objects.AddLine(f.left, f.top, f.right, f.bottom, kPenSolid, 1);
    } else {
      r_.objects.AddRect(f, kWhite, kFillSolid);
    }
  }
  const PageRect t = shifted(cell.textRect);
  const auto align = static_cast<int32_t>(cell.textAlign);
  if (cell.picture) {
    // Cell pictures are placed with slot -1, without the registration FitAndPlace does.
    r_.objects.AddImage(t, cell.picture->pixels, cell.picture->width, cell.picture->height, align, -1);
    return;
  }
  // Only number-formatted texts containing "-" take the cell's negative colour; all other cell
  // texts are black.
  const bool negative = (cell.formatFlags & FMT_NUMBER) != 0 && Contains(cell.text, '-');
  if (!cell.text.empty()) r_.objects.AddText(t, cell.text, cell.fontIndex, align, negative ? cell.negativeColour : kBlack);
}

void Engine::PropertyDetails() {
  if (!r_.sheet) return;
  const CCell& frame = r_.sheet->panel[kPanelFrameCell];
  const int64_t width = frame.frameRect.right - frame.frameRect.left;
  // The panel is centred within the last object's width and floored at 0. A last width of 10000
  // and a panel 6000 wide give dx 2000. A wider panel stays at the left edge.
  const int64_t dx = std::max<int64_t>(0, (lastObjectWidth_ - width) / 2);
  const int64_t dy = y_ - frame.frameRect.top;
  // The panel's frame encloses the other cells and is filled white: placed first, so
  // that it lies under their texts instead of covering them.
  PlaceCell(frame, dx, dy);
  for (std::size_t i = 0; i < r_.sheet->panel.size(); ++i) {
    if (i != static_cast<std::size_t>(kPanelFrameCell)) PlaceCell(r_.sheet->panel[i], dx, dy);
  }
  // y_ continues from the frame's shifted bottom.
  y_ = HoldPosition(frame.frameRect.bottom + dy);
}

void Engine::SheetBlock(double lines) {
  // The sheet starts one line above the current line, and its cells are shifted down by that y.
  y_ -= lineHeight_;
  if (r_.sheet) {
    const SheetCells& s = *r_.sheet;
    // The sheet's width is measured from label 2's text to label 25's frame.
    const int64_t width = s.labels[25].frameRect.right - s.labels[2].textRect.left;
    const int64_t dx = std::max<int64_t>(0, (lastObjectWidth_ - width) / 2);
    for (int i = 0; i < 26; ++i) PlaceCell(s.labels[static_cast<std::size_t>(i)], dx, y_);
    for (const CCell& cell : s.values) PlaceCell(cell, dx, y_);
  }
  // y_ advances from the raised position by the requested whole lines.
  y_ = HoldPosition(y_ + Lines(lines));
}

void Engine::LivingExpenses() {
  for (const CExpItem& item : model_.livingExpenseList) {
    // The page is checked before each item, so a long list breaks between items.
    if (PageFull(lineHeight_)) NewPage();
    AddText(LineAt(leftMargin_, rightMargin_), item.name, kept_.fontStyle, kTextLeft, kBlack);
    AddText(LineAt(leftMargin_, rightMargin_), Format(FMT_NUMBER | FMT_THOUSANDS | FMT_MILLIONS | 0x0002, item.annualAmount),
            kept_.fontStyle, kTextRight, kBlack);
    y_ += lineHeight_;
  }
}

void Engine::Statement(bool assets) {
  // The column edges lie at 0, 0.5, 2, 3, 3.5, 5 and 6 of 6.2 band widths; counted
  // in tenths so that 3 / 6.2 of 15748 is 7620 exactly, not one unit less.
  const int64_t band = rightMargin_ - leftMargin_;
  // With a band of 15748, tenths 30 gives 15748 * 30 / 62 = 7620. Multiplying before dividing
  // avoids the unit lost to rounding.
  const auto at = [&](int64_t tenths) { return leftMargin_ + band * tenths / 62; };
  const int64_t x[] = {at(0), at(5), at(20), at(30), at(35), at(50), at(60)};
  const auto option = [&](int slot) { return model_.modelOptions[static_cast<std::size_t>(slot)]; };
  const int style = kept_.fontStyle;
  // Fifteen rows, each with a left and a right pair. A row advances the line only if it printed
  // something, so empty rows take no space.
  for (int k = 0; k < 15; ++k) {
    bool printed = false;
    const auto put = [&](int from, int to, std::string_view text, int32_t align) {
      if (text.empty()) return;
      AddText(LineAt(x[from], x[to]), text, style, align, normalColour_);
      printed = true;
    };
    const auto amount = [&](int slot) {
      // Amounts come from the home loan record at the slot each pair gives.
      return Format(FMT_NUMBER | FMT_THOUSANDS | FMT_MILLIONS | 0x0002, model_.homeLoanRecord[static_cast<std::size_t>(slot)]);
    };
    const auto& names = model_.itemNames;
    if (assets) {
      if (option(52 + k) != 0) put(0, 1, "*", kTextRight);
      if (!names[static_cast<std::size_t>(61 + k)].empty()) {
        put(1, 2, names[static_cast<std::size_t>(61 + k)], kTextLeft);
        put(2, 3, amount(107 + k), kTextRight);
      }
      if (option(67 + k) != 0) put(3, 4, "*", kTextRight);
      if (!names[static_cast<std::size_t>(76 + k)].empty()) {
        put(4, 5, names[static_cast<std::size_t>(76 + k)], kTextLeft);
        put(5, 6, amount(122 + k), kTextRight);
      }
    } else {
      // The "w", "r" and "d" markers show only while option 112 is zero.
      const bool plain = option(112) == 0;
      if (plain && option(82 + k) == 1) put(0, 1, "w ", kTextRight);
      if (plain && option(82 + k) == 2) put(0, 1, "r ", kTextRight);
      if (!names[static_cast<std::size_t>(91 + k)].empty()) {
        put(1, 2, names[static_cast<std::size_t>(91 + k)], kTextLeft);
        put(2, 3, amount(145 + k), kTextRight);
      }
      if (plain && option(97 + k) != 0) put(3, 4, "d ", kTextRight);
      if (!names[static_cast<std::size_t>(106 + k)].empty()) {
        put(4, 5, names[static_cast<std::size_t>(106 + k)], kTextLeft);
        put(5, 6, amount(160 + k), kTextRight);
      }
    }
    if (printed) y_ += lineHeight_;
  }
}

void Engine::ChartBlock(std::string_view name, double width, double lines) {
  const int64_t w = Length(width);
  int64_t x = 0;
  // Centred and default placements are floored at 0. The default centres between 0 and the right
  // margin.
  switch (kept_.alignment) {
    case 0: x = leftMargin_; break;
    case 1: x = std::max<int64_t>(0, (leftMargin_ + rightMargin_ - w) / 2); break;
    case 2: x = rightMargin_ - w; break;
    default: x = std::max<int64_t>(0, (rightMargin_ - w) / 2); break;
  }
  lastObjectWidth_ = w;
  runHeight_ = Lines(lines);
  if (r_.hooks.chart) {
    // The chart hook receives the block in device pixels, each clamped to the position bound.
    const auto px = [&](int64_t u) { return static_cast<int>(std::clamp<int64_t>(Pixels(u), -kLargestPosition, kLargestPosition)); };
    const DeviceBox box{px(x), px(y_), px(x + w), px(y_ + runHeight_)};
    r_.hooks.chart(r_.measurer, r_.objects, Cp1252ToUtf8(name), box, r_.work);
  }
  // The block's height is taken whether or not a chart hook is set.
  y_ = HoldPosition(y_ + runHeight_);
}

void Engine::Picture(std::string_view token, double width, double lines, bool logo) {
  // The token's letters choose the placement: for the logo the vertical letter
  // from the fifth character and the horizontal ones from the sixth, so that the
  // keyword's own letters choose nothing.
  const std::string_view horizontalLetters = logo ? (token.size() > 5 ? token.substr(5) : std::string_view{}) : token;
  int alignment = kept_.alignment;
  if (Contains(horizontalLetters, 'l')) alignment = 0;
  else if (Contains(horizontalLetters, 'r')) alignment = 2;
  else if (Contains(horizontalLetters, 'c')) alignment = 1;
  Place vertical = Place::Middle;
  if (logo) {
    const std::string_view v = token.size() > 4 ? token.substr(4) : std::string_view{};
    if (Contains(v, 't')) vertical = Place::Start;
    else if (Contains(v, 'b')) vertical = Place::End;
  }
  // A "y" anywhere in the token makes the picture advance the line; without it, text continues
  // beside the picture.
  const bool advance = Contains(token, 'y');
  const int64_t w = Length(width);
  runHeight_ = Lines(lines);
  // An alignment outside 0 to 2 keeps the last object's x.
  int64_t x = lastObjectX_;
  switch (alignment) {
    case 0: x = leftMargin_; break;
    case 1: x = leftMargin_ + (rightMargin_ - w - leftMargin_) / 2; break;
    case 2: x = rightMargin_ - w; break;
    default: break;
  }
  if (alignment >= 0 && alignment <= 2) lastObjectX_ = x;
  const ImageSlot& picture = logo ? r_.logo.picture : r_.propertyPicture;
  // Without a usable picture nothing is placed, and the last object's width is left unchanged.
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return;
  const Place horizontal = alignment == 0 ? Place::Start : alignment == 2 ? Place::End : Place::Middle;
  struct Box fitted;
  // The frame is drawn even when no image slot was free: the page keeps its layout.
  FitAndPlace(picture, {x, y_, x + w, y_ + runHeight_}, horizontal, vertical, fitted);
  // Only the property picture gets a hollow frame, drawn around its fitted area.
  if (!logo) r_.objects.AddRect(PageOf(fitted), kWhite, kFillHollow);
  lastObjectWidth_ = w;
  if (advance) y_ = HoldPosition(y_ + runHeight_);
}

void Engine::Disclaimer() {
  const ReportLayout& d = r_.settings.reportLayout;
  // The disclaimer's margins, alignment and font come from the settings, with lengths clamped like
  // template lengths, and slot 0 follows them.
  leftMargin_ = Length(std::clamp<double>(d.disclaimerLeft, 0, report_syntax::kLargestLength));
  rightMargin_ = Length(std::clamp<double>(d.disclaimerRight, 0, report_syntax::kLargestLength));
  kept_.alignment = d.disclaimerAlign;
  kept_.fontStyle = static_cast<int16_t>(d.disclaimerStyle);
  FollowAlignment();
}

}  // namespace

std::string NotRecognizedMessage(std::string_view tokenUtf8) {
  return "Not recognized...'" + std::string(tokenUtf8) + "'";
}

bool GenerateReport(const ReportRequest& request, std::span<const std::string> chunks) {
  // A width below 1 is rejected before any work value or object is touched. Otherwise the run
  // reports success whatever the templates contained.
  if (request.reportWidth < 1) return false;
  Engine engine(request);
  engine.Run(chunks);
  return true;
}

}  // namespace vrx
