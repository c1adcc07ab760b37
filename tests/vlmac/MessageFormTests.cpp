// The library's message form: its buttons, layout and keys, and MessageDlg while a modal
// form has the keyboard.
#include "platform/fmx/Application.h"
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Consts.h"
#include "platform/i18n/SiLang.h"
#include "platform/i18n/TranslationTable.h"
#include "platform/rtl/SysUtils.h"
#include "tests/native/DialogScript.h"
#include "tests/vlmac/ControlsUnitTest.h"
#include "vlmac/AppEvnts.h"
#include "vlmac/Dialogs.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/Units.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <functional>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// Fixture for the message dialog tests: it builds dialogs with CreateMessageDialog, reads their
// buttons in screen order, and runs a form modally while a step function sends it synthetic keys.
class MessageForm : public testsupport::ControlsUnitTest {
protected:
    static TOwned<TForm> Create(const rtl::String& msg, TMsgDlgType type, TMsgDlgButtons buttons)
    {
        return TOwned<TForm>(CreateMessageDialog(msg, type, buttons));
    }

    // The form's buttons from left to right.
    static std::vector<TButton*> Buttons(TForm& form)
    {
        std::vector<TButton*> buttons;
        // Walks the form's owned components rather than its visual children, so a button is found
        // whatever control parents it; the label, the icon image and anything else that is not a
        // TButton is skipped.
        for (int i = 0; i < form.ComponentCount(); ++i)
            if (auto* b = dynamic_cast<TButton*>(form.Components(i)))
                buttons.push_back(b);
        // Sorting by Left turns creation order into screen order, which the cases' Order strings
        // compare against; for example, buttons at Left 105 and 14 come out as 14 first. std::sort
        // is not stable, so two buttons with equal Left could come out either way.
        std::sort(buttons.begin(), buttons.end(), [](TButton* a, TButton* b) { return a->GetLeft() < b->GetLeft(); });
        return buttons;
    }

    // `flag` is a member-function pointer such as GetDefault or GetCancel. The result joins with
    // commas the names of the buttons for which it returns true; an empty string means no button
    // has the flag.
    static rtl::String Names(const std::vector<TButton*>& buttons, bool (TCustomButton::*flag)() const)
    {
        rtl::String names;
        for (TButton* b : buttons)
            if ((b->*flag)())
                names += (names.empty() ? u"" : u",") + b->GetName();
        return names;
    }

    // Runs the form modally; `step` runs on every idle turn of its loop until it returns
    // true. The deadline's timeout ends the run even when its loop blocks.
    static int RunModal(TForm& form, std::function<bool()> step)
    {
        // The driver is bound by address into the idle event, so it must outlive ShowModal. The
        // events object is freed right after ShowModal returns, while the driver is still in
        // scope.
        struct TDriver {
            std::function<bool()> Step;
            bool Done = false;
            TForm* Form;
            void Idle(rtl::TObject*, bool& done)
            {
                // Clearing `done` keeps idle turns coming without waiting for input, so the step
                // is retried on every turn.
                done = false;
                // Once Step has returned true it is never called again. While the form is not yet
                // visible the step is skipped, so no key is sent before the modal window exists.
                if (Done || !Form->GetVisible())
                    return;
                Done = Step();
            }
        } driver { std::move(step), false, &form };
        // The deadline lives across ShowModal; its timeout ends a run whose step never lets the
        // form close.
        TModalDeadline deadline(20000);
        auto* events = rtl::New<TApplicationEvents>(nullptr);
        events->SetOnIdle(TIdleEvent(&driver, &TDriver::Idle));
        // The result is the form's modal result, for example mrYes when Return reaches the default
        // Yes button.
        int result = form.ShowModal();
        rtl::Free(events);
        return result;
    }

    static void Press(fmx::TCommonCustomForm& form, uint32_t keyValue)
    {
        // A key press is a KeyDown followed by a KeyUp for the same key value with empty text,
        // both dispatched to the given form.
        native::DispatchInput(Key(form, native::TInputKind::KeyDown, keyValue, u""));
        native::DispatchInput(Key(form, native::TInputKind::KeyUp, keyValue, u""));
    }
};

constexpr uint32_t kReturn = 0xFF0D;
constexpr uint32_t kEscape = 0xFF1B;

