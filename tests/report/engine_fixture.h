#pragma once
// One generation of a template on the fake measuring device (every line 400 page
// units high, every character 100 wide), with a zeroed analysis and the settings of
// a fresh installation, a report width of 15748 (scale 1).

#include <string>
#include <string_view>
#include <vector>

#include "chart/measuring.h"
#include "chart/objects.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/report_work.h"
#include "model/settings.h"
#include "report/engine.h"

namespace vrx::test {

struct EngineRun {
  FakeMeasuringDevice device;
  CGrObjList list;
  ReportWork work;
  AnalysisModel model;
  AppSettings settings;
  RecordingMessageSink messages;
  ReportKeptLayout kept;
  ReportHooks hooks;
  int64_t pageHeight = 0;
  ImageSlot picture;
  ReportLogo logo;

  bool Generate(std::string_view source) { return GenerateChunks({std::string(source)}); }

  bool GenerateChunks(const std::vector<std::string>& chunks) {
    list = CGrObjList{};
    ReportRequest request{.measurer = device,
                          .objects = list,
                          .reportWidth = 15748,
                          .work = work,
                          .analysis = model,
                          .settings = settings,
                          .messages = messages,
                          .kept = kept,
                          .hooks = hooks,
                          .pageHeight = pageHeight,
                          .sheet = nullptr,
                          .propertyPicture = picture,
                          .logo = logo,
                          .propertyNotes = {}};
    return GenerateReport(request, chunks);
  }

  /// The text objects, in order.
  std::vector<CGrObj> Texts() const {
    std::vector<CGrObj> out;
    for (const CGrObj& o : list.objects) {
      if (o.type == GrObjType::Text) out.push_back(o);
    }
    return out;
  }

  /// The texts set, joined by "|".
  std::string Joined() const {
    std::string out;
    for (const CGrObj& o : Texts()) {
      if (!out.empty()) out += "|";
      out += o.text;
    }
    return out;
  }
};

}  // namespace vrx::test
