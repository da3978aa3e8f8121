#include "input/dialog.h"

namespace vrx {

const DialogDescription kDialogFittings{17};  // not built yet

}  // namespace vrx
