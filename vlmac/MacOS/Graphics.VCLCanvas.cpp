#include "vlmac/MacOS/Graphics.VCLCanvas.h"

#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/WinInternal.Arguments.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <array>
#include <climits>
#include <mutex>
#include <vector>

namespace vlmac {

// ---- module state ---------------------------------------------------------------------

namespace {

// The lock over the lock counts of all canvases. It lives as long as the program, so
// that a canvas locked around start-up or shut-down still finds it.
std::recursive_mutex& counterLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// Every TVCLCanvas alive.
std::unique_ptr<rtl::TThreadList> canvasList;

// ROP2 code of each pen mode, in TPenMode order.
constexpr std::array<int, 16> penModeRop2 {
    1,    // pmBlack: R2_BLACK
    16,   // pmWhite: R2_WHITE
    11,   // pmNop: R2_NOP
    6,    // pmNot: R2_NOT
    13,   // pmCopy: R2_COPYPEN
    4,    // pmNotCopy: R2_NOTCOPYPEN
    14,   // pmMergePenNot: R2_MERGEPENNOT
    5,    // pmMaskPenNot: R2_MASKPENNOT
    12,   // pmMergeNotPen: R2_MERGENOTPEN
    3,    // pmMaskNotPen: R2_MASKNOTPEN
    15,   // pmMerge: R2_MERGEPEN
    2,    // pmNotMerge: R2_NOTMERGEPEN
    9,    // pmMask: R2_MASKPEN
    8,    // pmNotMask: R2_NOTMASKPEN
    7,    // pmXor: R2_XORPEN
    10,   // pmNotXor: R2_NOTXORPEN
};
static_assert(penModeRop2.size() == pmNotXor + 1);

// ExtFloodFill's fill type of each fill style.
constexpr std::array<UINT, 2> fillStyleCode {
    1,   // fsSurface: FLOODFILLSURFACE
    0,   // fsBorder: FLOODFILLBORDER
};

std::vector<POINT> toPOINTs(std::span<const rtl::TPoint> points)
{
    std::vector<POINT> result(points.size());
    std::transform(points.begin(), points.end(), result.begin(), [](const rtl::TPoint& p) {
        return POINT { p.X, p.Y };
    });
    return result;
}

// A text's length as the counts of the Win32-style functions take it.
int textCount(const rtl::String& text)
{
    return int(std::min<size_t>(text.size(), INT_MAX));
}

}

void CreateCanvasList()
{
    if (!canvasList)
        canvasList = std::make_unique<rtl::TThreadList>();
}

void FreeCanvasList()
{
    canvasList.reset();
}

int32_t CanvasListCount()
{
    if (!canvasList)
        return 0;
    rtl::TThreadList::Locked list(*canvasList);
    return list->Count();
}

bool CanvasListContains(const TVCLCanvas* canvas)
{
    if (!canvasList)
        return false;
    rtl::TThreadList::Locked list(*canvasList);
    return list->IndexOf(canvas) >= 0;
}

// ---- TCustomCanvas --------------------------------------------------------------------

TCustomCanvas::TCustomCanvas()
{
    InitializeCriticalSection(FLock);
}

TCustomCanvas::~TCustomCanvas()
{
    DeleteCriticalSection(FLock);
}

TCanvasOrientation TCustomCanvas::GetCanvasOrientation() { rtl::AbstractError(); }
rtl::TRect TCustomCanvas::GetClipRect() { rtl::AbstractError(); }
rtl::TPoint TCustomCanvas::GetPenPos() { rtl::AbstractError(); }
TColor TCustomCanvas::GetPixel(int32_t, int32_t) { rtl::AbstractError(); }
void TCustomCanvas::SetPenPos(const rtl::TPoint&) { rtl::AbstractError(); }
void TCustomCanvas::SetPixel(int32_t, int32_t, TColor) { rtl::AbstractError(); }
void TCustomCanvas::RequiredState(TCanvasState) { rtl::AbstractError(); }
void TCustomCanvas::Arc(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { rtl::AbstractError(); }
void TCustomCanvas::ArcTo(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { rtl::AbstractError(); }
void TCustomCanvas::AngleArc(int32_t, int32_t, uint32_t, float, float) { rtl::AbstractError(); }
void TCustomCanvas::BrushCopy(const rtl::TRect&, TBitmap*, const rtl::TRect&, TColor) { rtl::AbstractError(); }
void TCustomCanvas::Chord(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { rtl::AbstractError(); }
void TCustomCanvas::Draw(int32_t, int32_t, TGraphic*) { rtl::AbstractError(); }
void TCustomCanvas::Draw(int32_t, int32_t, TGraphic*, uint8_t) { rtl::AbstractError(); }
void TCustomCanvas::DrawFocusRect(const rtl::TRect&) { rtl::AbstractError(); }
void TCustomCanvas::Ellipse(int32_t, int32_t, int32_t, int32_t) { rtl::AbstractError(); }
void TCustomCanvas::FillRect(const rtl::TRect&) { rtl::AbstractError(); }
void TCustomCanvas::FloodFill(int32_t, int32_t, TColor, TFillStyle) { rtl::AbstractError(); }
void TCustomCanvas::FrameRect(const rtl::TRect&) { rtl::AbstractError(); }
void TCustomCanvas::LineTo(int32_t, int32_t) { rtl::AbstractError(); }
void TCustomCanvas::MoveTo(int32_t, int32_t) { rtl::AbstractError(); }
void TCustomCanvas::Pie(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { rtl::AbstractError(); }
void TCustomCanvas::Polygon(std::span<const rtl::TPoint>) { rtl::AbstractError(); }
void TCustomCanvas::Polyline(std::span<const rtl::TPoint>) { rtl::AbstractError(); }
void TCustomCanvas::PolyBezier(std::span<const rtl::TPoint>) { rtl::AbstractError(); }
void TCustomCanvas::PolyBezierTo(std::span<const rtl::TPoint>) { rtl::AbstractError(); }
void TCustomCanvas::Rectangle(int32_t, int32_t, int32_t, int32_t) { rtl::AbstractError(); }
void TCustomCanvas::Refresh() { rtl::AbstractError(); }
void TCustomCanvas::RoundRect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { rtl::AbstractError(); }
void TCustomCanvas::StretchDraw(const rtl::TRect&, TGraphic*) { rtl::AbstractError(); }
rtl::TSize TCustomCanvas::TextExtent(const rtl::String&) { rtl::AbstractError(); }
void TCustomCanvas::TextOut(int32_t, int32_t, const rtl::String&) { rtl::AbstractError(); }
void TCustomCanvas::TextRect(rtl::TRect&, rtl::String&, TTextFormat) { rtl::AbstractError(); }
void TCustomCanvas::TextRect(const rtl::TRect&, int32_t, int32_t, const rtl::String&) { rtl::AbstractError(); }

void TCustomCanvas::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TCustomCanvas::Changing()
{
    if (OnChanging)
        OnChanging(this);
}

void TCustomCanvas::Lock()
{
    {
        std::lock_guard guard(counterLock());
        ++FLockCount;
    }
    EnterCriticalSection(FLock);
}

bool TCustomCanvas::TryLock()
{
    // The test and the increment are one step under the counter lock; nobody holds the
    // canvas's own lock while the count is 0, so taking it cannot wait.
    std::lock_guard guard(counterLock());
    if (FLockCount != 0)
        return false;
    Lock();
    return true;
}

void TCustomCanvas::Unlock()
{
    LeaveCriticalSection(FLock);
    std::lock_guard guard(counterLock());
    --FLockCount;
}

// ---- TVCLCanvas -----------------------------------------------------------------------

TVCLCanvas::TVCLCanvas()
    : FFont(std::make_unique<TFont>())
    , FPen(std::make_unique<TPen>())
    , FBrush(std::make_unique<TKWBrush>())
{
    FFont->OnChange = rtl::TNotifyEvent(this, &TVCLCanvas::FontChanged);
    FFont->OwnerCriticalSection = &FLock;
    FPen->OnChange = rtl::TNotifyEvent(this, &TVCLCanvas::PenChanged);
    FPen->OwnerCriticalSection = &FLock;
    FBrush->OnChange = rtl::TNotifyEvent(this, &TVCLCanvas::BrushChanged);
    FBrush->OwnerCriticalSection = &FLock;
    // A canvas made before start-up or after shut-down is in no list.
    if (canvasList)
        canvasList->Add(this);
}

TVCLCanvas::~TVCLCanvas()
{
    if (canvasList)
        canvasList->Remove(this);
    try {
        SetHandle(0);
    } catch (...) {
        // A destructor never throws; a context that went away keeps nothing of ours.
    }
}

HDC TVCLCanvas::GetHandle()
{
    Changing();
    RequiredState(csHandleValid | csFontValid | csPenValid | csBrushValid);
    return FHandle;
}

void TVCLCanvas::SetHandle(HDC Value)
{
    if (Value == FHandle)
        return;
    if (FHandle != 0) {
        DeselectHandles();
        POINT position;
        if (GetCurrentPositionEx(FHandle, &position))
            FPenPos = { position.x, position.y };
        FHandle = 0;
        State &= TCanvasState(~csHandleValid);
    }
    if (Value != 0) {
        State |= csHandleValid;
        FHandle = Value;
        MoveToEx(FHandle, FPenPos.X, FPenPos.Y, nullptr);
    }
}

void TVCLCanvas::RequiredState(TCanvasState ReqState)
{
    const TCanvasState needed = ReqState & ~State;
    if (needed == 0)
        return;
    if (needed & csHandleValid) {
        CreateHandle();
        if (FHandle == 0)
            throw rtl::EInvalidOperation(u"Canvas does not allow drawing");
    }
    if (needed & csFontValid) {
        SelectObject(FHandle, FFont->GetHandle());
        SetTextColor(FHandle, COLORREF(ColorToRGB(FFont->GetColor())));
    }
    if (needed & csPenValid) {
        SelectObject(FHandle, FPen->GetHandle());
        SetROP2(FHandle, penModeRop2[FPen->GetMode()]);
    }
    if (needed & csBrushValid) {
        UnrealizeObject(FBrush->GetHandle());
        SelectObject(FHandle, FBrush->GetHandle());
        const COLORREF color = COLORREF(ColorToRGB(FBrush->GetColor()));
        if (FBrush->GetStyle() == bsSolid) {
            SetBkColor(FHandle, color);
            SetBkMode(FHandle, OPAQUE);
        } else {
            SetBkColor(FHandle, ~color);
            SetBkMode(FHandle, TRANSPARENT);
        }
    }
    State |= needed;
}

void TVCLCanvas::DeselectHandles()
{
    if (FHandle == 0 || (State & (csFontValid | csPenValid | csBrushValid)) == 0)
        return;
    SelectObject(FHandle, StockPen);
    SelectObject(FHandle, StockBrush);
    SelectObject(FHandle, StockFont);
    State &= TCanvasState(~(csFontValid | csPenValid | csBrushValid));
}

void TVCLCanvas::FontChanged(rtl::TObject*)
{
    if (State & csFontValid) {
        State &= TCanvasState(~csFontValid);
        SelectObject(FHandle, StockFont);
    }
}

void TVCLCanvas::PenChanged(rtl::TObject*)
{
    if (State & csPenValid) {
        State &= TCanvasState(~csPenValid);
        SelectObject(FHandle, StockPen);
    }
}

void TVCLCanvas::BrushChanged(rtl::TObject*)
{
    if (State & csBrushValid) {
        State &= TCanvasState(~csBrushValid);
        SelectObject(FHandle, StockBrush);
    }
}

TCanvasOrientation TVCLCanvas::GetCanvasOrientation()
{
    if (FTextFlags & ETO_RTLREADING) {
        POINT origin;
        GetWindowOrgEx(GetHandle(), &origin);
        if (origin.x != 0)
            return TCanvasOrientation::coRightToLeft;
    }
    return TCanvasOrientation::coLeftToRight;
}

rtl::TRect TVCLCanvas::GetClipRect()
{
    RequiredState(csHandleValid);
    RECT r {};
    GetClipBox(FHandle, &r);
    return RectOf(r);
}

rtl::TPoint TVCLCanvas::GetPenPos()
{
    RequiredState(csHandleValid);
    POINT position;
    GetCurrentPositionEx(FHandle, &position);
    return { position.x, position.y };
}

TColor TVCLCanvas::GetPixel(int32_t X, int32_t Y)
{
    RequiredState(csHandleValid);
    return TColor(vlmac::GetPixel(FHandle, X, Y));
}

void TVCLCanvas::SetPenPos(const rtl::TPoint& Value)
{
    MoveTo(Value.X, Value.Y);
}

void TVCLCanvas::SetPixel(int32_t X, int32_t Y, TColor Value)
{
    Changing();
    RequiredState(csHandleValid | csPenValid);
    vlmac::SetPixel(FHandle, X, Y, COLORREF(ColorToRGB(Value)));
    Changed();
}

void TVCLCanvas::Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    vlmac::Arc(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TVCLCanvas::ArcTo(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    vlmac::ArcTo(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TVCLCanvas::AngleArc(int32_t X, int32_t Y, uint32_t Radius, float StartAngle, float SweepAngle)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    vlmac::AngleArc(FHandle, X, Y, Radius, StartAngle, SweepAngle);
    Changed();
}

void TVCLCanvas::BrushCopy(const rtl::TRect&, TBitmap* Bitmap, const rtl::TRect&, TColor)
{
    if (!Bitmap)
        return;
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    if (FBrush->GetStyle() == bsClear)
        NotImplemented(u"BrushCopy (Brush.Style = bsClear)");
    Changed();
}

void TVCLCanvas::Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    vlmac::Chord(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TVCLCanvas::Draw(int32_t X, int32_t Y, TGraphic* Graphic)
{
    Draw(X, Y, Graphic, 255);
}

void TVCLCanvas::Draw(int32_t, int32_t, TGraphic* Graphic, uint8_t)
{
    Changing();
    RequiredState(csHandleValid);
    if (Graphic && !Graphic->Empty()) {
        SetBkColor(FHandle, COLORREF(ColorToRGB(FBrush->GetColor())));
        SetTextColor(FHandle, COLORREF(ColorToRGB(FFont->GetColor())));
    }
    Changed();
}

void TVCLCanvas::DrawFocusRect(const rtl::TRect& Rect)
{
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    const RECT r = ToRECT(Rect);
    vlmac::DrawFocusRect(FHandle, &r);
    Changed();
}

void TVCLCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    vlmac::Ellipse(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TVCLCanvas::FillRect(const rtl::TRect& Rect)
{
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    const RECT r = ToRECT(Rect);
    vlmac::FillRect(FHandle, &r, FBrush->GetHandle());
    Changed();
}

void TVCLCanvas::FloodFill(int32_t X, int32_t Y, TColor Color, TFillStyle FillStyle)
{
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    ExtFloodFill(FHandle, X, Y, COLORREF(Color), fillStyleCode[size_t(FillStyle)]);
    Changed();
}

void TVCLCanvas::FrameRect(const rtl::TRect& Rect)
{
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    const RECT r = ToRECT(Rect);
    vlmac::FrameRect(FHandle, &r, FBrush->GetHandle());
    Changed();
}

void TVCLCanvas::LineTo(int32_t X, int32_t Y)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    vlmac::LineTo(FHandle, X, Y);
    Changed();
}

void TVCLCanvas::MoveTo(int32_t X, int32_t Y)
{
    RequiredState(csHandleValid);
    MoveToEx(FHandle, X, Y, nullptr);
}

void TVCLCanvas::Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    vlmac::Pie(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TVCLCanvas::Polygon(std::span<const rtl::TPoint> Points)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    const std::vector<POINT> points = toPOINTs(Points);
    vlmac::Polygon(FHandle, points.data(), int(std::min<size_t>(points.size(), INT_MAX)));
    Changed();
}

void TVCLCanvas::Polyline(std::span<const rtl::TPoint> Points)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    const std::vector<POINT> points = toPOINTs(Points);
    vlmac::Polyline(FHandle, points.data(), int(std::min<size_t>(points.size(), INT_MAX)));
    Changed();
}

void TVCLCanvas::PolyBezier(std::span<const rtl::TPoint> Points)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    const std::vector<POINT> points = toPOINTs(Points);
    vlmac::PolyBezier(FHandle, points.data(), DWORD(std::min<size_t>(points.size(), UINT32_MAX)));
    Changed();
}

void TVCLCanvas::PolyBezierTo(std::span<const rtl::TPoint> Points)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    const std::vector<POINT> points = toPOINTs(Points);
    vlmac::PolyBezierTo(FHandle, points.data(), DWORD(std::min<size_t>(points.size(), UINT32_MAX)));
    Changed();
}

void TVCLCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    vlmac::Rectangle(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TVCLCanvas::Refresh()
{
    DeselectHandles();
}

void TVCLCanvas::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3)
{
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    vlmac::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
    Changed();
}

void TVCLCanvas::StretchDraw(const rtl::TRect&, TGraphic*)
{
    Changing();
    RequiredState(csHandleValid | csFontValid | csPenValid | csBrushValid);
    Changed();
}

rtl::TSize TVCLCanvas::TextExtent(const rtl::String& Text)
{
    RequiredState(csHandleValid | csFontValid);
    SIZE size {};
    GetTextExtentPoint32W(FHandle, Text.c_str(), textCount(Text), &size);
    return { size.cx, size.cy };
}

void TVCLCanvas::TextOut(int32_t X, int32_t Y, const rtl::String& Text)
{
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    if (GetCanvasOrientation() == TCanvasOrientation::coRightToLeft)
        X += TextWidth(Text) + 1;
    ExtTextOutW(FHandle, X, Y, UINT(FTextFlags), nullptr, Text.c_str(), UINT(textCount(Text)), nullptr);
    MoveTo(X + TextWidth(Text), Y);
    Changed();
}

void TVCLCanvas::TextRect(const rtl::TRect& Rect, int32_t X, int32_t Y, const rtl::String& Text)
{
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    UINT options = UINT(FTextFlags) | ETO_CLIPPED;
    if (FBrush->GetStyle() != bsClear)
        options |= ETO_OPAQUE;
    if ((FTextFlags & ETO_RTLREADING) && GetCanvasOrientation() == TCanvasOrientation::coRightToLeft)
        X += TextWidth(Text) + 1;
    const RECT r = ToRECT(Rect);
    ExtTextOutW(FHandle, X, Y, options, &r, Text.c_str(), UINT(textCount(Text)), nullptr);
    Changed();
}

void TVCLCanvas::TextRect(rtl::TRect& Rect, rtl::String& Text, TTextFormat TextFormat)
{
    if (TextFormat.Contains(tfComposited))
        throw rtl::EInvalidOperation(rtl::Format(u"Text format flag '%s' not supported", { u"tfComposited" }));
    const HDC dc = GetHandle();
    RECT r = ToRECT(Rect);
    DrawTextExW(dc, Text.c_str(), textCount(Text), &r, TTextFormatFlags::ToFlags(TextFormat), nullptr);
    Rect = RectOf(r);
    if (TextFormat.Contains(tfModifyString)) {
        const size_t zero = Text.find(u'\0');
        if (zero != rtl::String::npos)
            Text.resize(zero);
    }
}

void TVCLCanvas::CopyRect(const rtl::TRect& Dest, TVCLCanvas& Canvas, const rtl::TRect& Source)
{
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    Canvas.RequiredState(csHandleValid | csBrushValid);
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas.FHandle, Source.Left, Source.Top,
        Source.Width(), Source.Height(), FCopyMode);
    Changed();
}

}
