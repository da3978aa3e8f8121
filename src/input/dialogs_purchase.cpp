#include "input/dialog.h"

namespace vrx {

const DialogDescription kDialogPurchaseCosts{4};  // not built yet
const DialogDescription kDialogSellingCosts{104};  // not built yet

}  // namespace vrx
