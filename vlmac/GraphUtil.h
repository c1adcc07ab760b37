// VLMac.GraphUtil: the small filled triangle of scroll buttons and frame controls.
#pragma once

#include "platform/rtl/Types.h"

#include <array>
#include <cstdint>

namespace fmx {
class TCanvas;
}

namespace vlmac {

enum class TScrollDirection : uint8_t { sdLeft, sdRight, sdUp, sdDown };

// The three corners of each direction's triangle, in units of the arrow's size; the
// own device context's frame controls draw the same triangles.
inline constexpr std::array<std::array<rtl::TPoint, 3>, 4> kArrowCorners { {
    { { { 1, 0 }, { 0, 1 }, { 1, 2 } } },   // sdLeft
    { { { 0, 0 }, { 1, 1 }, { 0, 2 } } },   // sdRight
    { { { 0, 1 }, { 1, 0 }, { 2, 1 } } },   // sdUp
    { { { 0, 0 }, { 1, 1 }, { 2, 0 } } },   // sdDown
} };

// The triangle of the direction with its corners at Location plus Size times the
// direction's table points, filled and outlined one pixel wide in the colour of the
// canvas's pen; the canvas's fill and stroke are as before afterwards. Nothing for a
// null canvas.
void DrawArrow(fmx::TCanvas* ACanvas, TScrollDirection Direction, rtl::TPoint Location, int32_t Size);

}
