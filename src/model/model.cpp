// Temporary stubs.
#include "model/model.h"
#include "model/settings.h"
#include "model/messages.h"

namespace vrx {
const char* RegionName(Region) { return ""; }
const char* EntityName(Entity) { return ""; }
Entity AnalysisModel::entity() const { return Entity::Investor; }
YearIndex AnalysisModel::columnYear(int) const { return 0; }
YearIndex AnalysisModel::horizon() const { return 10; }
bool SetEntity(AnalysisModel&, int, MessageSink&) { return true; }
CalendarDate Today() { return {}; }
void ResetToDefaults(AnalysisModel&, const AppSettings&, const CalendarDate&, MessageSink&) {}
void ApplyPriceChange(AnalysisModel&) {}
void DeriveIncomeYear(AnalysisModel&, YearIndex) {}
void DeriveIncomeRows(AnalysisModel&) {}
}  // namespace vrx