TEST_F(MessageForm, DefaultAndCancelButtons)
{
    // Each case lists the buttons in any order, the expected left-to-right names, and the names
    // expected to carry the Default and Cancel flags; an empty name means no button has that flag.
    const struct {
        TMsgDlgButtons Buttons;
        const char16_t* Order;
        const char16_t* Default;
        const char16_t* Cancel;
    } cases[] = {
        { { mbYes, mbNo }, u"Yes,No", u"Yes", u"No" },
        // Retry would be the default and OK the cancel button: neither is there.
        { { mbAbort, mbIgnore }, u"Abort,Ignore", u"", u"" },
        { { mbCancel, mbOK }, u"OK,Cancel", u"OK", u"Cancel" },
        { { mbCancel, mbNo, mbYes }, u"Yes,No,Cancel", u"Yes", u"Cancel" },
        { { mbIgnore, mbRetry, mbAbort }, u"Abort,Retry,Ignore", u"Retry", u"" },
        { { mbClose, mbHelp, mbYesToAll, mbNoToAll, mbAll }, u"All,NoToAll,YesToAll,Help,Close", u"", u"" },
        { { mbOK }, u"OK", u"OK", u"OK" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rtl::ToUtf8(c.Order));
        // A fresh form is built for each case, so no flag or focus carries over from the previous
        // one. Order is fixed by the library: { mbCancel, mbOK } still lays out as OK,Cancel.
        auto form = Create(u"Overwrite the file?", mtConfirmation, c.Buttons);
        auto buttons = Buttons(*form);
        rtl::String order;
        for (TButton* b : buttons)
            order += (order.empty() ? u"" : u",") + b->GetName();
        EXPECT_EQ(order, c.Order);
        EXPECT_EQ(Names(buttons, &TCustomButton::GetDefault), c.Default);
        EXPECT_EQ(Names(buttons, &TCustomButton::GetCancel), c.Cancel);
        fmx::TControl* active = form->GetActiveControl();
        // The active control must be the default button, or none at all when there is no default;
        // the static_cast assumes that any active control is a TButton.
        EXPECT_EQ(active ? static_cast<TButton*>(active)->GetName() : rtl::String(), c.Default);
    }
}

TEST_F(MessageForm, ButtonCaptionsLoseTheirFirstAmpersand)
{
    // Five buttons are given out of order; the expected table lists them left to right as Yes, OK,
    // Retry, No to All, Help.
    auto form = Create(u"", mtWarning, { mbHelp, mbNoToAll, mbYes, mbOK, mbRetry });
    const struct {
        const char16_t* Caption;
        int Result;
    } expected[] = {
        { u"Yes", fmx::mrYes }, { u"OK", fmx::mrOk }, { u"Retry", fmx::mrRetry },
        { u"No to All", fmx::mrNoToAll }, { u"Help", fmx::mrNone },
    };
    auto buttons = Buttons(*form);
    ASSERT_EQ(buttons.size(), std::size(expected));
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->GetText(), expected[i].Caption);
        EXPECT_EQ(buttons[i]->GetModalResult(), expected[i].Result);
    }
    // buttons.back() is Help, the rightmost button.
    EXPECT_TRUE(buttons.back()->GetOnClick());
    EXPECT_EQ(form->GetCaption(), u"Warning");
}

