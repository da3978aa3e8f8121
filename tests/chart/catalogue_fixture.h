#pragma once
// A new Australian analysis, its context and a helper that draws one chart of the
// catalogue into a fresh list on the fake device, in a box of 8000 × 6000 pixels.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "chart/catalogue.h"
#include "document/document.h"
#include "model/messages.h"
#include "model/settings.h"

namespace vrx {

class CatalogueFixture : public testing::Test {
 protected:
  CatalogueFixture() : doc_(DefaultSettingsFor(Country::Australia), sink_) {
    doc_.NewDocument(CalendarDate{2024, 3, 5});
    content_ = doc_.content();
  }

  AnalysisModel& model() { return content_.model; }

  CGrObjList Draw(std::string_view name, double bankRate = kStartBankRate) {
    const Context context = MakeContentContext(content_, doc_.settings(), doc_.rules(), sink_, Interactive::No, nullptr);
    CGrObjList list;
    DrawChart(device_, list, name, 0, 0, kWidth, kHeight, work_, ChartSource{content_.model, context, bankRate});
    return list;
  }

  static std::vector<std::string> Texts(const CGrObjList& list) {
    std::vector<std::string> out;
    for (const CGrObj& o : list.objects) {
      if (o.type == GrObjType::Text) out.push_back(o.text);
    }
    return out;
  }
  static bool HasText(const CGrObjList& list, std::string_view text) {
    for (const CGrObj& o : list.objects) {
      if (o.type == GrObjType::Text && o.text == text) return true;
    }
    return false;
  }
  // The rectangles filled in a chart style's look (the bars and legend boxes of it).
  std::vector<PageRect> RectsOfStyle(const CGrObjList& list, int style) const {
    const ChartStyle look = ChartStyleOf(style, doc_.settings().colours);
    std::vector<PageRect> out;
    for (const CGrObj& o : list.objects) {
      if (o.type == GrObjType::Rect && o.fillColour == look.colour && o.fillPattern == look.pattern) {
        out.push_back(o.rect);
      }
    }
    return out;
  }
  static int Count(const CGrObjList& list, GrObjType type) {
    int n = 0;
    for (const CGrObj& o : list.objects) n += o.type == type ? 1 : 0;
    return n;
  }

  static constexpr int kWidth = 8000;
  static constexpr int kHeight = 6000;
  RecordingMessageSink sink_;
  CVRXDoc doc_;
  DocumentContent content_;
  FakeMeasuringDevice device_;
  ReportWork work_;
};

}  // namespace vrx
