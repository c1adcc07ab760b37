// The colour picker controls: the square, the component bar, the hue disc and swatches,
// probed pixel by pixel on small bitmaps.
#include "KWComponents/KWColorDialog.h"
#include "KWComponents/KWUnits.h"
#include "platform/fmx/Bitmap.h"
#include "platform/rtl/SysUtils.h"
#include "tests/KWComponents/KWUnitsTest.h"
#include "vlmac/MacOS/Graphics.Canvas.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <cstdlib>

using namespace kwcomponents;
using dutil::HSVComponentsToColor;
using vlmac::TBitmap;

namespace {

class ColorPicker : public testsupport::KWUnitsTest {
protected:
    template <class T>
    static T* Add(fmx::TFmxObject& parent, int x, int y)
    {
        T* control = rtl::New<T>(nullptr);
        control->SetParent(&parent);
        control->SetBounds(x, y, control->GetWidth(), control->GetHeight());
        return control;
    }
    // Each channel within `tolerance` of the expected one (for smoothed lines).
    static bool Near(TColor actual, TColor expected, int tolerance)
    {
        for (int shift : { 0, 8, 16 })
            if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    }
};

// The square with its mouse steps reachable.
class TTestPickerRect : public TKWColorPickerRect {
public:
    using TKWColorPickerRect::TKWColorPickerRect;
    using TKWColorPickerRect::MouseDown;
};

struct TChangeCount : rtl::TObject {
    int Count = 0;
    void Changed(rtl::TObject*) { ++Count; }
};

}

