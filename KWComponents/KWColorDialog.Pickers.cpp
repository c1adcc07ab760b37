/*
 * Paints and handles input for the dialog's pickers: a checkerboard and swatch painter, a square
 * that maps a point plus a base value to a colour, vertical bars and a hue/saturation disc. A mode
 * letter from H, S, V, R, G or B picks the component held by the base value or bar value, and
 * which two components span the square's x and y axes. The square keeps its point (FX, FY) and
 * FBaseValue, turns them into FColor through ColorAt, and fires OnChange from SetXY. A bar keeps a
 * 0..255 value, drawn with 0 at the top, and fires OnChange from SetValue. The disc draws hue by
 * angle and saturation by distance, and reads its colour from the pixel clicked.
 */
#include "KWComponents/KWColorDialog.h"

#include "platform/rtl/TypInfo.h"
#include "vlmac/MacOS/Graphics.Colors.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Messages.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace kwcomponents {

using namespace vlmac;
using dutil::HSVComponentsToColor;

namespace {

using rtl::TOwned;

// The mode a form resource gives as one character; none for an empty text.
char16_t modeOf(const rtl::String& Text)
{
    return Text.empty() ? u'\0' : Text.front();
}

// Puts r in the low byte, then g and b; each is masked to 8 bits, so 256 becomes 0.
constexpr TColor RGB(int r, int g, int b)
{
    return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Writes one 4-byte pixel, starting with the colour's low byte; alpha defaults to opaque.
void putPixel(uint8_t* row, int x, TColor color, uint8_t alpha = 255)
{
    uint8_t* p = row + 4 * x;
    p[0] = uint8_t(color);
    p[1] = uint8_t(color >> 8);
    p[2] = uint8_t(color >> 16);
    p[3] = alpha;
}

// n / d, or 0 where the size divided by is none (a control of 2 pixels or less).
float ratio(int n, int d)
{
    return d > 0 ? float(n) / float(d) : 0.0f;
}

// Draws a one-pixel sunken border through the device context behind the canvas.
void sunkenFrame(fmx::TCanvas& canvas, RECT rect)
{
    DrawEdge(TCanvasCHelper::Handle(canvas), &rect, BDR_SUNKENOUTER, BF_RECT);
}

}

// ---- [swatches] ----------------------------------------------------------------------------

void DrawCheckerboard(fmx::TCanvas& Canvas, const rtl::TRect& Rect, int CellSize)
{
    // The cell is at least 1 pixel. The tile is two cells square, white with grey in its top-left
    // and bottom-right quarters, and as a pattern brush it repeats over Rect.
    const int c = std::max(CellSize, 1);
    TOwned<TBitmap> tile(rtl::New<TBitmap>(2 * c, 2 * c));
    tile->Clear(clWhite);
    {
        fmx::TCanvas& tc = tile->Canvas();
        TCanvasSceneScope scene(tc);
        TCanvasCHelper::Brush(tc).SetColor(0xCCCCCC);
        TCanvasCHelper::FillRect(tc, rtl::TRect { 0, 0, c, c });
        TCanvasCHelper::FillRect(tc, rtl::TRect { c, c, 2 * c, 2 * c });
    }
    HBRUSH pattern = CreatePatternBrush(tile->Handle());
    HDC dc = TCanvasCHelper::Handle(Canvas);
    HGDIOBJ old = SelectObject(dc, pattern);
    RECT r { Rect.Left, Rect.Top, Rect.Right, Rect.Bottom };
    FillRect(dc, &r, pattern);
    // The previous brush is selected back before the pattern is deleted, so the context never
    // holds a deleted object.
    SelectObject(dc, old);
    DeleteObject(pattern);
}

void DrawColorSwatch(TVclControl& Control, fmx::TCanvas& Canvas, const rtl::TRect& Rect, TColor Color, uint8_t Alpha,
    bool Disabled)
{
    // Disabled swatches turn grey at half alpha with finer cells, so they read as inactive.
    int cell = Control.ScaleValue(5);
    if (Disabled) {
        Color = dutil::LumaGray(Color);
        Alpha = 127;
        cell = Control.ScaleValue(1);
    }
    // clNone and clDefault are shown as a button-face box crossed by two lines, with a different
    // pen colour for each.
    if (Color == clNone || Color == clDefault) {
        TCanvasCHelper::Brush(Canvas).SetStyle(bsSolid);
        TCanvasCHelper::Brush(Canvas).SetColor(clBtnFace);
        TCanvasCHelper::FillRect(Canvas, Rect);
        TCanvasCHelper::Pen(Canvas).SetColor(Color == clNone ? TColor(0x0000FF) : TColor(0x008000));
        TCanvasCHelper::MoveTo(Canvas, Rect.Left + 1, Rect.Top + 1);
        TCanvasCHelper::LineTo(Canvas, Rect.Right - 1, Rect.Bottom - 1);
        TCanvasCHelper::MoveTo(Canvas, Rect.Left + 1, Rect.Bottom - 2);
        TCanvasCHelper::LineTo(Canvas, Rect.Right - 1, Rect.Top);
        return;
    }
    // Opaque colours skip the checkerboard and blending.
    if (Alpha == 255) {
        TCanvasCHelper::Brush(Canvas).SetStyle(bsSolid);
        TCanvasCHelper::Brush(Canvas).SetColor(Color);
        TCanvasCHelper::FillRect(Canvas, Rect);
        return;
    }
    const int w = Rect.Width(), h = Rect.Height();
    if (w <= 0 || h <= 0)
        return;
    TOwned<TBitmap> bitmap(rtl::New<TBitmap>(w, h));
    {
        fmx::TCanvas& bc = bitmap->Canvas();
        TCanvasSceneScope scene(bc);
        DrawCheckerboard(bc, { 0, 0, w, h }, cell);
    }
    const uint8_t channels[3] = { uint8_t(Color), uint8_t(Color >> 8), uint8_t(Color >> 16) };
    for (int y = 0; y < h; ++y) {
        uint8_t* row = bitmap->GetScanline(y);
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
                uint8_t& p = row[4 * x + k];
                // Blends over the checkerboard, with >> 8 dividing by 256: a white pixel under
                // black at alpha 128 gives 255 * 127 >> 8 = 126.
                p = uint8_t((p * (255 - Alpha) + channels[k] * Alpha) >> 8);
            }
    }
    bitmap->ScanLineDone();
    TCanvasCHelper::Draw(Canvas, float(Rect.Left), float(Rect.Top), *bitmap);
}

