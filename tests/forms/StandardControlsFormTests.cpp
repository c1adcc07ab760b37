// A form resource holding the memo, combo box and static text with their VCL values loads
// into the controls it describes; the standard controls in a shown form: the tab order
// that Tab walks, and a control freed by its own click.
#include "platform/native/Window.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/Buttons.h"
#include "vlmac/ComCtrls.h"
#include "vlmac/ExtCtrls.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/VCLListBox.h"
#include "tests/fmx/PlatformTest.h"
#include "tests/native/GtkInput.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace vlmac;
using testsupport::TOwned;

namespace {

class TStandardControlsForm : public TForm {
    RTL_CLASS(TStandardControlsForm, TForm)
public:
    using TForm::TForm;
    TMemo* Memo1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TStaticText* StaticText1 = nullptr;

protected:
    static void Publish(rtl::TClassBuilder& builder)
    {
        builder.Field(u"Memo1", &TStandardControlsForm::Memo1);
        builder.Field(u"ComboBox1", &TStandardControlsForm::ComboBox1);
        builder.Field(u"StaticText1", &TStandardControlsForm::StaticText1);
    }
};

class StandardControlsForm : public testsupport::PlatformTest { };

}

TEST_F(StandardControlsForm, LoadsEveryClassWithItsValues)
{
    auto form = testsupport::Make<TStandardControlsForm>(nullptr);
    ASSERT_TRUE(form->Memo1 && form->ComboBox1 && form->StaticText1);

    EXPECT_EQ(form->Memo1->GetLines()->Count(), 2);
    EXPECT_EQ(form->Memo1->GetLines()->Get(1), u"How sweet the sound");
    EXPECT_EQ(form->Memo1->GetScrollBars(), TScrollStyle::ssVertical);
    EXPECT_EQ(form->Memo1->GetWidth(), 200);

    EXPECT_EQ(form->ComboBox1->GetCount(), 3);
    EXPECT_EQ(form->ComboBox1->GetItemIndex(), 2);
    EXPECT_EQ(form->ComboBox1->GetText(), u"OpenLyrics");
    EXPECT_EQ(form->ComboBox1->GetStyle(), TComboBoxStyle::csDropDownList);
    EXPECT_EQ(form->ComboBox1->GetDropDownCount(), 12);

    EXPECT_EQ(form->StaticText1->GetText(), u"&Liedtitel");
    EXPECT_EQ(form->StaticText1->GetFocusControl(), form->Memo1);
    EXPECT_GT(form->StaticText1->GetWidth(), 4) << "fitted to its caption after loading";
}

// Setting Default reaches every button of the form, also one on a panel: each works out
// again whether Return is its key (the focused button, else the default one).
TEST_F(StandardControlsForm, SettingDefaultMakesEveryButtonWorkOutWhetherReturnIsItsKey)
{
    auto form = testsupport::Make<TForm>(nullptr, fmx::TCreateNew {});
    form->SetBounds(40, 40, 300, 200);
    auto* panel = rtl::New<TPanel>(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(0, 100, 300, 100);
    auto* edit = rtl::New<TEdit>(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 60, 120, 21);
    auto button = [&](fmx::TFmxObject* parent, int x) {
        auto* b = rtl::New<TButton>(form.get());
        b->SetParent(parent);
        b->SetBounds(x, 10, 75, 25);
        b->GetHandle();
        return b;
    };
    TButton* a = button(form.get(), 10);
    TButton* b = button(form.get(), 100);
    TButton* c = button(panel, 10);
    form->Show();

    struct TStep {
        const char* Name;
        fmx::TControl* Focused;
        TButton* Button;
        bool Default;
        bool A, B, C;
    };
    const TStep steps[] = {
        { "b focused, a made default", b, a, true, false, true, false },
        { "the edit focused, c made default", edit, c, true, true, false, true },
        { "a default no more", edit, a, false, false, false, true },
        { "c focused, b made default", c, b, true, false, false, true },
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.Name);
        form->SetFocused(s.Focused);
        s.Button->SetDefault(s.Default);
        EXPECT_EQ(a->GetActive(), s.A);
        EXPECT_EQ(b->GetActive(), s.B);
        EXPECT_EQ(c->GetActive(), s.C);
    }
}

