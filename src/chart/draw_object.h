#pragma once
// Drawing one graphic object on any surface: the window, a printer, a PDF page or a
// recording surface in tests. Every rule of how an object looks on a device is here,
// so that the screen, paper and the PDF cannot drift apart.

#include "chart/objects.h"
#include "sheet/cells.h"

namespace vrx {

/// Draws `object` moved by (dx, dy) page units. The page's y axis points up and the
/// surface's down: a page point (x, y) is drawn at (x + dx, −(y + dy)).
///
/// - A text takes its colour, except on a printer without colour printing, where it
///   is black, and its format and font role, on an opaque white background.
/// - Lines, outlines and fills: pen style 0 is solid and any other dotted; the pen
///   width is in device pixels (below 0 taken as 0, the thinnest). Fill pattern below 0
///   is hollow, 0 solid, 1 and 2 their hatches, 3 and above (4 and 0xFFFFFF among
///   them) the checkerboard.
/// - On a two-colour surface every colour but white is drawn black: pens, fills and
///   texts.
/// - A pie slice runs counter-clockwise from the ray through its radial start to the
///   ray through its radial end; two points on the same ray give the whole circle.
/// - An image (pixels bottom row first, blue-green-red) is fitted into its rectangle
///   keeping its proportions, centred across the side with room to spare, and resized
///   to the pixels it covers on the surface with the core's resampling.
/// - A page break draws nothing.
///
/// Gives false, drawing nothing, for an image without pixels and for an unknown type.
bool DrawObject(const CGrObj& object, DrawSurface& surface, int dx, int dy);

}  // namespace vrx