TEST_F(MessageForm, EachTypeHasItsCaptionIconAndFixedPlaces)
{
    // A custom box takes the application's title; the next test finds the title it had.
    const rtl::String title = fmx::Application().GetTitle();
    // An mtCustom box takes the application's title as its caption, so a known title is set first.
    // TRestoreTitle's destructor puts back the old title even when an ASSERT leaves the loop
    // early.
    fmx::Application().SetTitle(u"Lyrimax Test");
    struct TRestoreTitle {
        rtl::String Title;
        ~TRestoreTitle() { fmx::Application().SetTitle(Title); }
    } restore { title };
    // The form's own font (Liberation Sans through fontconfig on the test machines): the
    // places in pixels. A box with an icon puts the text right of it; one without is as
    // wide (the buttons set the width), centres the text and is lower.
    struct {
        TMsgDlgType Type;
        const char16_t* Caption;
        bool Icon;
        rtl::TRect Label;
        int ClientWidth, ClientHeight;
        // The boxes with an icon and the custom box differ by 51 pixels both in client height (129
        // vs 78) and in button top (93 vs 42); the label moves from left 103 to 22.
        rtl::TRect Yes, No;
    } cases[] = {
        { mtWarning, u"Warning", true, { 103, 13, 187, 26 }, 204, 129, { 14, 93, 99, 116 }, { 105, 93, 190, 116 } },
        { mtError, u"Error", true, { 103, 13, 187, 26 }, 204, 129, { 14, 93, 99, 116 }, { 105, 93, 190, 116 } },
        { mtInformation, u"Information", true, { 103, 13, 187, 26 }, 204, 129, { 14, 93, 99, 116 }, { 105, 93, 190, 116 } },
        { mtConfirmation, u"Confirm", true, { 103, 13, 187, 26 }, 204, 129, { 14, 93, 99, 116 }, { 105, 93, 190, 116 } },
        { mtCustom, u"Lyrimax Test", false, { 22, 13, 106, 26 }, 204, 78, { 14, 42, 99, 65 }, { 105, 42, 190, 65 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rtl::ToUtf8(c.Caption));
        auto form = Create(u"The file exists.", c.Type, { mbYes, mbNo });
        EXPECT_EQ(form->GetCaption(), c.Caption);
        auto* image = dynamic_cast<fmx::TControl*>(form->FindComponent(u"Image"));
        // The presence of a component named Image must match the case: only mtCustom has no icon.
        ASSERT_EQ(image != nullptr, c.Icon);
        // A single border with the system menu only: VCL reads that back as a dialog border.
        EXPECT_EQ(static_cast<fmx::TCommonCustomForm&>(*form).GetBorderStyle(), fmx::TFmxFormBorderStyle::Single);
        EXPECT_EQ(form->GetBorderIcons(), fmx::biSystemMenu);
        // The static_cast assumes CreateMessageDialog returns a TMessageForm; Message is its
        // label.
        auto* label = static_cast<TMessageForm&>(*form).Message;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetName(), u"Message");
        EXPECT_TRUE(label->GetWordWrap());
        EXPECT_EQ(label->GetText(), u"The file exists.");
        // The label at { 103, 13, 187, 26 } is 84 pixels wide and 13 high, a single line of text.
        EXPECT_EQ(label->GetBoundsRect(), c.Label);
        EXPECT_EQ(form->GetClientWidth(), c.ClientWidth);
        EXPECT_EQ(form->GetClientHeight(), c.ClientHeight);
        auto buttons = Buttons(*form);
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0]->GetBoundsRect(), c.Yes);
        EXPECT_EQ(buttons[1]->GetBoundsRect(), c.No);
        // Centred in the work area.
        const rtl::TRect work = TScreenHelper::WorkAreaRect();
        // The one-pixel tolerance covers integer halving: a work width of 1920 with a form 205
        // wide gives 857.5, which truncates to 857.
        EXPECT_LE(std::abs(form->GetLeft() - (work.Width() - form->GetWidth()) / 2), 1);
        EXPECT_LE(std::abs(form->GetTop() - (work.Height() - form->GetHeight()) / 2), 1);
    }
}