// Tab and Shift+Tab, pressed in the window, walk the form's controls in their tab order:
// the combo box, the memo and the page control are tab stops from the start, as their
// published TabStop says; a memo whose TabStop is cleared is passed over.
TEST_F(StandardControlsForm, TabAndShiftTabWalkEditComboBoxMemoPageControlAndButton)
{
    auto form = testsupport::Make<TForm>(nullptr, fmx::TCreateNew {});
    form->SetBounds(40, 40, 420, 320);
    auto* edit = rtl::New<TEdit>(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 120, 21);
    auto* combo = rtl::New<TComboBox>(form.get());
    combo->SetParent(form.get());
    combo->SetBounds(10, 40, 120, 21);
    auto* memo = rtl::New<TMemo>(form.get());
    memo->SetParent(form.get());
    memo->SetBounds(10, 70, 120, 60);
    auto* pages = rtl::New<TPageControl>(form.get());
    pages->SetParent(form.get());
    pages->SetBounds(150, 10, 200, 150);
    auto* sheet = rtl::New<TTabSheet>(form.get());
    sheet->SetParent(pages);
    sheet->SetCaption(u"Allgemein");
    auto* button = rtl::New<TButton>(form.get());
    button->SetParent(form.get());
    button->SetBounds(10, 200, 75, 25);
    form->Show();

    EXPECT_TRUE(combo->GetTabStop());
    EXPECT_TRUE(memo->GetTabStop());
    EXPECT_TRUE(pages->GetTabStop());

    // The memo's focus is the platform memo it hosts.
    fmx::TControl* const memoFocus = memo->Control();
    auto* window = static_cast<GtkWidget*>(form->fmx::TForm::GetHandle()->Wnd().GtkHandle());
    struct TCase {
        const char* Name;
        bool MemoTabStop;
        std::vector<fmx::TControl*> Forward;
    };
    const TCase cases[] = {
        { "every control a tab stop", true, { edit, combo, memoFocus, pages, button } },
        { "the memo no tab stop", false, { edit, combo, pages, button } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        memo->SetTabStop(c.MemoTabStop);
        EXPECT_EQ(memo->GetTabStop(), c.MemoTabStop);
        edit->SetFocus();
        ASSERT_EQ(form->GetFocused(), edit);
        for (size_t i = 1; i <= c.Forward.size(); ++i) {
            testsupport::PressGtkKey(window, GDK_KEY_Tab);
            EXPECT_EQ(form->GetFocused(), c.Forward[i % c.Forward.size()]) << "Tab " << i;
        }
        for (size_t i = 1; i <= c.Forward.size(); ++i) {
            testsupport::PressGtkKey(window, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
            EXPECT_EQ(form->GetFocused(), c.Forward[(c.Forward.size() * 2 - i) % c.Forward.size()])
                << "Shift+Tab " << i;
        }
    }
    memo->SetTabStop(true);

    // SetFocus takes the focus to the combo box and the page control too.
    for (TWinControl* control : std::initializer_list<TWinControl*> { combo, pages }) {
        edit->SetFocus();
        control->SetFocus();
        EXPECT_EQ(form->GetFocused(), control) << rtl::ToUtf8(control->ClassName());
    }
}

// A control freed by its own OnClick or OnMouseUp, as a program that calls Free where
// Release belongs does: the release of the pointer, pressed in the window, goes no
// further into the control once it is gone.
TEST_F(StandardControlsForm, AControlFreedInItsOwnClickOrMouseUpIsLeftAlone)
{
    struct TFreeing {
        int Clicks = 0;
        int Ups = 0;
        void Click(rtl::TObject* Sender)
        {
            ++Clicks;
            rtl::Free(Sender);
        }
        void Up(rtl::TObject* Sender, TMouseButton, TShiftState, int, int)
        {
            ++Ups;
            rtl::Free(Sender);
        }
    };
    struct TCase {
        const char* Name;
        std::function<TVclControl*(TForm&)> Make;
        bool FreeInClick;
    };
    auto add = [](auto* control, TForm& form) {
        control->SetParent(&form);
        control->SetBounds(20, 20, 90, 25);
        return control;
    };
    const TCase cases[] = {
        { "a button, in OnClick", [&](TForm& f) { return add(rtl::New<TButton>(&f), f); }, true },
        { "a button, in OnMouseUp", [&](TForm& f) { return add(rtl::New<TButton>(&f), f); }, false },
        { "a check box, in OnClick", [&](TForm& f) { return add(rtl::New<TCheckBox>(&f), f); }, true },
        { "a check box, in OnMouseUp", [&](TForm& f) { return add(rtl::New<TCheckBox>(&f), f); }, false },
        { "a speed button, in OnClick", [&](TForm& f) { return add(rtl::New<TSpeedButton>(&f), f); }, true },
        { "a speed button, in OnMouseUp", [&](TForm& f) { return add(rtl::New<TSpeedButton>(&f), f); }, false },
        { "a radio button, in OnClick", [&](TForm& f) { return add(rtl::New<TRadioButton>(&f), f); }, true },
        { "an edit, in OnMouseUp", [&](TForm& f) { return add(rtl::New<TEdit>(&f), f); }, false },
        { "a list box, in OnClick",
          [&](TForm& f) {
              auto* box = add(rtl::New<TListBox>(&f), f);
              box->SetBounds(20, 20, 150, 80);
              box->GetItems()->Add(u"Amazing Grace.xml");
              box->GetItems()->Add(u"Gro\u00DFer Gott.sng");
              return box;
          },
          true },
        { "a list box, in OnMouseUp",
          [&](TForm& f) {
              auto* box = add(rtl::New<TListBox>(&f), f);
              box->SetBounds(20, 20, 150, 80);
              box->GetItems()->Add(u"Amazing Grace.xml");
              return box;
          },
          false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = testsupport::Make<TForm>(nullptr, fmx::TCreateNew {});
        form->SetBounds(40, 40, 300, 200);
        TVclControl* control = c.Make(*form);
        TFreeing freeing;
        if (c.FreeInClick)
            control->SetOnClick(rtl::TNotifyEvent(&freeing, &TFreeing::Click));
        else
            control->SetOnMouseUp(TMouseEvent(&freeing, &TFreeing::Up));
        form->Show();
        const int before = form->ComponentCount();
        native::TNativeWindow& wnd = form->fmx::TForm::GetHandle()->Wnd();
        auto* area = static_cast<GtkWidget*>(wnd.AreaWidget());
        const fmx::TPointF p = control->LocalToAbsolute({ 30.0f, 12.0f });
        testsupport::ClickGtk(area, p.X, p.Y);
        EXPECT_EQ(freeing.Clicks + freeing.Ups, 1);
        EXPECT_EQ(form->ComponentCount(), before - 1) << "the control is gone";
        // The form goes on taking input.
        testsupport::ClickGtk(area, p.X, p.Y);
        EXPECT_EQ(freeing.Clicks + freeing.Ups, 1);
    }
}

namespace {

// A form with an edit, a second edit, a button, a check box and a default button,
// shown, with what a test's input goes through: the window for keys, the drawing area
// for clicks.
struct TInputScene {
    TOwned<TForm> Form;
    TEdit* Edit = nullptr;
    TEdit* Other = nullptr;
    TButton* Button = nullptr;
    TCheckBox* CheckBox = nullptr;
    TButton* DefaultButton = nullptr;
    GtkWidget* Window = nullptr;
    GtkWidget* Area = nullptr;

    TInputScene()
    {
        Form = testsupport::Make<TForm>(nullptr, fmx::TCreateNew {});
        Form->SetBounds(40, 40, 320, 220);
        auto add = [&](auto* control, int x, int y, int w, int h) {
            control->SetParent(Form.get());
            control->SetBounds(x, y, w, h);
            return control;
        };
        Edit = add(rtl::New<TEdit>(Form.get()), 20, 20, 120, 21);
        Edit->SetText(u"Gro\u00DFer Gott");
        Other = add(rtl::New<TEdit>(Form.get()), 20, 60, 120, 21);
        Button = add(rtl::New<TButton>(Form.get()), 20, 100, 90, 25);
        CheckBox = add(rtl::New<TCheckBox>(Form.get()), 20, 140, 120, 17);
        DefaultButton = add(rtl::New<TButton>(Form.get()), 180, 100, 90, 25);
        Form->Show();
        native::TNativeWindow& wnd = Form->fmx::TForm::GetHandle()->Wnd();
        Window = static_cast<GtkWidget*>(wnd.GtkHandle());
        Area = static_cast<GtkWidget*>(wnd.AreaWidget());
    }
    void Click(fmx::TControl* control)
    {
        const fmx::TPointF p = control->LocalToAbsolute({ 10.0f, 8.0f });
        testsupport::ClickGtk(Area, p.X, p.Y);
    }
    // The form goes on taking input: typing into the second edit.
    bool TakesTyping()
    {
        Other->SetText(u"");
        Other->SetFocus();
        testsupport::TypeGtkText(Window, "ok");
        return Other->GetText() == u"ok";
    }
};

// Frees the control it is given from whichever handler it is put on.
struct TFreeingHandler {
    TVclControl* Victim = nullptr;
    int Runs = 0;
    void Free()
    {
        ++Runs;
        rtl::Free(std::exchange(Victim, nullptr));
    }
    void Notify(rtl::TObject*) { Free(); }
    void Key(rtl::TObject*, WORD&, TShiftState) { Free(); }
    void Press(rtl::TObject*, char16_t&) { Free(); }
};

}

// A control freed by a handler that a key, Tab, a click elsewhere or SetFocus ran is never
// touched again, and the form goes on taking input: an edit freed in its OnKeyDown (Return
// ending an in-place edit), OnKeyPress or OnKeyUp; a button freed in its OnKeyDown or in
// the OnClick its Space raises; the focused edit freed by the default button's OnClick
// that Return raises; an in-place editor freeing itself in OnExit.
TEST_F(StandardControlsForm, AControlFreedByAHandlerThatAKeyOrAFocusChangeRanIsLeftAlone)
{
    struct TCase {
        const char* Name;
        // The control freed, the handler that frees it put on, the focus set.
        std::function<TVclControl*(TInputScene&, TFreeingHandler&)> Arm;
        std::function<void(TInputScene&)> Input;
    };
    auto focus = [](TWinControl* control) {
        control->SetFocus();
        return control;
    };
    const TCase cases[] = {
        { "an edit, in OnKeyDown of Return",
          [&](TInputScene& s, TFreeingHandler& h) {
              s.Edit->SetOnKeyDown(TKeyEvent(&h, &TFreeingHandler::Key));
              return focus(s.Edit);
          },
          [](TInputScene& s) { testsupport::PressGtkKey(s.Window, GDK_KEY_Return); } },
        { "an edit, in OnKeyPress",
          [&](TInputScene& s, TFreeingHandler& h) {
              s.Edit->SetOnKeyPress(TKeyPressEvent(&h, &TFreeingHandler::Press));
              return focus(s.Edit);
          },
          [](TInputScene& s) { testsupport::TypeGtkText(s.Window, "\xC3\xA4"); } },
        { "an edit, in OnKeyUp",
          [&](TInputScene& s, TFreeingHandler& h) {
              s.Edit->SetOnKeyUp(TKeyEvent(&h, &TFreeingHandler::Key));
              return focus(s.Edit);
          },
          [](TInputScene& s) { testsupport::PressGtkKey(s.Window, GDK_KEY_a); } },
        { "a button, in OnKeyDown",
          [&](TInputScene& s, TFreeingHandler& h) {
              s.Button->SetOnKeyDown(TKeyEvent(&h, &TFreeingHandler::Key));
              return focus(s.Button);
          },
          [](TInputScene& s) { testsupport::PressGtkKey(s.Window, GDK_KEY_a); } },
        { "a button, in the OnClick that Space raises",
          [&](TInputScene& s, TFreeingHandler& h) {
              s.Button->SetOnClick(rtl::TNotifyEvent(&h, &TFreeingHandler::Notify));
              return focus(s.Button);
          },
          [](TInputScene& s) { testsupport::PressGtkKey(s.Window, GDK_KEY_space); } },
        { "a check box, in the OnClick that Space raises",
          [&](TInputScene& s, TFreeingHandler& h) {
              s.CheckBox->SetOnClick(rtl::TNotifyEvent(&h, &TFreeingHandler::Notify));
              return focus(s.CheckBox);
          },
          [](TInputScene& s) { testsupport::PressGtkKey(s.Window, GDK_KEY_space); } },
        { "the focused edit, in the default button's OnClick that Return raises",
          [&](TInputScene& s, TFreeingHandler& h) {
              s.DefaultButton->SetDefault(true);
              s.DefaultButton->SetOnClick(rtl::TNotifyEvent(&h, &TFreeingHandler::Notify));
              return focus(s.Edit);
          },
          [](TInputScene& s) { testsupport::PressGtkKey(s.Window, GDK_KEY_Return); } },
        { "an edit, in OnExit, left by Tab",
          [&](TInputScene& s, TFreeingHandler& h) {
              s.Edit->SetOnExit(rtl::TNotifyEvent(&h, &TFreeingHandler::Notify));
              return focus(s.Edit);
          },
          [](TInputScene& s) { testsupport::PressGtkKey(s.Window, GDK_KEY_Tab); } },
        { "an edit, in OnExit, left by a click on the other edit",
          [&](TInputScene& s, TFreeingHandler& h) {
              s.Edit->SetOnExit(rtl::TNotifyEvent(&h, &TFreeingHandler::Notify));
              return focus(s.Edit);
          },
          [](TInputScene& s) { s.Click(s.Other); } },
        { "an edit, in OnExit, left by SetFocus of the button",
          [&](TInputScene& s, TFreeingHandler& h) {
              s.Edit->SetOnExit(rtl::TNotifyEvent(&h, &TFreeingHandler::Notify));
              return focus(s.Edit);
          },
          [](TInputScene& s) { s.Button->SetFocus(); } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TInputScene scene;
        TFreeingHandler handler;
        TVclControl* focused = c.Arm(scene, handler);
        ASSERT_EQ(scene.Form->GetFocused(), focused);
        // Every row's handler frees the focused control (the default button's frees the
        // focused edit).
        handler.Victim = focused;
        const int before = scene.Form->ComponentCount();
        c.Input(scene);
        EXPECT_EQ(handler.Runs, 1);
        EXPECT_EQ(scene.Form->ComponentCount(), before - 1) << "the control is gone";
        EXPECT_TRUE(scene.TakesTyping()) << "the form still takes input";
        EXPECT_EQ(handler.Runs, 1);
    }
}

// The focus leaves a container (a panel, a panel inside a panel) that is hidden or
// disabled, as it leaves an edit that is: what is typed then goes into nothing the user
// can neither see nor use, and the form still takes input.
TEST_F(StandardControlsForm, TheFocusLeavesAHiddenOrDisabledContainer)
{
    struct TCase {
        const char* Name;
        bool Nested;
        bool OnEdit;
        bool Hide;
    };
    const TCase cases[] = {
        { "the panel hidden", false, false, true },
        { "the panel disabled", false, false, false },
        { "the outer of two panels hidden", true, false, true },
        { "the outer of two panels disabled", true, false, false },
        { "the edit itself hidden", false, true, true },
        { "the edit itself disabled", false, true, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TInputScene scene;
        auto* outer = rtl::New<TPanel>(scene.Form.get());
        outer->SetParent(scene.Form.get());
        outer->SetBounds(150, 10, 160, 80);
        TPanel* holder = outer;
        if (c.Nested) {
            holder = rtl::New<TPanel>(scene.Form.get());
            holder->SetParent(outer);
            holder->SetBounds(5, 5, 150, 70);
        }
        auto* edit = rtl::New<TEdit>(scene.Form.get());
        edit->SetParent(holder);
        edit->SetBounds(5, 5, 120, 21);
        edit->SetFocus();
        ASSERT_EQ(scene.Form->GetFocused(), edit);
        TVclControl* changed = c.OnEdit ? static_cast<TVclControl*>(edit) : outer;
        if (c.Hide)
            changed->SetVisible(false);
        else
            changed->SetEnabled(false);
        EXPECT_NE(scene.Form->GetFocused(), edit);
        testsupport::TypeGtkText(scene.Window, "Halleluja");
        EXPECT_EQ(edit->GetText(), u"") << "nothing typed into the edit";
        EXPECT_TRUE(scene.TakesTyping()) << "the form still takes input";
    }
}
