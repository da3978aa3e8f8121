#include "input/dialog.h"

namespace vrx {

const DialogDescription kDialogInvestments{5};  // not built yet
const DialogDescription kDialogLoanAmount{6};  // not built yet
const DialogDescription kDialogLoanInterest{12};  // not built yet
const DialogDescription kDialogLoanCosts{18};  // not built yet

}  // namespace vrx
