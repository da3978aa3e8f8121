#include "input/dialog.h"

namespace vrx {

const DialogDescription kDialogBuildingDepreciation{16};  // not built yet

}  // namespace vrx
