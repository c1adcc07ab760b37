// The library's colour dialog: its form built in code, the colour flow between square,
// bars and edits, favourites in the ini object, and ChooseColor through it.
#include "KWComponents/KWColorDialog.h"
#include "KWComponents/KWUnits.h"
#include "platform/fmx/Bitmap.h"
#include "platform/rtl/SysUtils.h"
#include "tests/TempFolder.h"
#include "tests/KWComponents/KWUnitsTest.h"
#include "vlmac/AppEvnts.h"
#include "vlmac/CommDlg.h"
#include "vlmac/Dialogs.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <functional>

using namespace kwcomponents;

namespace {

class ColorDialog : public testsupport::KWUnitsTest {
protected:
    // A built form showing the colour, not shown on screen.
    static testsupport::TOwned<TKWColorDialogForm> Built(TColor color, bool enableAlpha = false)
    {
        auto form = testsupport::Make<TKWColorDialogForm>(nullptr);
        form->SetEnableAlpha(enableAlpha);
        form->SetColor(color);
        form->SetAlpha(255);
        form->edHex()->SetText(dutil::ColorToHex(color));
        form->edHexChange(nullptr);
        return form;
    }

    // Types the text into the edit: its change handler runs as typing runs it.
    static void Type(vlmac::TEdit* edit, const rtl::String& text, void (TKWColorDialogForm::*handler)(rtl::TObject*),
        TKWColorDialogForm& form)
    {
        edit->SetText(text);
        (form.*handler)(edit);
    }

    // Runs `step` on the colour dialog's form once it shows, from inside its modal loop.
    struct TDriver {
        std::function<int(TKWColorDialogForm&)> Step;
        bool Done = false;
        void Idle(rtl::TObject*, bool& done)
        {
            done = false;
            if (Done)
                return;
            fmx::TScreen& screen = fmx::Screen();
            for (int i = 0; i < screen.FormCount(); ++i) {
                // The form of this run's loop: shown modally (a form another test left
                // behind may still be visible).
                auto* form = dynamic_cast<TKWColorDialogForm*>(screen.Forms(i));
                if (!form || !form->GetVisible() || !(form->GetFormState() & fmx::fsModal))
                    continue;
                Done = true;
                int result = fmx::mrAbort;
                try {
                    result = Step(*form);
                } catch (const rtl::Exception& e) {
                    ADD_FAILURE() << rtl::ToUtf8(e.Message());
                }
                form->SetModalResult(result);
                return;
            }
        }
    };
    // Calls the driver in the application's idle time and from a timer: the loop may wait
    // for events with no idle time to come. A modal run that the step leaves open (or a
    // dialog that never shows for it) is ended after 20 s and fails the test there, instead of
    // waiting for the whole test's deadline.
    class TDriving {
    public:
        explicit TDriving(TDriver& driver)
            : FDriver(driver), FEvents(rtl::New<vlmac::TApplicationEvents>(nullptr)),
              FTimer(g_timeout_add(10, &TDriving::Tick, &driver))
        {
            FEvents->SetOnIdle(vlmac::TIdleEvent(&driver, &TDriver::Idle));
        }
        ~TDriving()
        {
            EXPECT_FALSE(FDeadline.Expired()) << "the colour dialog was not driven to its end";
            g_source_remove(FTimer);
            rtl::Free(FEvents);
        }
        TDriving(const TDriving&) = delete;
        TDriving& operator=(const TDriving&) = delete;

    private:
        static gboolean Tick(gpointer data)
        {
            bool done = false;
            static_cast<TDriver*>(data)->Idle(nullptr, done);
            return G_SOURCE_CONTINUE;
        }
        TDriver& FDriver;
        vlmac::TApplicationEvents* FEvents;
        guint FTimer;
        TModalDeadline FDeadline { 20000 };
    };
    static bool RunDialog(TKWColorDialog& dialog, std::function<int(TKWColorDialogForm&)> step)
    {
        TDriver driver { std::move(step) };
        bool result = false;
        {
            TDriving driving(driver);
            result = dialog.Execute();
        }
        EXPECT_TRUE(driver.Done);
        return result;
    }
};

}