// ---- TKWColorPickerRect ----------------------------------------------------------------------

void TKWColorPickerRect::Publish(rtl::TClassBuilder& builder)
{
    using T = TKWColorPickerRect;
    builder.Factory(rtl::ComponentFactory<T>);
    builder.Text(u"Mode", &T::GetModeText, &T::SetModeText);
    builder.Integer(u"BaseValue", &T::GetBaseValue, &T::SetBaseValue);
    builder.Event(u"OnChange", &T::OnChange, &T::OnChange);
}

void TKWColorPickerRect::SetModeText(const rtl::String& Value)
{
    SetMode(modeOf(Value));
}

TKWColorPickerRect::TKWColorPickerRect(rtl::TComponent* AOwner) : TCustomControl(AOwner)
{
    // Opaque, drawn over the parent's background, and double clicks come as plain clicks.
    FControlStyle = (FControlStyle | csOpaque | csParentBackground) & ~csDoubleClicks;
    SetBounds(GetLeft(), GetTop(), 257, 257);
}

TColor TKWColorPickerRect::ColorAt(int X, int Y) const
{
    // Both coordinates are scaled to 0..255 over the inner size, and the base value counts down
    // from the top: in H mode b = 0 gives hue 1; in R mode red is 255 - b, green falls toward the
    // bottom and blue rises to the right.
    const int x = MulDiv(X, 255, innerWidth()), y = MulDiv(Y, 255, innerHeight());
    const int b = FBaseValue;
    switch (FMode) {
    case u'H': return HSVComponentsToColor(1 - b / 255.0f, x / 255.0f, 1 - y / 255.0f);
    case u'S': return HSVComponentsToColor(x / 255.0f, 1 - b / 255.0f, 1 - y / 255.0f);
    case u'V': return HSVComponentsToColor(x / 255.0f, 1 - y / 255.0f, 1 - b / 255.0f);
    case u'R': return RGB(255 - b, 255 - y, x);
    case u'G': return RGB(255 - y, 255 - b, x);
    case u'B': return RGB(x, 255 - y, 255 - b);
    default: return clNone;
    }
}

