#include "input/dialog.h"

namespace vrx {

const DialogDescription kDialogGrowth{8};  // not built yet
const DialogDescription kDialogInflation{9};  // not built yet

}  // namespace vrx