TEST_F(ColorDialog, TheFormIsBuiltInCode)
{
    auto form = Built(0x0080FF);
    EXPECT_EQ(form->GetClientHeight(), 348);
    EXPECT_EQ(form->GetCaption(), u"Color Picker");
    EXPECT_EQ(form->ColorPickerRect()->GetBoundsRect(), (rtl::TRect { 10, 13, 267, 270 }));
    EXPECT_EQ(form->ColorBar()->GetLeft(), 275);
    EXPECT_FALSE(form->TransparencyBar()->GetVisible());
    EXPECT_EQ(form->ColorField()->GetLeft(), 275 + 38 + 8);
    EXPECT_EQ(form->GetMode(), u'H');
    const TColor builtIn[16] = { 0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF80, 0x00FF00, 0x80FF00, 0xFFFF00, 0xFF8000,
        0xFF0000, 0xFF0080, 0x7FFFFD, 0xFFFFFF, 0xBFBFBF, 0x808080, 0x404040, 0x000000 };
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(form->GetFavoriteColors(i), builtIn[i]) << i;
        EXPECT_EQ(form->Favorite(i)->GetDefaultColor(), builtIn[i]) << i;
        EXPECT_EQ(form->Favorite(i)->GetWidth(), 25);
        EXPECT_EQ(form->Favorite(i)->GetLeft(), 10 + (i % 8) * 33);
    }
    EXPECT_EQ(form->GetFavoriteColors(16), vlmac::clNone);
    EXPECT_EQ(form->Favorite(8)->GetTop(), form->Favorite(0)->GetTop() + 25);
    EXPECT_EQ(form->btnOK()->GetText(), u"OK");
    EXPECT_TRUE(form->btnOK()->GetDefault());
    EXPECT_TRUE(form->btnCancel()->GetCancel());
    EXPECT_EQ(form->btnFavorites()->GetText(), u"&Add to Custom Colors");
    EXPECT_EQ(form->btnFavorites()->GetLeft(), form->ColorBar()->GetLeft());
    EXPECT_EQ(form->GetClientWidth(), form->btnOK()->GetLeft() + 81 + 8);
    // The hexadecimal text set everything else.
    EXPECT_EQ(form->edR()->GetText(), u"255");
    EXPECT_EQ(form->edG()->GetText(), u"128");
    EXPECT_EQ(form->edB()->GetText(), u"0");
    // The square holds the nearest colour of its 255 steps.
    const dutil::TRGB square(form->ColorPickerRect()->GetColor());
    EXPECT_EQ(square.R, 255);
    EXPECT_NEAR(square.G, 128, 2);
    EXPECT_EQ(square.B, 0);

    // With the opacity bar the swatch sits 46 pixels further right.
    auto alpha = Built(0x0080FF, true);
    EXPECT_TRUE(alpha->TransparencyBar()->GetVisible());
    EXPECT_EQ(alpha->ColorField()->GetLeft(), form->ColorField()->GetLeft() + 46);

    form->Show();
    auto shot = form->MakeScreenshot();
    ASSERT_TRUE(shot);
    shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/color-dialog.png"));
}

TEST_F(ColorDialog, EditsAreLimitedAndFollowed)
{
    auto form = Built(0x0000FF);
    Type(form->edS(), u"50", &TKWColorDialogForm::edHSVChange, *form);
    Type(form->edV(), u"100", &TKWColorDialogForm::edHSVChange, *form);
    // A hue of 400 degrees is 40.
    Type(form->edH(), u"400", &TKWColorDialogForm::edHSVChange, *form);
    EXPECT_EQ(form->TransparencyBar()->GetColor(), dutil::HSVComponentsToColor(40 / 360.0f, 0.5f, 1));
    EXPECT_EQ(form->ColorPickerRect()->GetMarker(), (rtl::TPoint { 128, 0 }));
    EXPECT_EQ(form->ColorBar()->GetValue(), 255 - rtl::Round(255 * (40 / 360.0f)));
    // 150 percent is 100.
    Type(form->edS(), u"150", &TKWColorDialogForm::edHSVChange, *form);
    EXPECT_FLOAT_EQ(form->ColorBar()->GetSaturation(), 1);
    EXPECT_EQ(form->edHex()->GetText(), dutil::ColorToHex(form->ColorPickerRect()->GetColor()));
    // Leaving R with 300 shows 255.
    Type(form->edR(), u"300", &TKWColorDialogForm::edRGBChange, *form);
    form->edRGBExit(form->edR());
    EXPECT_EQ(form->edR()->GetText(), u"255");
    EXPECT_EQ(dutil::TRGB(form->ColorPickerRect()->GetColor()).R, 255);

    // In mode R, typing a hue changes the bar, not the colour.
    form->rbR()->SetChecked(true);
    form->rbRClick(form->rbR());
    const TColor chosen = form->ColorPickerRect()->GetColor();
    Type(form->edH(), u"200", &TKWColorDialogForm::edHSVChange, *form);
    EXPECT_EQ(form->ColorPickerRect()->GetColor(), chosen);
    EXPECT_FLOAT_EQ(form->ColorBar()->GetHue(), 200 / 360.0f);
    EXPECT_EQ(form->TransparencyBar()->GetColor(), dutil::HSVComponentsToColor(200 / 360.0f, 1, 1));
}