// The point comes from the two components on the square's axes; the base value is left as it is.
// With a 255-pixel inner size in H mode, S = 0.5 and V = 0.25 give x = round(127.5) = 128 and y =
// round(191.25) = 191. RGB modes fall back to (0, 0).
void TKWColorPickerRect::SetColorHSV(const dutil::THSV& hsv, char16_t mode)
{
    FMode = mode;
    const int iw = innerWidth(), ih = innerHeight();
    int x = 0, y = 0;
    switch (mode) {
    case u'H':
        x = int(rtl::Round(iw * double(hsv.S)));
        y = int(rtl::Round(ih - ih * double(hsv.V)));
        break;
    case u'S':
        x = int(rtl::Round(iw * double(hsv.H)));
        y = int(rtl::Round(ih - ih * double(hsv.V)));
        break;
    case u'V':
        x = int(rtl::Round(iw * double(hsv.H)));
        y = int(rtl::Round(ih - ih * double(hsv.S)));
        break;
    default: break;
    }
    // A stored position that can never match, so that SetXY always takes the new one.
    FX = FY = -1;
    SetXY(x, y);
}

void TKWColorPickerRect::SetColorRGB(TColor color, char16_t mode)
{
    FMode = mode;
    const dutil::TRGB rgb(color);
    const int iw = innerWidth(), ih = innerHeight();
    int x = 0, y = 0;
    switch (mode) {
    case u'B':
        // B mode: red runs along x and inverted green along y. G and R modes take blue along x,
        // with inverted red or green along y. HSV modes end at (0, 0).
        x = int(rtl::Round(rgb.R / 255.0 * iw));
        y = int(rtl::Round((255 - rgb.G) / 255.0 * ih));
        break;
    case u'G':
        x = int(rtl::Round(rgb.B / 255.0 * iw));
        y = int(rtl::Round((255 - rgb.R) / 255.0 * ih));
        break;
    case u'R':
        x = int(rtl::Round(rgb.B / 255.0 * iw));
        y = int(rtl::Round((255 - rgb.G) / 255.0 * ih));
        break;
    default: break;
    }
    FX = FY = -1;
    SetXY(x, y);
}

// Nothing happens for an unchanged point; otherwise the colour is recomputed, the square repainted
// and OnChange fired.
void TKWColorPickerRect::SetXY(int X, int Y)
{
    if (X == FX && Y == FY)
        return;
    FX = X;
    FY = Y;
    FColor = ColorAt(X, Y);
    Invalidate();
    if (OnChange)
        OnChange(this);
}

float TKWColorPickerRect::GetHue() const
{
    // A component comes from the point only when the square's axes hold it: x is hue in S and V
    // modes, so H mode gives 0 here because the bar holds the hue.
    return FMode == u'S' || FMode == u'V' ? ratio(FX, innerWidth()) : 0.0f;
}

