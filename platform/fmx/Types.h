// Basic types of the platform layer: colours, shift states, mouse buttons, layout
// enumerations and the float geometry helpers the controls use.
#pragma once

#include "platform/rtl/Types.h"

#include <cstdint>

namespace fmx {

using rtl::TPointF;
using rtl::TRectF;

struct TSizeF {
    float Width = 0;
    float Height = 0;
};

// 0xAARRGGBB, not premultiplied.
using TAlphaColor = uint32_t;

namespace TAlphaColors {
constexpr TAlphaColor Null = 0x00000000;
constexpr TAlphaColor Black = 0xFF000000;
constexpr TAlphaColor White = 0xFFFFFFFF;
constexpr TAlphaColor Red = 0xFFFF0000;
constexpr TAlphaColor Green = 0xFF008000;
constexpr TAlphaColor Lime = 0xFF00FF00;
constexpr TAlphaColor Blue = 0xFF0000FF;
constexpr TAlphaColor Yellow = 0xFFFFFF00;
constexpr TAlphaColor Gray = 0xFF808080;
constexpr TAlphaColor Silver = 0xFFC0C0C0;
// The face colour of windows and controls.
constexpr TAlphaColor Whitesmoke = 0xFFF5F5F5;
}

// Shift-state flags. The Linux Ctrl key gives ssCommand (it plays the Mac Command key),
// the Super key gives ssCtrl (it plays the Mac Control key).
enum TShiftStateFlag : uint32_t {
    ssShift = 1 << 0,
    ssAlt = 1 << 1,
    ssCtrl = 1 << 2,
    ssLeft = 1 << 3,
    ssRight = 1 << 4,
    ssMiddle = 1 << 5,
    ssDouble = 1 << 6,
    ssTouch = 1 << 7,
    ssPen = 1 << 8,
    ssCommand = 1 << 9,
    ssHorizontal = 1 << 10,
};
using TShiftState = uint32_t;

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// Text alignment: left or top is Leading, right or bottom Trailing.
enum class TTextAlign : uint8_t { Center = 0, Leading = 1, Trailing = 2 };

// A mouse cursor by its id; the screen maps ids to cursors.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// How a control is placed in its parent when the parent's size changes.
// How a control places itself in its parent. The layout places None, Top, Bottom, Left,
// Right, Client and Contents; the others keep their bounds and follow their anchors, as
// None does. Custom is the VCL forms' own placement, kept for them and placed as None.
enum class TAlignLayout : uint8_t {
    None, Top, Left, Right, Bottom, MostTop, MostBottom, MostLeft, MostRight, Client,
    Contents, Center, VertCenter, HorzCenter, Horizontal, Vertical, Scale, Fit, FitLeft, FitRight, Custom,
};

enum TAnchorKind : uint8_t {
    akLeft = 1 << 0,
    akTop = 1 << 1,
    akRight = 1 << 2,
    akBottom = 1 << 3,
};
using TAnchors = uint8_t;
constexpr TAnchors DefaultAnchors = akLeft | akTop;

inline TRectF RectF(float left, float top, float right, float bottom)
{
    return { left, top, right, bottom };
}
// Right and bottom edges lie outside the rectangle.
inline bool PtInRect(const TRectF& r, const TPointF& p)
{
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}
inline TRectF OffsetRect(const TRectF& r, float dx, float dy)
{
    return { r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy };
}
// The common part; an empty rectangle at the origin when there is none.
TRectF IntersectRect(const TRectF& a, const TRectF& b);
bool IsRectEmpty(const TRectF& r);
// The integer rectangle that covers r.
rtl::TRect CoveringRect(const TRectF& r);

}