TEST_F(ColorPicker, TheSquarePlacesColoursPerMode)
{
    auto square = testsupport::Make<TTestPickerRect>(nullptr);
    ASSERT_EQ(square->GetWidth(), 257);
    TChangeCount changes;
    square->OnChange = rtl::TNotifyEvent(&changes, &TChangeCount::Changed);
    const dutil::THSV hsv(0.25f, 0.5f, 0.75f);
    const TColor rgb = 0x336699;   // R 0x99, G 0x66, B 0x33
    const struct {
        char16_t Mode;
        bool FromHSV;
        rtl::TPoint Marker;
        float Hue, Saturation, Brightness;
    } cases[] = {
        // 127.5 rounds to the even 128; 63.75 to 64.
        { u'H', true, { 128, 64 }, 0, 128 / 255.0f, 1 - 64 / 255.0f },
        { u'S', true, { 64, 64 }, 64 / 255.0f, 0, 1 - 64 / 255.0f },
        { u'V', true, { 64, 128 }, 64 / 255.0f, 1 - 128 / 255.0f, 0 },
        { u'R', false, { 0x33, 255 - 0x66 }, 0, 0, 0 },
        { u'G', false, { 0x33, 255 - 0x99 }, 0, 0, 0 },
        { u'B', false, { 0x99, 255 - 0x66 }, 0, 0, 0 },
        { u'X', true, { 0, 0 }, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(char(c.Mode));
        const int before = changes.Count;
        if (c.FromHSV)
            square->SetColorHSV(hsv, c.Mode);
        else
            square->SetColorRGB(rgb, c.Mode);
        EXPECT_EQ(square->GetMode(), c.Mode);
        EXPECT_EQ(square->GetMarker(), c.Marker);
        EXPECT_EQ(changes.Count, before + 1);
        EXPECT_FLOAT_EQ(square->GetHue(), c.Hue);
        EXPECT_FLOAT_EQ(square->GetSaturation(), c.Saturation);
        EXPECT_FLOAT_EQ(square->GetBrightness(), c.Brightness);
        EXPECT_EQ(square->GetColor(), square->ColorAt(c.Marker.X, c.Marker.Y));
        if (!c.FromHSV) {
            // The RGB modes give the colour back from the marker and the base value 0.
            const dutil::TRGB expected(c.Mode == u'R' ? 0xFF : 0x99, c.Mode == u'G' ? 0xFF : 0x66,
                c.Mode == u'B' ? 0xFF : 0x33);
            EXPECT_EQ(dutil::TRGB(square->GetRed(), square->GetGreen(), square->GetBlue()), expected);
        }
    }
    EXPECT_EQ(square->ColorAt(10, 10), vlmac::clNone);

    // Mode H at base 0: white top left, red top right, black at the bottom.
    square->SetMode(u'H');
    EXPECT_EQ(square->ColorAt(0, 0), 0xFFFFFF);
    EXPECT_EQ(square->ColorAt(255, 0), 0x0000FF);
    EXPECT_EQ(square->ColorAt(100, 255), 0x000000);
    // A new base value recomputes the colour at the marker and fires.
    square->SetXY(255, 0);
    const int before = changes.Count;
    square->SetBaseValue(85);   // hue 1 - 1/3: blue
    EXPECT_EQ(square->GetColor(), 0xFF0000);
    EXPECT_EQ(changes.Count, before + 1);
    // A press puts the marker one pixel further, within the inner size.
    square->MouseDown(vlmac::TMouseButton::mbLeft, 0, 10, 20);
    EXPECT_EQ(square->GetMarker(), (rtl::TPoint { 11, 21 }));
    square->MouseDown(vlmac::TMouseButton::mbRight, 0, 400, -9);
    EXPECT_EQ(square->GetMarker(), (rtl::TPoint { 255, 0 }));
}

TEST_F(ColorPicker, TheSquarePaintsItsGradientAndMarker)
{
    auto form = ShowTestForm(100, 100, 280, 280);
    auto* square = Add<TKWColorPickerRect>(*form, 10, 10);
    // Half saturation and value: the marker at (128, 128) (127.5 rounds to the even 128).
    square->SetColorHSV(dutil::THSV(0, 0.5f, 0.5f), u'H');
    ASSERT_EQ(square->GetMarker(), (rtl::TPoint { 128, 128 }));
    auto shot = form->MakeScreenshot();
    ASSERT_TRUE(shot);
    shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/color-square.png"));
    // The gradient's 255 x 255 pixels start one pixel in, inside the sunken frame: white at
    // the top left, red at the top right, and its last row one step above black.
    const int x0 = 10 + 1, y0 = 10 + 1;
    EXPECT_EQ(ColorAt(*shot, x0, y0), 0xFFFFFF);
    EXPECT_EQ(ColorAt(*shot, x0 + 254, y0), HSVComponentsToColor(1, 254 / 255.0f, 1));
    EXPECT_EQ(ColorAt(*shot, x0 + 100, y0 + 254), 0x010101);
    EXPECT_EQ(ColorAt(*shot, x0 + 254, y0 + 120), HSVComponentsToColor(1, 254 / 255.0f, 1 - 120 / 255.0f));
    // A dark red has an L* below 61: the marker's ring, from (121, 121) to (132, 132), is
    // white on its left and right, and the gradient shows through its middle.
    auto ringAt = [&](int from, int to) {
        for (int x = from; x <= to; ++x)
            if (Near(ColorAt(*shot, x0 + x, y0 + 126), 0xFFFFFF, 64))
                return true;
        return false;
    };
    EXPECT_TRUE(ringAt(120, 123));
    EXPECT_TRUE(ringAt(129, 132));
    EXPECT_EQ(ColorAt(*shot, x0 + 126, y0 + 126), square->ColorAt(126, 126));
}

TEST_F(ColorPicker, TinySquaresAndDiscsDivideByNothing)
{
    auto form = ShowTestForm(100, 100, 60, 60);
    auto* square = Add<TKWColorPickerRect>(*form, 5, 5);
    square->SetBounds(5, 5, 2, 2);
    for (char16_t mode : { u'H', u'S', u'V' }) {
        square->SetColorHSV(dutil::THSV(0.5f, 0.5f, 0.5f), mode);
        EXPECT_EQ(square->GetHue(), 0);
        EXPECT_EQ(square->GetSaturation(), 0);
        EXPECT_EQ(square->GetBrightness(), 0);
    }
    for (char16_t mode : { u'R', u'G', u'B' }) {
        square->SetColorRGB(0x808080, mode);
        square->GetRed();
        square->GetGreen();
        square->GetBlue();
    }
    auto* disc = Add<THueSaturationCircle>(*form, 20, 20);
    disc->SetBounds(20, 20, 1, 1);
    // The disc paints at one pixel (its bitmap follows the width) ...
    auto shot = form->MakeScreenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(disc->Bitmap().GetWidth(), 1);
    // ... and a disc one pixel wide is its white centre.
    TBitmap one(1, 1);
    one.Clear(0x123456);
    CreateHueSaturationCircle(one, 1, 255);
    EXPECT_EQ(one.GetPixels(0, 0) & 0xFFFFFF, 0xFFFFFF);
    one.ScanLineDone();
}

TEST_F(ColorPicker, TheHueDiscRunsRoundItsCentre)
{
    TBitmap bitmap(101, 101);
    bitmap.Clear(0x123456);
    CreateHueSaturationCircle(bitmap, 101, 255);
    const struct {
        const char* Where;
        int X, Y;
        TColor Expected;
    } cases[] = {
        { "centre", 50, 50, 0xFFFFFF },
        { "right: red", 100, 50, 0x0000FF },
        { "up: yellow-green", 50, 0, 0x00FF80 },
        { "left: cyan", 0, 50, 0xFFFF00 },
        { "down: violet", 50, 100, 0xFF0080 },
        { "corner: outside", 0, 0, 0x123456 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(bitmap.GetPixels(c.X, c.Y) & 0xFFFFFF, c.Expected) << c.Where;
    // Half the brightness: the centre is a mid grey.
    CreateHueSaturationCircle(bitmap, 101, 128);
    EXPECT_EQ(bitmap.GetPixels(50, 50) & 0xFFFFFF, 0x808080);
}

TEST_F(ColorPicker, TheBarShowsItsComponent)
{
    auto bar = testsupport::Make<TKWColorBar>(nullptr);
    EXPECT_EQ(bar->GetWidth(), 38);
    EXPECT_EQ(bar->GetHeight(), 266);
    EXPECT_EQ(bar->InnerHeight(), 255);
    // Mode H: red at the top and the bottom, the hues downwards.
    EXPECT_EQ(bar->BarColorAt(0), 0x0000FF);
    EXPECT_EQ(bar->BarColorAt(85), 0xFF0000);
    EXPECT_EQ(bar->BarColorAt(170), 0x00FF00);
    EXPECT_EQ(bar->BarColorAt(255), 0x0000FF);
    // Mode S of black keeps a brightness of 0.34.
    bar->SetMode(u'S');
    bar->SetHue(0);
    bar->SetBrightness(0);
    EXPECT_EQ(bar->BarColorAt(0), HSVComponentsToColor(0, 1, 0.34f));
    EXPECT_EQ(bar->BarColorAt(255), HSVComponentsToColor(0, 0, 0.34f));
    bar->SetMode(u'G');
    bar->SetRed(0x10);
    bar->SetBlue(0x20);
    EXPECT_EQ(bar->BarColorAt(0), 0x20FF10);
    EXPECT_EQ(bar->BarColorAt(255), 0x200010);
    bar->SetMode(u'?');
    EXPECT_EQ(bar->BarColorAt(3), vlmac::clNone);

    auto form = ShowTestForm(100, 100, 80, 290);
    auto* shown = Add<TKWColorBar>(*form, 10, 10);
    TChangeCount changes;
    shown->OnChange = rtl::TNotifyEvent(&changes, &TChangeCount::Changed);
    shown->SetValue(0);
    EXPECT_EQ(changes.Count, 0);
    auto top = form->MakeScreenshot();
    ASSERT_TRUE(top);
    // Value 0: both markers point at the first gradient row (y = T + 1).
    EXPECT_EQ(ColorAt(*top, 10 + 0, 10 + 5), 0x747474);
    EXPECT_EQ(ColorAt(*top, 10 + 37, 10 + 5), 0x747474);
    EXPECT_EQ(ColorAt(*top, 10 + 19, 10 + 5), 0x0000FF);
    shown->SetValue(255);
    EXPECT_EQ(changes.Count, 1);
    auto bottom = form->MakeScreenshot();
    ASSERT_TRUE(bottom);
    bottom->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/color-bar.png"));
    EXPECT_EQ(ColorAt(*bottom, 10 + 0, 10 + 260), 0x747474);
    EXPECT_NE(ColorAt(*bottom, 10 + 0, 10 + 5), 0x747474);
}

TEST_F(ColorPicker, SwatchesForNoneDefaultAlphaAndDisabled)
{
    auto control = testsupport::Make<TKWColorPickerRect>(nullptr);
    TBitmap bitmap(40, 40);
    bitmap.Clear(0xFFFFFF);
    fmx::TCanvas& canvas = bitmap.Canvas();
    canvas.BeginScene();
    DrawColorSwatch(*control, canvas, { 0, 0, 20, 20 }, vlmac::clNone, 255, false);
    DrawColorSwatch(*control, canvas, { 20, 0, 40, 20 }, vlmac::clDefault, 255, false);
    DrawColorSwatch(*control, canvas, { 0, 20, 20, 40 }, 0x0000FF, 255, true);
    DrawColorSwatch(*control, canvas, { 20, 20, 40, 40 }, 0xFF0000, 128, false);
    canvas.EndScene();
    bitmap.SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/color-swatches.png"));
    const TColor face = vlmac::ColorToRGB(vlmac::clBtnFace);
    auto px = [&](int x, int y) { return bitmap.GetPixels(x, y) & 0xFFFFFF; };
    // The crosses' lines are smoothed: their colour is near the pen's.
    auto near = [](TColor actual, TColor expected, int tolerance) { return Near(actual, expected, tolerance); };
    // clNone: a red cross on button face; clDefault: a green one.
    EXPECT_PRED3(near, px(5, 5), 0x0000FF, 40);
    EXPECT_PRED3(near, px(5, 14), 0x0000FF, 40);
    EXPECT_EQ(px(10, 3), face);
    EXPECT_PRED3(near, px(25, 5), 0x008000, 40);
    EXPECT_EQ(px(30, 3), face);
    // Disabled red: LumaGray 0xA0 at alpha 127 over a one-pixel checkerboard of white and
    // 0xCC: (255 * 128 + 160 * 127) >> 8 = 206 and (204 * 128 + 160 * 127) >> 8 = 181.
    const TColor light = 206 * 0x010101, dark = 181 * 0x010101;
    EXPECT_EQ(px(0, 20), dark);
    EXPECT_EQ(px(1, 20), light);
    EXPECT_EQ(px(1, 21), dark);
    // Blue at alpha 128 over cells of 5: the white cell and the grey one.
    EXPECT_EQ(px(20 + 5, 20), TColor(((255 * 127) >> 8) * 0x000101 + (((255 * 127 + 255 * 128) >> 8) << 16)));
    EXPECT_EQ(px(20, 20), TColor(((204 * 127) >> 8) * 0x000101 + (((204 * 127 + 255 * 128) >> 8) << 16)));
}

TEST_F(ColorPicker, SwatchesResetDragAndTakeTheOldColourBack)
{
    auto form = ShowTestForm(100, 100, 200, 120);
    auto* field = Add<TColorField>(*form, 10, 10);
    EXPECT_EQ(field->GetWidth(), 49);
    EXPECT_EQ(field->GetHeight(), 33);
    field->SetDefaultColor(0x00FF00);
    field->SetColor(0x123456);
    field->SetAlpha(90);
    TChangeCount clicks, dropped, changes;
    field->SetOnClick(rtl::TNotifyEvent(&clicks, &TChangeCount::Changed));
    field->OnColorDropped = rtl::TNotifyEvent(&dropped, &TChangeCount::Changed);
    field->OnChange = rtl::TNotifyEvent(&changes, &TChangeCount::Changed);
    auto press = [&](fmx::TCommonCustomForm& f, double x, double y, uint32_t modifiers) {
        native::DispatchInput(Mouse(f, native::TInputKind::MouseDown, x, y, 1, modifiers));
    };
    auto release = [&](fmx::TCommonCustomForm& f, double x, double y) {
        native::DispatchInput(Mouse(f, native::TInputKind::MouseUp, x, y, 1, 0));
    };
    // Shift+click: the default colour, opaque, announced as a drop and not as a click.
    press(*form, 20, 20, native::modShift);
    release(*form, 20, 20);
    EXPECT_EQ(field->GetColor(), 0x00FF00);
    EXPECT_EQ(field->GetAlpha(), 255);
    EXPECT_EQ(dropped.Count, 1);
    EXPECT_EQ(clicks.Count, 0);
    EXPECT_EQ(changes.Count, 2);
    // A plain click is a click.
    press(*form, 20, 20, 0);
    release(*form, 20, 20);
    EXPECT_EQ(clicks.Count, 1);
    // A drag starts beyond 3 pixels.
    press(*form, 20, 20, 0);
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseMove, 23, 17, 0, native::modButton1));
    EXPECT_FALSE(field->Dragging());
    // The fourth pixel starts the drag, whose loop runs until the release: the release
    // comes from inside that loop, which first looks whether the field drags.
    struct TReleaseInLoop {
        fmx::TCommonCustomForm* Form;
        TColorField* Field;
        bool Ran = false;
        bool DraggingInLoop = false;
        static gboolean Run(gpointer data)
        {
            auto* self = static_cast<TReleaseInLoop*>(data);
            self->Ran = true;
            self->DraggingInLoop = self->Field->Dragging();
            native::DispatchInput(Mouse(*self->Form, native::TInputKind::MouseUp, 24, 20, 1, 0));
            return G_SOURCE_REMOVE;
        }
    } inLoop { form.get(), field };
    const guint source = g_timeout_add(1, &TReleaseInLoop::Run, &inLoop);
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseMove, 24, 20, 0, native::modButton1));
    if (!inLoop.Ran)
        g_source_remove(source);
    EXPECT_TRUE(inLoop.DraggingInLoop);
    EXPECT_FALSE(field->Dragging());

    // The old/new swatch: the lower half takes the old colour back; the upper does not.
    auto* oldNew = Add<TKWColorFieldOldNew>(*form, 100, 10);
    EXPECT_EQ(oldNew->GetHeight(), 66);
    oldNew->SetColor(0x0000FF);
    oldNew->SetOldColor(0xFF0000);
    oldNew->SetOldAlpha(200);
    TChangeCount oldDropped;
    oldNew->OnColorDropped = rtl::TNotifyEvent(&oldDropped, &TChangeCount::Changed);
    press(*form, 100 + 20, 10 + 10, 0);
    release(*form, 100 + 20, 10 + 10);
    EXPECT_EQ(oldNew->GetColor(), 0x0000FF);
    EXPECT_EQ(oldDropped.Count, 0);
    press(*form, 100 + 20, 10 + 33, 0);
    release(*form, 100 + 20, 10 + 33);
    EXPECT_EQ(oldNew->GetColor(), 0xFF0000);
    EXPECT_EQ(oldNew->GetAlpha(), 200);
    EXPECT_EQ(oldDropped.Count, 1);

    field->SetEnabled(false);
    auto shot = form->MakeScreenshot();
    ASSERT_TRUE(shot);
    shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/color-fields.png"));
}