float TKWColorPickerRect::GetSaturation() const
{
    if (FMode == u'H')
        return ratio(FX, innerWidth());
    if (FMode == u'V')
        return innerHeight() > 0 ? 1 - ratio(FY, innerHeight()) : 0.0f;
    return 0;
}

float TKWColorPickerRect::GetBrightness() const
{
    if (FMode == u'S' || FMode == u'H')
        return innerHeight() > 0 ? 1 - ratio(FY, innerHeight()) : 0.0f;
    return 0;
}

uint8_t TKWColorPickerRect::GetRed() const
{
    switch (FMode) {
    // In B mode red runs along x. In G mode red is inverted y. In R mode red is the inverted base
    // value. In HSV modes it is read from FColor.
    case u'B': return uint8_t(rtl::Round(255 * ratio(FX, innerWidth())));
    case u'G': return uint8_t(255 - rtl::Round(255 * ratio(FY, innerHeight())));
    case u'R': return uint8_t(255 - FBaseValue);
    case u'H': case u'S': case u'V': return dutil::TRGB(FColor).R;
    default: return 0;
    }
}

uint8_t TKWColorPickerRect::GetGreen() const
{
    switch (FMode) {
    case u'B': case u'R': return uint8_t(255 - rtl::Round(255 * ratio(FY, innerHeight())));
    case u'G': return uint8_t(255 - FBaseValue);
    case u'H': case u'S': case u'V': return dutil::TRGB(FColor).G;
    default: return 0;
    }
}

uint8_t TKWColorPickerRect::GetBlue() const
{
    switch (FMode) {
    case u'G': case u'R': return uint8_t(rtl::Round(255 * ratio(FX, innerWidth())));
    case u'B': return uint8_t(255 - FBaseValue);
    case u'H': case u'S': case u'V': return dutil::TRGB(FColor).B;
    default: return 0;
    }
}

void TKWColorPickerRect::SetMode(char16_t Value)
{
    if (Value == FMode)
        return;
    // FColor is not recomputed here; the next SetXY or SetBaseValue does that.
    FMode = Value;
    Invalidate();
}

void TKWColorPickerRect::SetBaseValue(uint8_t Value)
{
    if (Value == FBaseValue)
        return;
    FBaseValue = Value;
    // The stored position is made stale so that SetXY recomputes the colour and fires.
    const int y = FY;
    // FX stays the same, so the point does not move; only the colour at that point changes.
    FY = y - 1;
    SetXY(FX, y);
    Invalidate();
}

void TKWColorPickerRect::SetColor(TColor Value)
{
    // Overrides the displayed colour without moving the point or firing OnChange.
    FColor = Value;
    Invalidate();
}

void TKWColorPickerRect::pick(int X, int Y)
{
    // The mouse point is moved by one and clamped to 0..inner size: X = -5 gives 0. A drag outside
    // the square therefore pins to its edge.
    SetXY(std::clamp(X + 1, 0, std::max(innerWidth(), 0)), std::clamp(Y + 1, 0, std::max(innerHeight(), 0)));
}

void TKWColorPickerRect::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    pick(X, Y);
}

void TKWColorPickerRect::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // Picks only while the left button is held.
    if (Shift & fmx::ssLeft)
        pick(X, Y);
}

void TKWColorPickerRect::PaintGradient(TBitmap& Bitmap) const
{
    const int w = Bitmap.GetWidth(), h = Bitmap.GetHeight();
    // Calls ColorAt once per pixel on every paint.
    for (int y = 0; y < h; ++y) {
        uint8_t* row = Bitmap.GetScanline(y);
        for (int x = 0; x < w; ++x)
            putPixel(row, x, ColorAt(x, y));
    }
    Bitmap.ScanLineDone();
}