// The box's background and icon are those the application's active style has: a style
// registered as "messagestyle" gives later boxes a background that fills them, and
// without its icon style a warning has no icon.
TEST_F(MessageForm, BackgroundAndIconFollowTheApplicationsActiveStyle)
{
    // Called twice to check that the same object comes back each time, and that it is the style
    // manager's active style.
    fmx::TFmxObject* active = ApplicationHelper::GetActiveStyle();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(ApplicationHelper::GetActiveStyle(), active);
    EXPECT_EQ(active, fmx::TStyleManager::ActiveStyle());
    // Baseline: the active style has the warning icon but no messagestyle resource.
    EXPECT_NE(active->FindStyleResource(u"iconwarning"), nullptr);
    EXPECT_EQ(active->FindStyleResource(u"messagestyle"), nullptr);
    EXPECT_EQ(active->FindStyleResource(u"nosuchstyle"), nullptr);

    // Returns the first direct child whose StyleLookup is messagestyle, or nullptr when the form
    // has none.
    auto background = [](TForm& form) -> fmx::TStyledControl* {
        for (int i = 0; i < form.ChildrenCount(); ++i)
            if (auto* c = dynamic_cast<fmx::TStyledControl*>(form.Children(i)))
                if (c->GetStyleLookup() == u"messagestyle")
                    return c;
        return nullptr;
    };
    // The destructor restores the baseline, with messagestyle unregistered and the icon styles
    // registered, even if a case fails partway.
    struct TStyles {
        ~TStyles()
        {
            fmx::TStyleManager::UnregisterStyle(u"messagestyle");
            RegisterMessageIconStyles(true);
        }
    } restore;
    // The cases run in order and each changes global style state: the fourth unregisters the style
    // the second and third registered, so a later box loses its background again.
    struct {
        const char* Name;
        bool MessageStyle, IconStyles;
    } cases[] = {
        { "neither", false, true },
        { "message style", true, true },
        { "no icon styles", true, false },
        { "message style gone again", false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.MessageStyle)
            fmx::TStyleManager::RegisterStyle(u"messagestyle", [] { return rtl::New<fmx::TControl>(nullptr); });
        else
            fmx::TStyleManager::UnregisterStyle(u"messagestyle");
        RegisterMessageIconStyles(c.IconStyles);
        // Checks that the registration is visible through the active style before the form is
        // built from it.
        EXPECT_EQ(ApplicationHelper::GetActiveStyle()->FindStyleResource(u"messagestyle") != nullptr, c.MessageStyle);
        auto form = Create(u"The file exists.", mtWarning, { mbYes, mbNo });
        fmx::TStyledControl* back = background(*form);
        EXPECT_EQ(back != nullptr, c.MessageStyle);
        if (back) {
            // The background is aligned to Contents, so it fills the whole form.
            EXPECT_EQ(back->GetAlign(), fmx::TAlignLayout::Contents);
        }
        // In the third case the background is present but, without icon styles, no Image component
        // is created.
        EXPECT_EQ(form->FindComponent(u"Image") != nullptr, c.IconStyles);
    }
}

TEST_F(MessageForm, AConfirmationSitsAtFixedPlacesInTheDefaultFont)
{
    // The form's own font (Liberation Sans through fontconfig on the test machines):
    // the places in pixels, then what must hold whatever the font.
    auto form = Create(u"The file exists.", mtConfirmation, { mbYes, mbNo });
    auto* image = dynamic_cast<fmx::TControl*>(form->FindComponent(u"Image"));
    ASSERT_NE(image, nullptr);
    auto* label = static_cast<TMessageForm&>(*form).Message;
    ASSERT_NE(label, nullptr);
    auto buttons = Buttons(*form);
    ASSERT_EQ(buttons.size(), 2u);
    const fmx::TRectF icon = image->GetBoundsRect();
    // The icon's right edge is 13.58 + 64 = 77.58, left of the label at 103.
    EXPECT_NEAR(icon.Left, 13.58, 0.01);
    EXPECT_EQ(icon.Top, 13);
    EXPECT_NEAR(icon.Width(), 64, 0.01);
    EXPECT_NEAR(icon.Height(), 64, 0.01);
    EXPECT_EQ(label->GetBoundsRect(), (rtl::TRect { 103, 13, 187, 26 }));
    EXPECT_EQ(form->GetClientWidth(), 204);
    EXPECT_EQ(form->GetClientHeight(), 129);
    EXPECT_EQ(buttons[0]->GetBoundsRect(), (rtl::TRect { 14, 93, 99, 116 }));
    EXPECT_EQ(buttons[1]->GetBoundsRect(), (rtl::TRect { 105, 93, 190, 116 }));

    // Invariants: the text right of the icon, the buttons of one size on one row below
    // both, their group centred, everything inside the client area.
    EXPECT_GT(label->GetLeft(), icon.Right);
    EXPECT_EQ(buttons[0]->GetTop(), buttons[1]->GetTop());
    EXPECT_EQ(buttons[0]->GetWidth(), buttons[1]->GetWidth());
    EXPECT_EQ(buttons[0]->GetHeight(), buttons[1]->GetHeight());
    EXPECT_GT(buttons[1]->GetLeft(), buttons[0]->GetLeft() + buttons[0]->GetWidth());
    // The button top of 93 must lie below the icon bottom (13 + 64 = 77) and the label bottom
    // (26).
    EXPECT_GT(buttons[0]->GetTop(), std::max(icon.Bottom, float(label->GetTop() + label->GetHeight())));
    const int leftGap = buttons[0]->GetLeft();
    const int rightGap = form->GetClientWidth() - (buttons[1]->GetLeft() + buttons[1]->GetWidth());
    // With the figures above, the left gap is 14 and the right gap is 204 − 190 = 14.
    EXPECT_LE(std::abs(leftGap - rightGap), 1) << "the buttons are centred";
    // The button bottom of 116 is inside the client height of 129.
    EXPECT_LT(buttons[0]->GetTop() + buttons[0]->GetHeight(), form->GetClientHeight());
    EXPECT_LE(label->GetLeft() + label->GetWidth(), form->GetClientWidth());
}

