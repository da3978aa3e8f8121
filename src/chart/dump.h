#pragma once
// A text form of an object list, one line per object in page units, for golden tests
// and the command-line tool: what a list holds, readable and comparable to the unit
// without drawing it.

#include <string>

#include "chart/objects.h"

namespace vrx {

/// One line per object, each ended by a newline:
///   TEXT l,t,r,b font=F fmt=0xHHH col=#RRGGBB "text"
///   LINE l,t,r,b style=S width=W col=#RRGGBB
///   RECT l,t,r,b width=W col=#RRGGBB fill=#RRGGBB pat=P
///   PIE l,t,r,b start=x,y end=x,y width=W col=#RRGGBB fill=#RRGGBB pat=P
///   IMAGE l,t,r,b slot=S size=WxH
///   PAGE
/// A text is written as UTF-8 between double quotes; the quote, the backslash, the
/// control characters and bytes that are not UTF-8 are written as \xHH.
std::string DumpObjects(const CGrObjList& list);

}  // namespace vrx