void TKWColorPickerRect::Paint()
{
    fmx::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    const int iw = innerWidth(), ih = innerHeight();
    if (iw > 0 && ih > 0) {
        TOwned<TBitmap> bitmap(rtl::New<TBitmap>(iw, ih));
        PaintGradient(*bitmap);
        {
            fmx::TCanvas& bc = bitmap->Canvas();
            TCanvasSceneScope scene(bc);
            TCanvasCHelper::Brush(bc).SetStyle(bsClear);
            // The marker ring is black over light colours (CIELab L above 61) and white over dark
            // ones, so it stays visible.
            TCanvasCHelper::Pen(bc).SetColor(dutil::ColorToCIELab(FColor).L > 61 ? clBlack : clWhite);
            TCanvasCHelper::Ellipse(bc, FX - 7, FY - 7, FX + 4, FY + 4);
        }
        // Drawn at (1, 1) inside the one-pixel sunken frame painted next.
        TCanvasCHelper::Draw(*canvas, 1, 1, *bitmap);
    }
    sunkenFrame(*canvas, { 0, 0, GetWidth(), GetHeight() });
}

// ---- TKWCustomColorBar -------------------------------------------------------------------------

void TKWCustomColorBar::Publish(rtl::TClassBuilder& builder)
{
    using T = TKWCustomColorBar;
    builder.Text(u"Mode", &T::GetModeText, &T::SetModeText);
    builder.Event(u"OnChange", &T::OnChange, &T::OnChange);
    builder.Float(u"Hue", &T::GetHue, &T::SetHue);
    builder.Float(u"Brightness", &T::GetBrightness, &T::SetBrightness);
    builder.Float(u"Saturation", &T::GetSaturation, &T::SetSaturation);
    builder.Integer(u"Red", &T::GetRed, &T::SetRed);
    builder.Integer(u"Green", &T::GetGreen, &T::SetGreen);
    builder.Integer(u"Blue", &T::GetBlue, &T::SetBlue);
    PublishCommon(builder, u"Visible");
}

void TKWCustomColorBar::SetModeText(const rtl::String& Value)
{
    SetMode(modeOf(Value));
}

void TKWColorBar::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TKWColorBar>);
    builder.Integer(u"Value", &TKWColorBar::GetValue, &TKWColorBar::SetValue);
}

void TKWTransparencyBar::Publish(rtl::TClassBuilder& builder)
{
    using T = TKWTransparencyBar;
    builder.Factory(rtl::ComponentFactory<T>);
    builder.Integer(u"Color", &T::GetColor, &T::SetColor, &TypeInfoColor());
    builder.Integer(u"Alpha", &T::GetAlpha, &T::SetAlpha);
}

TKWCustomColorBar::TKWCustomColorBar(rtl::TComponent* AOwner) : TCustomControl(AOwner)
{
    FControlStyle = (FControlStyle | csOpaque | csParentBackground) & ~csDoubleClicks;
    SetDoubleBuffered(true);
    // Room for a marker on each side of a 22-pixel strip, and a 258-pixel strip between the top
    // and bottom margins.
    SetBounds(GetLeft(), GetTop(), 2 * FMarkerWidth + 22, 2 * FTopBottom + 258);
}

TColor TKWCustomColorBar::BarColorAt(int I) const
{
    const int v = MulDiv(I, 255, InnerHeight());
    switch (FMode) {
    case u'H': return HSVComponentsToColor(1 - v / 255.0f, 1, 1);
    // A floor under the brightness keeps the saturation of a dark colour visible.
    case u'S': return HSVComponentsToColor(FHue, 1 - v / 255.0f, std::max(FBrightness, 0.34f));
    case u'V': return HSVComponentsToColor(FHue, FSaturation, 1 - v / 255.0f);
    case u'R': return RGB(255 - v, FGreen, FBlue);
    case u'G': return RGB(FRed, 255 - v, FBlue);
    case u'B': return RGB(FRed, FGreen, 255 - v);
    default: return clNone;
    }
}

void TKWCustomColorBar::SetMode(char16_t Value)
{
    FMode = Value;
    Invalidate();
}