TEST_F(MessageForm, ALongMessageWrapsAtHalfTheWorkArea)
{
    rtl::String words;
    // Sixty copies of a 14-character word plus "Ende.": far wider than any screen on one line, so
    // the text must wrap.
    for (int i = 0; i < 60; ++i)
        words += u"Überschreiben ";
    words += u"Ende.";
    auto shortForm = Create(u"Kurz.", mtInformation, { mbOK });
    auto longForm = Create(words, mtInformation, { mbOK });
    auto* label = static_cast<TMessageForm&>(*longForm).Message;
    // For a 1920-pixel work area, half is 960: the label may be at most 964 wide and must be more
    // than 480.
    const int half = TScreenHelper::WorkAreaWidth() / 2;
    EXPECT_LE(label->GetWidth(), half + 4);
    EXPECT_GT(label->GetWidth(), half / 2);
    // The short form's one-line label gives the height of a single line.
    const int lineHeight = static_cast<TMessageForm&>(*shortForm).Message->GetHeight();
    EXPECT_GT(label->GetHeight(), 3 * lineHeight);
    EXPECT_GT(longForm->GetClientHeight(), shortForm->GetClientHeight() + 2 * lineHeight - 64);
    // The client width may exceed the wrapped label only by the label's left offset plus 20
    // pixels.
    EXPECT_LE(longForm->GetClientWidth(), half + label->GetLeft() + 20);
    // The buttons start no higher than the bottom of the wrapped label.
    EXPECT_GE(Buttons(*longForm)[0]->GetTop(), label->GetTop() + label->GetHeight());

    // An empty text: the buttons only.
    auto empty = Create(u"", mtCustom, { mbOK });
    EXPECT_EQ(static_cast<TMessageForm&>(*empty).Message->GetText(), u"");

    longForm->SetBounds(longForm->GetLeft(), longForm->GetTop(), longForm->GetWidth(), longForm->GetHeight());
    longForm->Show();
    // A screenshot of the shown form must exist; it is saved under LYRIMAX_TEST_OUTPUT.
    auto shot = longForm->MakeScreenshot();
    ASSERT_TRUE(shot);
    shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/message-form-long.png"));
}

TEST_F(MessageForm, ReturnGivesTheDefaultAndEscapeTheCancelResult)
{
    const struct {
        uint32_t Key;
        int Result;
    } cases[] = { { kReturn, fmx::mrYes }, { kEscape, fmx::mrNo } };
    for (const auto& c : cases) {
        auto form = Create(u"Overwrite the file?", mtConfirmation, { mbYes, mbNo });
        bool shot = false;
        // On its first call the step takes one screenshot, then presses the key and returns true,
        // so the driver stops calling it; ShowModal ends when the key closes the form.
        const int result = RunModal(*form, [&] {
            if (!shot) {
                shot = true;
                if (auto picture = form->MakeScreenshot())
                    picture->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/message-form-confirm.png"));
            }
            Press(*form, c.Key);
            return true;
        });
        EXPECT_EQ(result, c.Result);
    }
}

