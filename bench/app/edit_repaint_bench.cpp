// The window's edit-to-repaint path, offscreen: a figure typed into the property
// value, committed with Enter (parse, undo snapshot, edit rule, recalculation,
// refresh of the sheet), then the whole view painted into an image. This is what a
// user waits for after every Enter, so it must stay well inside one frame (16.7 ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/sheet_view_widget.h"
#include "model/messages.h"
#include "sheet/view.h"

using namespace vrx;

namespace {

constexpr CalendarDate kToday{2026, 7, 1};

void SendKey(QWidget& widget, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&widget, &press);
}

void TypeAndCommit(QWidget& view, const char* figure) {
  for (const char* c = figure; *c != '\0'; ++c) SendKey(view, 0, QString(QChar::fromLatin1(*c)));
  SendKey(view, Qt::Key_Return, QStringLiteral("\r"));
}

void BM_CommitAndRepaint(benchmark::State& state) {
  NullMessageSink messages;
  CVRXDoc doc{AppSettings{}, messages};
  doc.NewDocument(kToday);
  SheetView controller{doc, messages};
  controller.Reset(kToday);
  app::CVRXView view{controller};
  view.resize(1280, 900);
  view.show();
  QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);

  // Two figures in turn, so that every commit changes the model; the counter shows
  // that each iteration did commit.
  int commits = 0;
  QObject::connect(&view, &app::CVRXView::modelChanged, [&commits] { ++commits; });
  const char* figures[] = {"800k", "750k"};
  int turn = 0;
  for (auto _ : state) {
    TypeAndCommit(view, figures[turn]);
    turn = 1 - turn;
    view.viewport()->render(&image);
    benchmark::DoNotOptimize(image.constBits());
    benchmark::DoNotOptimize(controller.cells().values[ValueCellIndex(4, 0)].text.data());
  }
  state.counters["commits_per_iteration"] =
      static_cast<double>(commits) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_CommitAndRepaint)->Unit(benchmark::kMillisecond);

void BM_RepaintOnly(benchmark::State& state) {
  NullMessageSink messages;
  CVRXDoc doc{AppSettings{}, messages};
  doc.NewDocument(kToday);
  SheetView controller{doc, messages};
  controller.Reset(kToday);
  app::CVRXView view{controller};
  view.resize(1280, 900);
  view.show();
  QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    view.viewport()->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_RepaintOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // No display is needed: the widgets paint into images.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