#define KW_BAR_SETTER(Name, Type, Field)                                                          \
    void TKWCustomColorBar::Set##Name(Type Value)                                                 \
    {                                                                                             \
        if (Value == Field)                                                                       \
            return;                                                                               \
        Field = Value;                                                                            \
        Invalidate();                                                                             \
    }
// These setters only repaint when the value changes; unlike SetValue they never fire OnChange.
KW_BAR_SETTER(Hue, float, FHue)
KW_BAR_SETTER(Saturation, float, FSaturation)
KW_BAR_SETTER(Brightness, float, FBrightness)
KW_BAR_SETTER(Red, uint8_t, FRed)
KW_BAR_SETTER(Green, uint8_t, FGreen)
KW_BAR_SETTER(Blue, uint8_t, FBlue)
#undef KW_BAR_SETTER

void TKWCustomColorBar::SetValue(uint8_t Value)
{
    if (Value == FValue)
        return;
    FValue = Value;
    Invalidate();
    if (OnChange)
        OnChange(this);
}

void TKWCustomColorBar::ChangeScale(int M, int D)
{
    TCustomControl::ChangeScale(M, D);
    // A zero divisor is ignored so the scale stays finite.
    if (D == 0)
        return;
    // FScale collects every rescale: 96 to 144 DPI gives 1.5, margins of 6 and markers 12 wide.
    FScale = FScale * M / D;
    FTopBottom = int(rtl::Round(4 * FScale));
    FMarkerWidth = int(rtl::Round(8 * FScale));
}

void TKWCustomColorBar::DrawMarker(fmx::TCanvas& Canvas, int X, int Y, bool Right)
{
    const float s = FScale;
    auto R = [](double v) { return int(rtl::Round(v)); };
    // Draws an 8s-tall arrow centred on Y that points into the strip; sign mirrors it for the
    // right-hand side.
    const int sign = Right ? -1 : 1;
    const int y0 = Y - R(4 * s);
    auto at = [&](int dx, int y) { return rtl::TPoint { X + sign * dx, y }; };
    TCanvasCHelper::Pen(Canvas).SetColor(0x747474);
    TCanvasCHelper::Polyline(Canvas, { at(0, y0 + R(4 * s)), at(0, y0 + R(s)), at(R(s), y0), at(R(3 * s), y0),
        at(FMarkerWidth - 1, y0 + R(4 * s)), at(R(3 * s), y0 + R(8 * s)), at(R(s), y0 + R(8 * s)),
        at(0, y0 + R(7 * s)), at(0, y0 + R(4 * s)) });
}

void TKWCustomColorBar::PaintMarkersAndFrame(fmx::TCanvas& Canvas)
{
    // Value 255 puts the markers on the last inner row, and value 0 on the first.
    const int y = MulDiv(FValue, InnerHeight(), 255) + FTopBottom + 1;
    DrawMarker(Canvas, 0, y, false);
    DrawMarker(Canvas, GetClientWidth() - 1, y, true);
    sunkenFrame(Canvas, { FMarkerWidth + 1, FTopBottom, GetClientWidth() - FMarkerWidth,
        GetClientHeight() + 1 - FTopBottom });
}

void TKWCustomColorBar::Paint()
{
    fmx::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    if (!(FControlStyle & csParentBackground)) {
        TCanvasCHelper::Brush(*canvas).SetColor(GetColor());
        TCanvasCHelper::FillRect(*canvas, rtl::TRect { 0, 0, GetWidth(), GetHeight() });
    }
    // One horizontal line per inner row, from 0 to InnerHeight inclusive, between the marker
    // columns.
    for (int i = 0; i <= InnerHeight(); ++i) {
        const int y = FTopBottom + i + 1;
        TCanvasCHelper::Pen(*canvas).SetColor(BarColorAt(i));
        TCanvasCHelper::MoveTo(*canvas, FMarkerWidth + 2, y);
        TCanvasCHelper::LineTo(*canvas, GetWidth() - 1 - FMarkerWidth, y);
    }
    PaintMarkersAndFrame(*canvas);
}

