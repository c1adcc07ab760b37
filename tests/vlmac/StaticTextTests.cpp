// The static text: fitting its caption, the accelerator that focuses another control,
// transparency, and painting (enabled and disabled).
#include "platform/fmx/Bitmap.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/Units.h"
#include "vlmac/Windows.h"
#include "tests/vlmac/ControlsUnitTest.h"

#include <gtest/gtest.h>

using namespace vlmac;
using testsupport::TOwned;

namespace {

// Fixture for the static text tests.
class StaticText : public testsupport::ControlsUnitTest { };

// The caption's extent in the control's font, measured on the screen's device context.
SIZE extentOf(TStaticText& text)
{
    // Uses the screen's device context (window 0) to measure with the control's own font.
    const HDC dc = GetDC(0);
    const HGDIOBJ old = SelectObject(dc, text.GetFont()->GetHandle());
    const rtl::String caption = text.GetText();
    SIZE size {};
    GetTextExtentPoint32(dc, caption.c_str(), int(caption.size()), &size);
    // Selects the previous object back in before the context is released, so the context goes back
    // as it was handed out.
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return size;
}

}

TEST_F(StaticText, FitsItsCaptionPlusFourBorders)
{
    // The expected +4 rests on one-pixel borders; with other border metrics the test stops here.
    ASSERT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    ASSERT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
    TOwned<TStaticText> text(rtl::New<TStaticText>(nullptr));
    EXPECT_TRUE(text->GetStaticAutoSize());
    EXPECT_TRUE(text->GetTransparent());
    // The second caption has an ampersand and non-ASCII letters. extentOf measures the text as it
    // is stored, ampersand included, so the expected width counts it.
    const rtl::String captions[] = { u"Liedtitel", u"&Gr\u00f6\u00dfe der Schrift", u"W" };
    for (const rtl::String& caption : captions) {
        text->SetText(caption);
        const SIZE extent = extentOf(*text);
        ASSERT_GT(extent.cx, 0);
        EXPECT_EQ(text->GetWidth(), extent.cx + 4) << rtl::ToUtf8(caption);
        EXPECT_EQ(text->GetHeight(), extent.cy + 4) << rtl::ToUtf8(caption);
    }
    // A larger font fits again; without AutoSize nothing moves.
    const int height = text->GetHeight();
    // Changing only the font size makes an auto-sized control fit again.
    text->GetFont()->SetSize(20);
    EXPECT_GT(text->GetHeight(), height);
    text->SetStaticAutoSize(false);
    const int width = text->GetWidth();
    text->SetText(u"A much longer caption than before");
    EXPECT_EQ(text->GetWidth(), width);
    // With AutoSize off, the longer caption is now wider than the control, so it no longer fits.
    EXPECT_LT(text->GetWidth(), extentOf(*text).cx);
}

TEST_F(StaticText, AcceleratorFocusesFocusControl)
{
    auto form = ShowTestForm(100, 100, 300, 120);
    auto* edit = rtl::New<TEdit>(nullptr);
    edit->SetParent(form.get());
    edit->SetBounds(100, 10, 120, 22);
    auto* other = rtl::New<TEdit>(nullptr);
    other->SetParent(form.get());
    other->SetBounds(100, 50, 120, 22);
    auto* text = rtl::New<TStaticText>(nullptr);
    text->SetParent(form.get());
    text->SetText(u"&Titel");
    text->SetFocusControl(edit);

    struct Case {
        const char* name;
        bool enabled;
        bool showAccelChar;
        WORD key;
        LRESULT result;
        bool focused;
    };
    const Case cases[] = {
        { "its accelerator", true, true, 'T', 1, true },
        { "another letter", true, true, 'X', 0, false },
        { "disabled", false, true, 'T', 0, false },
        { "without accelerators shown", true, false, 'T', 0, false },
    };
    for (const Case& c : cases) {
        // Focus is moved away before every case, so a focused edit can only come from the
        // accelerator.
        other->SetFocus();
        ASSERT_TRUE(other->IsFocused());
        text->SetEnabled(c.enabled);
        text->SetShowAccelChar(c.showAccelChar);
        // A result of 1 means the character was handled. When accelerators are not shown, the '&'
        // no longer marks a key.
        EXPECT_EQ(text->Perform(CM_DIALOGCHAR, c.key, 0), c.result) << c.name;
        EXPECT_EQ(edit->IsFocused(), c.focused) << c.name;
    }
    // A freed FocusControl is forgotten.
    rtl::Free(edit);
    EXPECT_EQ(text->GetFocusControl(), nullptr);
    text->SetEnabled(true);
    text->SetShowAccelChar(true);
    EXPECT_EQ(text->Perform(CM_DIALOGCHAR, 'T', 0), 0);
    // Both controls were made with no owner, so the test frees them itself.
    rtl::Free(text);
    rtl::Free(other);
}

// The Transparent property maps onto the csOpaque bit of the control style: clear when
// transparent, set when opaque.
TEST_F(StaticText, TransparencyIsTheOpaqueStyle)
{
    TOwned<TStaticText> text(rtl::New<TStaticText>(nullptr));
    EXPECT_FALSE(text->GetControlStyle() & csOpaque);
    text->SetTransparent(false);
    EXPECT_TRUE(text->GetControlStyle() & csOpaque);
    EXPECT_FALSE(text->GetTransparent());
    text->SetTransparent(true);
    EXPECT_FALSE(text->GetControlStyle() & csOpaque);
}

TEST_F(StaticText, PaintsEnabledAndDisabledText)
{
    auto form = ShowTestForm(100, 100, 220, 80);
    auto* text = rtl::New<TStaticText>(nullptr);
    text->SetParent(form.get());
    text->SetLeft(10);
    text->SetTop(10);
    text->SetText(u"Lyrimax");
    text->SetTransparent(false);
    // A light grey face colour, so the filled background can be told from the text and from the
    // form.
    text->SetColor(0x00E0E0E0);
    auto enabled = form->MakeScreenshot();
    ASSERT_TRUE(enabled);
    enabled->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/statictext.png"));
    text->SetEnabled(false);
    auto disabled = form->MakeScreenshot();
    ASSERT_TRUE(disabled);
    disabled->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/statictext_disabled.png"));

    // Both screenshots are sampled over the control's rectangle. The enabled one gives the face
    // and dark counts; the disabled one gives the white and grey counts.
    int dark = 0, grey = 0, white = 0, face = 0;
    for (int x = 10; x < 10 + text->GetWidth(); ++x)
        for (int y = 10; y < 10 + text->GetHeight(); ++y) {
            const fmx::TAlphaColor e = enabled->GetPixel(x, y) & 0xFFFFFF;
            const fmx::TAlphaColor d = disabled->GetPixel(x, y) & 0xFFFFFF;
            if (e == 0xE0E0E0)
                ++face;
            // The low byte of an RGB pixel is blue; below 0x40 counts as dark ink.
            if ((e & 0xFF) < 0x40)
                ++dark;
            if (d == 0xFFFFFF)
                ++white;
            // A blue byte between 0x80 and 0xB0 is counted as grey.
            if ((d & 0xFF) > 0x80 && (d & 0xFF) < 0xB0)
                ++grey;
        }
    EXPECT_GT(face, 50) << "the colour fills the control when it is not transparent";
    EXPECT_GT(dark, 20) << "black text";
    EXPECT_GT(white, 5) << "the white shadow of disabled text";
    EXPECT_GT(grey, 10) << "disabled text in the button-shadow colour";
    rtl::Free(text);
}
