// The engine half of the report fuzzer: arbitrary bytes to the report engine as one
// template chunk, on the fake
// measuring device with a default analysis and a page that fills, twice with the
// same kept layout (the second generation starts from what the first left), and to
// the template checker. The sanitizers catch memory errors and undefined behaviour;
// the checks below catch broken promises of the engine's contract.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/measuring.h"
#include "chart/objects.h"
#include "fuzz_support.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/report_work.h"
#include "model/settings.h"
#include "report/engine.h"
#include "report/template_check.h"

namespace {

using fuzz::Require;

struct Fixture {
  vrx::FakeMeasuringDevice device;
  vrx::AppSettings settings;
  vrx::AnalysisModel model;
  vrx::ReportWork work;
  vrx::ReportKeptLayout kept;
  std::vector<uint8_t> logoPixels = std::vector<uint8_t>(3 * 4 * 3, 0x80);
};

}  // namespace

void FuzzReportEngineChunk(const uint8_t* data, std::size_t size) {
  static Fixture* fixture = [] {
    auto* f = new Fixture;
    f->model.columnYears = {1, 2, 3, 5, 10, 0};
    return f;
  }();
  const std::vector<std::string> chunks = {std::string(reinterpret_cast<const char*>(data), size)};
  const vrx::AnalysisModel before = fixture->model;
  for (int generation = 0; generation < 2; ++generation) {
    vrx::CGrObjList list;
    vrx::RecordingMessageSink messages;
    vrx::ReportRequest request{.measurer = fixture->device,
                               .objects = list,
                               .reportWidth = 15748,
                               .work = fixture->work,
                               .analysis = fixture->model,
                               .settings = fixture->settings,
                               .messages = messages,
                               .kept = fixture->kept,
                               .hooks = {},
                               .pageHeight = 60 * vrx::FakeMeasuringDevice::kLineHeight,
                               .sheet = nullptr,
                               .propertyPicture = {fixture->logoPixels.data(), 4, 3},
                               .logo = {.picture = {fixture->logoPixels.data(), 4, 3}},
                               .propertyNotes = {}};
    Require(vrx::GenerateReport(request, chunks), "a generation on a positive width succeeds");
    Require(messages.entries.size() <= static_cast<std::size_t>(vrx::kMaxReportMessages),
            "at most twenty messages in one generation");
    Require(list.imageCount <= vrx::kImageSlots, "no more images than slots");
    Require(fixture->kept.tabCount >= 0 && fixture->kept.tabCount <= vrx::kReportTabStops,
            "the tab stop count stays within the stops");
  }
  Require(fixture->model == before, "a report leaves the analysis unchanged");
  const auto problems = vrx::CheckTemplate(chunks[0]);
  for (const auto& p : problems) Require(p.line >= 1, "problems carry a line");
}
