#include "input/dialog.h"

namespace vrx {

const DialogDescription kDialogPropertyValue{3};  // not built yet
const DialogDescription kDialogRentalIncome{10};  // not built yet
const DialogDescription kDialogRentalExpenses{13};  // not built yet

}  // namespace vrx