TEST_F(ColorDialog, ABadTextRaisesOnceAndTheDialogKeepsWorking)
{
    auto form = Built(0x000000);
    const struct {
        vlmac::TEdit* Edit;
        const char16_t* Text;
        void (TKWColorDialogForm::*Handler)(rtl::TObject*);
    } cases[] = {
        { form->edR(), u"12ab", &TKWColorDialogForm::edRGBChange },
        { form->edH(), u"99999999999999999999", &TKWColorDialogForm::edHSVChange },
        { form->edHex(), u"#1FFFFFFFFFFFFFFFF", &TKWColorDialogForm::edHexChange },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rtl::ToUtf8(c.Text));
        // Setting the text runs the change handler, as typing does.
        EXPECT_THROW(
            {
                c.Edit->SetText(c.Text);
                (form.get()->*c.Handler)(c.Edit);
            },
            rtl::EConvertError);
        // A valid hexadecimal entry still reaches the square and the edits.
        Type(form->edHex(), u"#336699", &TKWColorDialogForm::edHexChange, *form);
        EXPECT_EQ(form->TransparencyBar()->GetColor(), 0x996633);
        EXPECT_EQ(form->edG()->GetText(), u"102");
        // And the square still reports its moves.
        form->ColorPickerRect()->SetXY(5, 5);
        EXPECT_EQ(form->edHex()->GetText(), dutil::ColorToHex(form->ColorPickerRect()->ColorAt(5, 5)));
        c.Edit->SetText(u"0");
    }
}

TEST_F(ColorDialog, SeventeenAddsWrapToTheFirstSwatch)
{
    auto form = Built(0x112233);
    for (int i = 0; i < 17; ++i) {
        form->edHex()->SetText(dutil::ColorToHex(0x010101 * (i + 1)));
        form->edHexChange(nullptr);
        form->btnFavoritesClick(nullptr);
    }
    EXPECT_EQ(form->GetFavoriteColors(0), 0x111111);
    EXPECT_EQ(form->GetFavoriteColors(1), 0x020202);
    EXPECT_EQ(form->GetFavoriteColors(15), 0x101010);
    EXPECT_EQ(form->FavoriteIndex(), 1);
    // A click on a swatch takes its colour and makes it the next one to fill.
    form->FavoriteClick(form->Favorite(5));
    EXPECT_EQ(form->edHex()->GetText(), u"060606");
    EXPECT_EQ(form->FavoriteIndex(), 5);
}

TEST_F(ColorDialog, CancelAndOKWithTheIniObject)
{
    lyrimax::test::TempFolder folder;
    rtl::TMemIniFile ini(folder.Text() + u"/Lyrimax.ini");
    ini.WriteInteger(u"Colors", u"Color3", 0x445566);
    auto dialog = testsupport::Make<TKWColorDialog>(nullptr);
    dialog->SetIniFile(&ini);
    dialog->SetColor(0x0000FF);
    dialog->SetFavoriteColors(4, 0x00AA00);

    // Cancel: nothing changes, nothing is written.
    TColor shownFavorite3 = 0, shownFavorite4 = 0, shownFavorite5 = 0;
    EXPECT_FALSE(RunDialog(*dialog, [&](TKWColorDialogForm& form) {
        shownFavorite3 = form.GetFavoriteColors(3);
        shownFavorite4 = form.GetFavoriteColors(4);
        shownFavorite5 = form.GetFavoriteColors(5);
        form.edHex()->SetText(u"00FF00");
        form.edHexChange(nullptr);
        return fmx::mrCancel;
    }));
    EXPECT_EQ(shownFavorite3, 0x445566);   // from the ini object
    EXPECT_EQ(shownFavorite4, 0x00AA00);   // from the component
    EXPECT_EQ(shownFavorite5, 0x80FF00);   // built in: no key
    EXPECT_EQ(dialog->GetColor(), 0x0000FF);
    rtl::TStringList keys;
    ini.ReadSection(u"Colors", keys);
    EXPECT_EQ(keys.Count(), 1);

    // OK: the colour comes back and all sixteen keys are written.
    EXPECT_TRUE(RunDialog(*dialog, [&](TKWColorDialogForm& form) {
        form.edHex()->SetText(u"#00FF80");
        form.edHexChange(nullptr);
        form.btnFavoritesClick(nullptr);
        return fmx::mrOk;
    }));
    EXPECT_EQ(dialog->GetColor(), 0x80FF00);
    ini.ReadSection(u"Colors", keys);
    EXPECT_EQ(keys.Count(), 16);
    EXPECT_EQ(ini.ReadInteger(u"Colors", u"Color0", -1), 0x80FF00);
    EXPECT_EQ(ini.ReadInteger(u"Colors", u"Color3", -1), 0x445566);
    EXPECT_EQ(ini.ReadInteger(u"Colors", u"Color15", -1), 0x000000);
    // The component's own favourites are not updated.
    EXPECT_EQ(dialog->GetFavoriteColors(0), vlmac::clNone);
}