void TKWCustomColorBar::valueFromY(int Y)
{
    // The reverse of the marker mapping, clamped to 0..255, so clicking above the strip gives 0.
    SetValue(uint8_t(std::clamp(MulDiv(Y - FTopBottom - 1, 255, InnerHeight()), 0, 255)));
}

void TKWCustomColorBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    valueFromY(Y);
}

void TKWCustomColorBar::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // Dragging updates the value only while the bar holds the mouse capture.
    if ((Shift & fmx::ssLeft) && GetMouseCapture())
        valueFromY(Y);
}

// ---- TKWTransparencyBar -------------------------------------------------------------------------

void TKWTransparencyBar::SetColor(TColor Value)
{
    // Setting the colour fires OnChange; the dialog uses this to update its old/new field.
    if (Value == FColor)
        return;
    FColor = Value;
    Invalidate();
    if (OnChange)
        OnChange(this);
}

void TKWTransparencyBar::Paint()
{
    fmx::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    if (!(FControlStyle & csParentBackground)) {
        TCanvasCHelper::Brush(*canvas).SetColor(TCustomControl::GetColor());
        TCanvasCHelper::FillRect(*canvas, rtl::TRect { 0, 0, GetWidth(), GetHeight() });
    }
    const rtl::TRect frame { GetMarkerWidth() + 1, GetTopBottom(), GetClientWidth() - GetMarkerWidth(),
        GetClientHeight() + 1 - GetTopBottom() };
    const int w = frame.Width(), ih = InnerHeight();
    if (w > 0 && ih > 0) {
        TOwned<TBitmap> bitmap(rtl::New<TBitmap>(w, ih));
        {
            fmx::TCanvas& bc = bitmap->Canvas();
            TCanvasSceneScope scene(bc);
            DrawCheckerboard(bc, { 0, 0, w, ih }, 5);
        }
        const int channels[3] = { FColor & 0xFF, (FColor >> 8) & 0xFF, (FColor >> 16) & 0xFF };
        for (int i = 0; i < ih; ++i) {
            // Transparency grows down the bar: row 0 shows the colour solid, and at the last row,
            // where a nears 255, the checkerboard shows through.
            const int a = MulDiv(i, 255, ih);
            uint8_t* row = bitmap->GetScanline(i);
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k) {
                    uint8_t& p = row[4 * x + k];
                    p = uint8_t((channels[k] * (255 - a) + a * p) >> 8);
                }
        }
        bitmap->ScanLineDone();
        // Placed one pixel below the frame's top, inside its border.
        TCanvasCHelper::Draw(*canvas, float(frame.Left), float(frame.Top + 1), *bitmap);
    }
    PaintMarkersAndFrame(*canvas);
}

// ---- The hue disc ------------------------------------------------------------------------------

void CreateHueSaturationCircle(TBitmap& Bitmap, int D, int Value)
{
    // Anything but a 24-bit bitmap raises EInvalidGraphic.
    if (Bitmap.GetPixelFormat() != TPixelFormat::pf24bit)
        throw EInvalidGraphic(u"CreateHueSaturationCircle requires 24bit Bitmap");
    const int r = D / 2;
    const float v = Value / 255.0f;
    const int rows = std::min(D, Bitmap.GetHeight()), cols = std::min(D, Bitmap.GetWidth());
    for (int y = 0; y < rows; ++y) {
        uint8_t* row = Bitmap.GetScanline(y);
        for (int x = 0; x < cols; ++x) {
            const int dx = x - r, dy = y - r;
            // Pixels outside the disc keep what the bitmap already held; Paint clears new bitmaps
            // to the button face.
            if (dx * dx + dy * dy > r * r)
                continue;
            // A disc of radius 0 (one pixel) is its grey centre.
            const float s = r > 0 ? float(rtl::Round(std::sqrt(double(dx * dx + dy * dy)) * 255 / r)) / 255 : 0.0f;
            // Hue is the angle from atan2(dx, dy), shifted by 90 and wrapped to 1..360: straight
            // below the centre gives 270, right of it gives 360 and left of it gives 180.
            int h = int(rtl::Round((std::atan2(double(dx), double(dy)) / std::numbers::pi + 1) * 180)) + 90;
            if (h >= 361)
                h -= 360;
            const TColor c = HSVComponentsToColor(h / 360.0f, s, v);
            uint8_t* p = row + 4 * x;
            p[0] = uint8_t(c);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c >> 16);
        }
    }
    Bitmap.ScanLineDone();
}

