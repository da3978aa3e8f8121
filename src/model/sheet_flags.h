#pragma once
// Which sheet an analysis shows is kept in four option flags, one of them on.

#include "model/model.h"

namespace vrx {

/// Shows one sheet: its flag (`SheetHomeLoan`, `SheetInvestment`, `SheetLinked` or
/// `SheetWealthBuilder`) on and the other three off; the investment loan stays linked
/// to the home loan only while the linked-loan sheet is the one shown.
void SelectSheetFlag(AnalysisModel& model, OptionSlot sheet);

}  // namespace vrx