TEST_F(ColorDialog, TheOldHalfAndTheOldAlpha)
{
    auto dialog = testsupport::Make<TKWColorDialog>(nullptr);
    dialog->SetColor(0x204080);
    dialog->SetAlpha(100);
    uint8_t oldAlpha = 0;
    EXPECT_TRUE(RunDialog(*dialog, [&](TKWColorDialogForm& form) {
        oldAlpha = form.ColorField()->GetOldAlpha();
        form.edHex()->SetText(u"FFFFFF");
        form.edHexChange(nullptr);
        // The old half gives the opening colour back.
        form.ColorFieldColorDropped(form.ColorField());
        return fmx::mrOk;
    }));
    EXPECT_EQ(oldAlpha, 255);   // no opacity bar
    EXPECT_EQ(dialog->GetColor(), 0x204080);
}

TEST_F(ColorDialog, ChooseColorRunsTheDialog)
{
    vlmac::TChooseColor cc;
    cc.rgbResult = 0x00FF00;
    TColor shown = 0;
    TDriver driver { [&](TKWColorDialogForm& form) {
        shown = dutil::HexToColor(form.edHex()->GetText());
        form.edHex()->SetText(u"FF0000");
        form.edHexChange(nullptr);
        return fmx::mrOk;
    } };
    {
        TDriving driving(driver);
        EXPECT_NE(vlmac::ChooseColor(cc), 0);   // TRUE
    }
    EXPECT_EQ(shown, 0x00FF00);
    EXPECT_EQ(cc.rgbResult, 0x0000FFu);

    // TColorDialog through it: Cancel leaves everything.
    auto colorDialog = testsupport::Make<vlmac::TColorDialog>(nullptr);
    colorDialog->SetColor(0x123456);
    TDriver cancel { [](TKWColorDialogForm&) { return fmx::mrCancel; } };
    {
        TDriving driving(cancel);
        EXPECT_FALSE(colorDialog->Execute());
    }
    EXPECT_EQ(colorDialog->GetColor(), 0x123456);
    EXPECT_EQ(colorDialog->GetCustomColors()->Count(), 0);
}

// Whatever the user types, the dialog answers: a red of ten digits is limited to 255 as
// 300 is, and the hex field takes no more digits than a colour has, so OK never makes
// Execute raise. The keys come through the dialog's window.
TEST_F(ColorDialog, NothingTypedMakesTheDialogRaise)
{
    auto dialog = testsupport::Make<TKWColorDialog>(nullptr);
    dialog->SetColor(0x000000);
    rtl::String red, hex;
    TColor shownRed = 0;
    auto type = [](TKWColorDialogForm& form, vlmac::TEdit* edit, rtl::StringView text) {
        edit->SetFocus();
        edit->SelectAll();
        for (char16_t c : text) {
            native::DispatchInput(Key(form, native::TInputKind::KeyDown, c, rtl::String(1, c)));
            native::DispatchInput(Key(form, native::TInputKind::KeyUp, c, rtl::String(1, c)));
        }
    };
    bool result = false;
    EXPECT_NO_THROW(result = RunDialog(*dialog, [&](TKWColorDialogForm& form) {
        type(form, form.edR(), u"9999999999");
        red = form.edR()->GetText();
        shownRed = dutil::TRGB(form.ColorPickerRect()->GetColor()).R;
        type(form, form.edHex(), u"11111111111111111");
        hex = form.edHex()->GetText();
        return fmx::mrOk;
    }));
    EXPECT_TRUE(result);
    EXPECT_EQ(red, u"9999999999");
    EXPECT_EQ(shownRed, 255);
    EXPECT_EQ(hex, u"1111111");
    EXPECT_EQ(dialog->GetColor(), dutil::HexToColor(u"1111111"));
}