void THueSaturationCircle::Publish(rtl::TClassBuilder& builder)
{
    using T = THueSaturationCircle;
    builder.Factory(rtl::ComponentFactory<T>);
    // The colour is published with dropColor as its setter and is not stored with the form.
    builder.Integer(u"Color", &T::GetColor, &T::dropColor, &TypeInfoColor()).Stored(false);
    builder.Float(u"ValueLevel", &T::GetValueLevel, &T::SetValueLevel);
    builder.Event(u"OnChange", &T::OnChange, &T::OnChange);
}

THueSaturationCircle::THueSaturationCircle(rtl::TComponent* AOwner)
    : TCustomControl(AOwner), FBitmap(rtl::New<TBitmap>())
{
    FControlStyle = (FControlStyle | csOpaque) & ~csDoubleClicks;
    SetBounds(GetLeft(), GetTop(), 50, 50);
}

THueSaturationCircle::~THueSaturationCircle()
{
    rtl::Free(FBitmap);
}

void THueSaturationCircle::SetValueLevel(float Value)
{
    FValueLevel = Value;
    Invalidate();
}

void THueSaturationCircle::Paint()
{
    fmx::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    const int w = GetWidth();
    if (w <= 0)
        return;
    // The bitmap is w by w and is remade only when the width changes; the disc itself is redrawn
    // on every paint at the current value level.
    if (FBitmap->GetWidth() != w) {
        rtl::Free(FBitmap);
        FBitmap = rtl::New<TBitmap>(w, w);
        FBitmap->Clear(ColorToRGB(clBtnFace));
    }
    CreateHueSaturationCircle(*FBitmap, w, int(rtl::Round(FValueLevel * 255)));
    TCanvasCHelper::Draw(*canvas, 0, 0, *FBitmap);
}

void THueSaturationCircle::Dispatch(TMessage& Message)
{
    // CM_CHANGED raises OnChange and is not passed to the inherited handler.
    if (Message.Msg == CM_CHANGED) {
        Change();
        return;
    }
    TCustomControl::Dispatch(Message);
}

void THueSaturationCircle::Change()
{
    if (OnChange)
        OnChange(this);
}

bool THueSaturationCircle::pick(int X, int Y)
{
    // Points outside the bitmap count as handled but change nothing; only points inside the bounds
    // but outside the disc return false.
    if (X < 0 || Y < 0 || X >= FBitmap->GetWidth() || Y >= FBitmap->GetHeight())
        return true;
    const int r = GetWidth() / 2;
    if ((X - r) * (X - r) + (Y - r) * (Y - r) > r * r)
        return false;
    FColor = FBitmap->GetPixels(X, Y);
    Changed();
    return true;
}

void THueSaturationCircle::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A left click outside the disc clears csClicked and skips the inherited mouse-down handling.
    if (Button == TMouseButton::mbLeft && !pick(X, Y)) {
        FControlState &= ~csClicked;
        return;
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void THueSaturationCircle::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // While the mouse is captured, dragging keeps picking; points outside the disc leave the
    // colour unchanged.
    if (GetMouseCapture())
        pick(X, Y);
}

}
