// Temporary stubs so that every program links while the engine is written.
#include "projection/projection.h"

namespace vrx {
void ProjectionRun::warnWithinHorizon(YearIndex, const char*) {}
void ProjectionRun::warn(const char*) {}
void Recalculate(AnalysisModel&, const Context&) {}
void ProjectInvestment(ProjectionRun&) {}
bool RecalculateAndShow(AnalysisModel& model, const Context& context) {
  Recalculate(model, context);
  return false;
}
Money SolveCashNeutralOutlay(AnalysisModel&, const Context&) { return 0; }
Money SolveCashNeutralOutlay(ProjectionRun&) { return 0; }
void ScaleForPropertyCount(AnalysisModel&, const Context&) {}
void NewAnalysis(AnalysisModel& model, ActiveTaxScale& scale, const TaxScaleTable& table, const AppSettings& settings,
                 const CalendarDate& today, MessageSink& messages) {
  ResetToDefaults(model, settings, today, messages);
  SelectTaxScale(table, settings.defaultTaxSet, scale, model);
}
}  // namespace vrx
