#pragma once
// The report engine: interprets one report template (its chunks of 8-bit text in the
// template language) and appends the report's texts, rules, boxes, images and charts
// to an object list in page units. It never draws and never writes the analysis; the
// work values it reads are prepared beside the analysis by a hook the caller gives.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "chart/measuring.h"
#include "chart/objects.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/report_work.h"
#include "model/settings.h"

namespace vrx {

struct SheetCells;

/// One text slot of a line: slot 0 is where a line's text starts, 1-11 the tab stops.
struct ReportTabStop {
  int32_t alignment = 0;  // 0 left, 1 centred, 2 right
  int32_t position = 0;   // page units from the left edge of the text area
  bool operator==(const ReportTabStop&) const = default;
};
inline constexpr int kReportTabSlots = 12;
inline constexpr int kReportTabStops = kReportTabSlots - 1;

/// The part of the layout that one generation leaves to the next: the caller keeps
/// it for the life of the program. A template sets each of these before relying on
/// it (the template checker says when one does not).
struct ReportKeptLayout {
  int32_t alignment = 0;
  std::array<ReportTabStop, kReportTabSlots> tabs{};
  int32_t tabCount = 0;    // defined stops, 0-11
  int32_t currentTab = 0;  // slot of the next run; may run past the defined stops
  int16_t fontStyle = 0;   // 0 normal, 1 bold, 2 italic
  // Remembered by `sbox`: its left, top (y down, page units) and right.
  int32_t boxLeft = 0;
  int32_t boxTop = 0;
  int32_t boxRight = 0;
  bool operator==(const ReportKeptLayout&) const = default;
};

/// A rectangle in the measuring device's pixels, y growing downward.
struct DeviceBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const DeviceBox&) const = default;
};

/// The logo and its settings (width and text offset in hundredths of an inch,
/// height in lines).
struct ReportLogo {
  ImageSlot picture;  // bottom-up blue-green-red pixels; none when empty
  int32_t width = 100;
  int32_t heightLines = 5;
  int32_t textOffset = 100;
  bool hidden = false;  // "Hide logo": the heading leaves the logo out
};

struct ReportHooks {
  /// Fills the work values before the first chunk is read (the texts, the figures
  /// the templates print). May be empty.
  std::function<void(ReportWork&)> prepare;
  /// Draws the named chart into the box; may write its series into the work values.
  /// Empty: a chart directive lays out its box and draws nothing.
  std::function<void(const MeasuringDevice&, CGrObjList&, std::string_view name, const DeviceBox&, ReportWork&)>
      chart;
};

/// Everything one generation reads and writes.
struct ReportRequest {
  const MeasuringDevice& measurer;  // measures in the normal report font; page units
  CGrObjList& objects;              // appended to; the caller passes it empty
  int32_t reportWidth = 15748;      // floor(zoom × 15748 / 100)
  ReportWork& work;                 // the scalars and the table are zeroed here
  const AnalysisModel& analysis;    // read only
  const AppSettings& settings;      // number formats, colours, running header, disclaimer
  MessageSink& messages;
  ReportKeptLayout& kept;
  ReportHooks hooks;
  // The height a page holds, in page units; 0 for a page that never fills.
  int64_t pageHeight = 0;
  // The sheet shown (for the sheet and property-details blocks and the H and M
  // substitutions); none: those give nothing.
  const SheetCells* sheet = nullptr;
  ImageSlot propertyPicture;  // bottom-up blue-green-red pixels; none when empty
  ReportLogo logo;
  std::string propertyNotes;  // UTF-8
};

/// Diagnostics are shown at most this many times in one generation, each distinct
/// one once, so that a broken template cannot flood the user with message boxes.
inline constexpr int kMaxReportMessages = 20;

/// The text that reports an unknown keyword.
std::string NotRecognizedMessage(std::string_view tokenUtf8);

/// Interprets the template's chunks (CP1252 bytes) one after another with one layout
/// state. Returns false only when there is nothing to lay out on (a report width
/// below 1); the list then stays as it was. Not re-entrant.
bool GenerateReport(const ReportRequest& request, std::span<const std::string> chunks);

}  // namespace vrx