TEST_F(MessageForm, GermanCaptionsAfterTheLanguageSwitches)
{
    i18n::TTranslationTable table;
    // The section maps each caption key to its English and German text; the ampersands are dropped
    // on the buttons, giving Ja and Nein.
    table.Sections.push_back({ i18n::SectionDialogCaptions,
        { { u"Yes", { u"&Yes", u"&Ja" } }, { u"No", { u"&No", u"&Nein" } }, { u"Warning", { u"Warning", u"Warnung" } } } });
    auto* lang = rtl::New<i18n::TsiLang>(nullptr);
    lang->GetLanguages()->Add(u"English");
    lang->GetLanguages()->Add(u"Deutsch");
    lang->SetTable(table);
    // Languages are numbered from 1 in the order they were added, so 2 selects Deutsch.
    lang->SetActiveLanguage(2);
    auto form = Create(u"Datei überschreiben?", mtWarning, { mbYes, mbNo });
    auto buttons = Buttons(*form);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->GetText(), u"Ja");
    EXPECT_EQ(buttons[1]->GetText(), u"Nein");
    EXPECT_EQ(form->GetCaption(), u"Warnung");
    // English is made active again before the language object is freed.
    lang->SetActiveLanguage(1);
    rtl::Free(lang);
}

// MessageDlg needs a modal form whose window has the keyboard: the real focus of the X
// server, so this suite runs on a display of its own.
class MessageFormOnScreen : public MessageForm { };

TEST_F(MessageFormOnScreen, MessageDlgWhileAModalFormHasTheKeyboardShowsTheLibraryForm)
{
    // TCreateNew makes an empty form with no loaded resources to own the modal loop.
    auto owner = Make<TForm>(nullptr, fmx::TCreateNew {});
    owner->SetBounds(100, 100, 300, 200);
    testsupport::TScopedDialogScript script;
    script.ExpectResponse(fmx::mrOk);
    int answer = -1;
    rtl::String caption;
    rtl::String buttons;
    bool asked = false;
    const int result = RunModal(*owner, [&] {
        fmx::TCommonCustomForm& platformForm = *owner;
        // Until the owner's native window is active, the step asks for activation and returns
        // false, so it runs again on a later idle turn; MessageDlg is called only once the window
        // has the keyboard.
        if (!platformForm.GetHandle() || !platformForm.GetHandle()->Wnd().IsActive()) {
            owner->Activate();
            return false;
        }
        // The outer idle handler stays installed during MessageDlg's own loop and may call this
        // step again; `asked` makes those calls return false.
        if (asked)
            return false;
        asked = true;
        // The message form's own loop: read it, then press Escape.
        struct TInner {
            rtl::String* Caption;
            rtl::String* Buttons;
            bool Pressed = false;
            void Idle(rtl::TObject*, bool& done)
            {
                done = false;
                if (Pressed)
                    return;
                fmx::TScreen& screen = fmx::Screen();
                // Scans every screen form for a visible TMessageForm, records its caption and its
                // button texts separated by ';', then presses Escape; Pressed stops any further
                // presses.
                for (int i = 0; i < screen.FormCount(); ++i) {
                    auto* form = dynamic_cast<TMessageForm*>(screen.Forms(i));
                    if (!form || !form->GetVisible())
                        continue;
                    Pressed = true;
                    *Caption = form->GetCaption();
                    for (TButton* b : MessageForm::Buttons(*form))
                        *Buttons += b->GetText() + u";";
                    MessageForm::Press(*form, kEscape);
                }
            }
        } inner { &caption, &buttons };
        auto* events = rtl::New<TApplicationEvents>(nullptr);
        events->SetOnIdle(TIdleEvent(&inner, &TInner::Idle));
        // The inner Escape gives mrNo, the cancel result of the Yes/No box.
        answer = MessageDlg(u"Overwrite the file?", mtConfirmation, { mbYes, mbNo }, 0);
        rtl::Free(events);
        // ShowMessage still goes to the platform's dialog.
        ShowMessage(u"Import finished.");
        // Setting the owner's modal result ends the outer ShowModal with mrOk.
        owner->SetModalResult(fmx::mrOk);
        return true;
    });
    EXPECT_EQ(result, fmx::mrOk);
    EXPECT_EQ(answer, fmx::mrNo);
    EXPECT_EQ(caption, u"Confirm");
    EXPECT_EQ(buttons, u"Yes;No;");
    ASSERT_EQ(script.Requests().size(), 1u);
    EXPECT_EQ(script.Requests()[0].Text, u"Import finished.");
    // No message form is left behind.
    for (int i = 0; i < fmx::Screen().FormCount(); ++i)
        EXPECT_EQ(dynamic_cast<TMessageForm*>(fmx::Screen().Forms(i)), nullptr);
}

}