TEST_F(ColorPicker, TheRingStepsTheHueBackRoundItsBorder)
{
    auto form = ShowTestForm(100, 100, 260, 190);
    auto* ring = Add<TColorRect>(*form, 10, 10);
    EXPECT_EQ(ring->GetWidth(), 228);
    EXPECT_EQ(ring->GetHeight(), 164);
    // Swatches of 51 x 35 on a 4 x 4 grid with 8-pixel gaps, clockwise.
    const std::pair<int, int> cells[] = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 3, 1 }, { 3, 2 }, { 3, 3 },
        { 2, 3 }, { 1, 3 }, { 0, 3 }, { 0, 2 }, { 0, 1 } };
    for (int k = 1; k <= 12; ++k) {
        TColorField* f = ring->Field(k);
        EXPECT_EQ(f->GetBoundsRect(),
            (rtl::TRect { cells[k - 1].first * 59, cells[k - 1].second * 43, cells[k - 1].first * 59 + 51,
                cells[k - 1].second * 43 + 35 }))
            << k;
    }
    TChangeCount changes;
    ring->OnChange = rtl::TNotifyEvent(&changes, &TChangeCount::Changed);
    ring->SetColor(0x0000FF);   // red
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(ring->Field(1)->GetColor(), 0x0000FF);
    EXPECT_EQ(ring->Field(2)->GetColor(), HSVComponentsToColor(11 / 12.0f, 1, 1));   // 330 degrees
    EXPECT_EQ(ring->Field(5)->GetColor(), 0xFF0000);   // 240 degrees: blue
    EXPECT_EQ(ring->Field(9)->GetColor(), 0x00FF00);   // 120 degrees
    // A click on a swatch takes its colour.
    const fmx::TPointF p = ring->Field(9)->LocalToAbsolute({ 10, 10 });
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, p.X, p.Y));
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, p.X, p.Y));
    EXPECT_EQ(ring->GetColor(), 0x00FF00);
    EXPECT_EQ(ring->Field(1)->GetColor(), 0x00FF00);
    auto shot = form->MakeScreenshot();
    ASSERT_TRUE(shot);
    shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/color-ring.png"));
}
