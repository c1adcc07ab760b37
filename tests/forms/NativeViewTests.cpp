// Native views inside controls: a GTK entry hosted by a control follows the control's
// place, parent, visibility and focus on its form's window, and takes the keys the form
// leaves it.
#include "platform/fmx/Application.h"
#include "platform/native/Window.h"
#include "vlmac/ActnList.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/Menus.h"
#include "tests/fmx/PlatformTest.h"
#include "tests/native/GtkInput.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// The hosted control of the tests: it hosts a GtkEntry, made anew whenever it has none.
class TEntryControl : public TOSXControl {
    RTL_CLASS(TEntryControl, TOSXControl)
public:
    explicit TEntryControl(rtl::TComponent* AOwner) : TOSXControl(AOwner) { MakeEntry(); }
    void MakeEntry()
    {
        FNSControl = native::RetainView(gtk_entry_new());
        g_object_weak_ref(G_OBJECT(FNSControl), &TEntryControl::finalized, &Finalized);
        Finalized = false;
    }
    GtkWidget* Entry() const { return GTK_WIDGET(FNSControl); }
    rtl::TRect Frame() const { return native::ViewFrame(FNSControl); }
    bool Finalized = false;

private:
    static void finalized(gpointer data, GObject*) { *static_cast<bool*>(data) = true; }
};

class THostPanel : public TWinControl {
    RTL_CLASS(THostPanel, TWinControl)
public:
    using TWinControl::TWinControl;
};

struct TExecutes {
    int Count = 0;
    void Execute(rtl::TObject*) { ++Count; }
};

class NativeView : public testsupport::PlatformTest {
protected:
    static TOwned<TForm> ShowNewForm()
    {
        auto form = Make<TForm>(nullptr, fmx::TCreateNew {});
        form->SetBounds(40, 40, 360, 240);
        form->Show();
        return form;
    }
    template <class T>
    static T* Add(fmx::TFmxObject* parent, int x, int y, int w, int h)
    {
        T* control = rtl::New<T>(nullptr);
        if (parent)
            control->SetParent(parent);
        control->SetBounds(x, y, w, h);
        return control;
    }
    // A panel, the entry and a panel below each other, each a tab stop.
    struct TTabStops {
        THostPanel* First;
        TEntryControl* Control;
        THostPanel* Last;
    };
    static TTabStops AddTabStops(TForm& form)
    {
        TTabStops stops { Add<THostPanel>(&form, 20, 20, 100, 30), Add<TEntryControl>(&form, 20, 60, 160, 28),
            Add<THostPanel>(&form, 20, 120, 100, 30) };
        for (TWinControl* c : std::initializer_list<TWinControl*> { stops.First, stops.Control, stops.Last })
            c->SetTabStop(true);
        return stops;
    }
    static void* LayerOf(TForm& form) { return form.fmx::TForm::GetHandle()->Wnd().HostLayer(); }
    // Runs the main loop until the condition holds; false when it never did.
    template <class F>
    static bool WaitFor(const F& condition)
    {
        return testsupport::RunLoopUntil(condition, 20000);
    }
};

TEST_F(NativeView, TheEntryFollowsItsPanelAndMovesOnlyWhenItsPlaceChanges)
{
    auto form = ShowNewForm();
    auto* panel = Add<THostPanel>(form.get(), 20, 30, 200, 100);
    auto* control = Add<TEntryControl>(panel, 10, 5, 120, 24);
    EXPECT_EQ(native::ViewSuperview(control->NSControl()), LayerOf(*form));
    EXPECT_EQ(control->Frame(), (rtl::TRect { 30, 35, 150, 59 }));

    struct Case {
        const char* name;
        rtl::TRect panel;
        rtl::TRect control;
        rtl::TRect frame;
    };
    const Case cases[] = {
        { "the panel moves", { 50, 60, 250, 160 }, { 10, 5, 130, 29 }, { 60, 65, 180, 89 } },
        { "the control moves and grows", { 50, 60, 250, 160 }, { 0, 40, 160, 70 }, { 50, 100, 210, 130 } },
        { "the panel moves back", { 20, 30, 220, 130 }, { 0, 40, 160, 70 }, { 20, 70, 180, 100 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->SetBounds(c.panel.Left, c.panel.Top, c.panel.Width(), c.panel.Height());
        control->SetBounds(c.control.Left, c.control.Top, c.control.Width(), c.control.Height());
        EXPECT_EQ(control->Frame(), c.frame);
    }
    // The same place again makes no frame call.
    const uint64_t before = native::ViewFrameChanges();
    panel->SetBounds(20, 30, 200, 100);
    control->SetBounds(0, 40, 160, 30);
    control->UpdateNativeFrame();
    PositionNativeView(control->NSControl(), { 20, 70, 180, 100 });
    EXPECT_EQ(native::ViewFrameChanges(), before);
    PositionNativeView(control->NSControl(), { 21, 70, 181, 100 });
    EXPECT_EQ(native::ViewFrameChanges(), before + 1);
}

TEST_F(NativeView, TheEntryTakesTheSizeItsConstraintsAllow)
{
    auto form = ShowNewForm();
    auto* panel = Add<THostPanel>(form.get(), 20, 30, 250, 150);
    auto* control = Add<TEntryControl>(panel, 10, 5, 40, 24);
    control->GetConstraints()->SetMaxWidth(50);
    control->GetConstraints()->SetMinHeight(30);
    control->SetBounds(10, 5, 120, 24);
    EXPECT_EQ(control->GetWidth(), 50);
    EXPECT_EQ(control->GetHeight(), 30);
    EXPECT_EQ(control->Frame(), (rtl::TRect { 30, 35, 80, 65 })) << "the control's size, not the one asked for";
}

TEST_F(NativeView, HidingAParentHidesTheEntry)
{
    auto form = ShowNewForm();
    auto* outer = Add<THostPanel>(form.get(), 10, 10, 300, 200);
    auto* panel = Add<THostPanel>(outer, 10, 10, 250, 150);
    auto* control = Add<TEntryControl>(panel, 10, 10, 120, 24);
    EXPECT_TRUE(gtk_widget_get_visible(control->Entry()));
    struct Step {
        const char* name;
        THostPanel* target;
        bool visible;
        bool shown;
    };
    const Step steps[] = {
        { "the panel hides", panel, false, false },
        { "the panel shows", panel, true, true },
        { "the outer panel hides", outer, false, false },
        { "the outer panel shows", outer, true, true },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.target->SetVisible(s.visible);
        EXPECT_EQ(gtk_widget_get_visible(control->Entry()), s.shown);
    }
    // A hidden control stays hidden when its parent shows again.
    control->SetVisible(false);
    outer->SetVisible(false);
    outer->SetVisible(true);
    EXPECT_FALSE(gtk_widget_get_visible(control->Entry()));
}

TEST_F(NativeView, AControlGetsItsEntryAttachedOnceItsParentReachesAForm)
{
    auto form = ShowNewForm();
    auto* panel = Add<THostPanel>(nullptr, 40, 20, 200, 100);
    auto* control = Add<TEntryControl>(panel, 5, 6, 100, 24);
    EXPECT_EQ(native::ViewSuperview(control->NSControl()), nullptr);
    panel->SetParent(form.get());
    EXPECT_EQ(native::ViewSuperview(control->NSControl()), LayerOf(*form));
    EXPECT_EQ(control->Frame(), (rtl::TRect { 45, 26, 145, 50 }));
    // Reparented away from any form, the entry leaves the window.
    panel->SetParent(nullptr);
    EXPECT_EQ(native::ViewSuperview(control->NSControl()), nullptr);
    control->SetParent(form.get());
    EXPECT_EQ(native::ViewSuperview(control->NSControl()), LayerOf(*form));
    // A control freed before it ever had a handle releases its entry too.
    bool gone = false;
    auto* fresh = Add<TEntryControl>(panel, 0, 0, 50, 20);
    g_object_weak_ref(G_OBJECT(fresh->NSControl()), [](gpointer data, GObject*) { *static_cast<bool*>(data) = true; },
        &gone);
    rtl::Free(panel);
    EXPECT_TRUE(gone);
}

TEST_F(NativeView, RecreatingTheHandleReleasesTheEntry)
{
    auto form = ShowNewForm();
    auto* control = Add<TEntryControl>(form.get(), 10, 10, 120, 24);
    control->HandleNeeded();
    ASSERT_TRUE(control->HandleAllocated());
    control->RecreateWnd();
    EXPECT_EQ(control->NSControl(), nullptr);
    EXPECT_TRUE(control->Finalized);
    // The subclass makes a new entry, which is attached on the next frame update.
    control->MakeEntry();
    control->UpdateNativeFrame();
    EXPECT_EQ(native::ViewSuperview(control->NSControl()), LayerOf(*form));
    // Freed with the control, handle or not.
    bool gone = false;
    g_object_weak_ref(G_OBJECT(control->NSControl()), [](gpointer data, GObject*) { *static_cast<bool*>(data) = true; },
        &gone);
    rtl::Free(control);
    EXPECT_TRUE(gone);
}

TEST_F(NativeView, TheFocusedEntryTakesTheKeysTheFormLeavesIt)
{
    auto form = ShowNewForm();
    TExecutes executes;
    auto* list = rtl::New<TActionList>(form.get());
    auto* action = rtl::New<TAction>(list);
    action->SetActionList(list);
    action->SetShortCut(TextToShortCut(u"F5"));
    action->SetOnExecute(rtl::TNotifyEvent(&executes, &TExecutes::Execute));
    auto* control = Add<TEntryControl>(form.get(), 10, 10, 160, 24);
    control->SetFocus();
    GtkWidget* toplevel = GTK_WIDGET(form->fmx::TForm::GetHandle()->Wnd().GtkHandle());
    ASSERT_TRUE(WaitFor([&] { return gtk_widget_is_focus(control->Entry()); }));
    EXPECT_EQ(form->fmx::TForm::GetHandle()->Wnd().FocusWidget(), control->Entry());

    testsupport::PressGtkKey(toplevel, GDK_KEY_a);
    testsupport::PressGtkKey(toplevel, GDK_KEY_F5);
    testsupport::PressGtkKey(toplevel, GDK_KEY_b);
    // The action answered its key, and the entry still had every key.
    EXPECT_EQ(executes.Count, 1);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(control->Entry())), "ab");
}

// Writes down the focus entries and exits of the controls it is given.
struct TFocusLog {
    std::vector<std::string> Steps;
    void Enter(rtl::TObject* sender) { Steps.push_back("enter " + name(sender)); }
    void Exit(rtl::TObject* sender) { Steps.push_back("exit " + name(sender)); }
    void Watch(fmx::TControl* control, const char16_t* name)
    {
        control->SetName(name);
        control->SetOnEnter(rtl::TNotifyEvent(this, &TFocusLog::Enter));
        control->SetOnExit(rtl::TNotifyEvent(this, &TFocusLog::Exit));
    }
    static std::string name(rtl::TObject* sender)
    {
        return rtl::ToUtf8(static_cast<rtl::TComponent*>(sender)->GetName());
    }
};

TEST_F(NativeView, TheFormsFocusFollowsTheEntryAndLeavesItWithTheKeys)
{
    TFocusLog log;   // outlives the form, whose freeing takes the focus away
    auto form = ShowNewForm();
    auto [first, control, last] = AddTabStops(*form);
    log.Watch(first, u"First");
    log.Watch(control, u"Entry");
    log.Watch(last, u"Last");
    native::TNativeWindow& wnd = form->fmx::TForm::GetHandle()->Wnd();
    first->SetFocus();
    ASSERT_EQ(form->GetFocused(), first);
    log.Steps.clear();

    // A click on the entry gives it GTK's focus; the form's focus follows.
    gtk_widget_grab_focus(control->Entry());
    EXPECT_EQ(form->GetFocused(), control);
    EXPECT_EQ(log.Steps, (std::vector<std::string> { "exit First", "enter Entry" }));
    // The form's tab order goes on from the entry, and the keys leave the entry with it.
    log.Steps.clear();
    form->SelectNext(form->GetFocused(), true, true);
    EXPECT_EQ(form->GetFocused(), last);
    EXPECT_EQ(log.Steps, (std::vector<std::string> { "exit Entry", "enter Last" }));
    EXPECT_FALSE(gtk_widget_is_focus(control->Entry()));
    EXPECT_EQ(wnd.FocusWidget(), wnd.AreaWidget());
    // Focused again, by the form this time: the entry has the keys; nothing is entered twice.
    log.Steps.clear();
    control->SetFocus();
    EXPECT_TRUE(gtk_widget_is_focus(control->Entry()));
    EXPECT_EQ(log.Steps, (std::vector<std::string> { "exit Last", "enter Entry" }));
    // An entry that is no tab stop takes the form's focus on a click all the same.
    control->SetTabStop(false);
    first->SetFocus();
    gtk_widget_grab_focus(control->Entry());
    EXPECT_EQ(form->GetFocused(), control);
}

TEST_F(NativeView, APressOnNothingThatTakesTheFocusLeavesTheKeysWithTheEntry)
{
    auto form = ShowNewForm();
    auto* control = Add<TEntryControl>(form.get(), 20, 20, 160, 28);
    Add<THostPanel>(form.get(), 20, 120, 100, 40);   // a panel with no tab stop
    auto* focusable = Add<THostPanel>(form.get(), 200, 120, 100, 40);
    focusable->SetTabStop(true);
    native::TNativeWindow& wnd = form->fmx::TForm::GetHandle()->Wnd();
    auto* toplevel = static_cast<GtkWidget*>(wnd.GtkHandle());
    auto* area = static_cast<GtkWidget*>(wnd.AreaWidget());
    control->SetFocus();
    ASSERT_TRUE(gtk_widget_is_focus(control->Entry()));
    struct TCase {
        const char* Where;
        double X, Y;
        bool EntryKeeps;
    };
    const TCase cases[] = { { "the form", 300, 20, true }, { "a panel without tab stop", 50, 140, true },
        { "a control that takes the focus", 250, 140, false } };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Where);
        control->SetFocus();
        gtk_entry_set_text(GTK_ENTRY(control->Entry()), "");
        testsupport::ClickGtk(area, c.X, c.Y);
        EXPECT_EQ(form->GetFocused() == control, c.EntryKeeps);
        EXPECT_EQ(gtk_widget_is_focus(control->Entry()) != 0, c.EntryKeeps) << "GTK's keys agree with the form";
        testsupport::PressGtkKey(toplevel, GDK_KEY_x);
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(control->Entry())), c.EntryKeeps ? "x" : "");
    }
}

TEST_F(NativeView, TabInTheEntryMovesAlongTheFormsTabOrderAndTheKeysGoWithIt)
{
    auto form = ShowNewForm();
    auto [first, control, last] = AddTabStops(*form);
    native::TNativeWindow& wnd = form->fmx::TForm::GetHandle()->Wnd();
    auto* toplevel = static_cast<GtkWidget*>(wnd.GtkHandle());
    struct TCase {
        const char* Name;
        fmx::TControl* From;
        guint Key;
        guint State;
        fmx::TControl* To;
    };
    // GTK sends Shift+Tab as ISO_Left_Tab with Shift held.
    const TCase cases[] = {
        { "Tab from the entry", control, GDK_KEY_Tab, 0, last },
        { "Shift+Tab from the entry", control, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK, first },
        { "Tab into the entry", first, GDK_KEY_Tab, 0, control },
        { "Shift+Tab into the entry", last, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK, control },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        static_cast<TWinControl*>(c.From)->SetFocus();
        ASSERT_EQ(form->GetFocused(), c.From);
        ASSERT_EQ(gtk_widget_is_focus(control->Entry()) != 0, c.From == control);
        gtk_entry_set_text(GTK_ENTRY(control->Entry()), "");
        testsupport::PressGtkKey(toplevel, c.Key, c.State);
        EXPECT_EQ(form->GetFocused(), c.To);
        // GTK's keys agree with the form: a letter typed now reaches the entry only when
        // the entry is the form's focused control.
        EXPECT_EQ(gtk_widget_is_focus(control->Entry()) != 0, c.To == control);
        EXPECT_EQ(wnd.FocusWidget() == wnd.AreaWidget(), c.To != control);
        testsupport::PressGtkKey(toplevel, GDK_KEY_x);
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(control->Entry())), c.To == control ? "x" : "");
    }
}

class NativeViewOnScreen : public NativeView {
protected:
    // GTK gives a widget put on the layer its place and size in the next layout pass of
    // the window's frame clock; until then its input window is a pixel at the layer's
    // corner, and a click at its frame reaches what lies beneath.
    static bool LaidOut(TEntryControl& control)
    {
        GtkAllocation a {};
        gtk_widget_get_allocation(control.Entry(), &a);
        const rtl::TRect frame = control.Frame();
        return gtk_widget_get_mapped(control.Entry()) && a.x == frame.Left && a.y == frame.Top
            && a.width >= frame.Width() && a.height >= frame.Height();
    }
    // A left click through the X server (XTest) at a point of the form's drawing area.
    // A synchronous move waits for the pointer to move, so a pointer that is there
    // already (the click before was at the same point) steps aside first; xdotool
    // would otherwise wait many seconds for a motion that never comes.
    static void Click(native::TNativeWindow& wnd, int x, int y)
    {
        const rtl::TPoint origin = wnd.AreaOrigin();
        const std::string at = std::to_string(origin.X + x) + " " + std::to_string(origin.Y + y);
        const std::string command = "eval $(xdotool getmouselocation --shell); if [ \"$X $Y\" = \"" + at
            + "\" ]; then xdotool mousemove --sync " + std::to_string(origin.X + x + 1) + " "
            + std::to_string(origin.Y + y) + "; fi; xdotool mousemove --sync " + at + " click 1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};

struct TPressLog {
    int Count = 0;
    void Down(rtl::TObject*, TMouseButton, TShiftState, int, int) { ++Count; }
};

TEST_F(NativeViewOnScreen, AClickBesideTheEntryPassesThroughToTheForm)
{
    auto form = ShowNewForm();
    auto* control = Add<TEntryControl>(form.get(), 20, 20, 160, 28);
    auto* panel = Add<THostPanel>(form.get(), 20, 120, 100, 40);
    native::TNativeWindow& wnd = form->fmx::TForm::GetHandle()->Wnd();
    ASSERT_TRUE(WaitFor([&] { return LaidOut(*control) && wnd.IsVisible(); }));
    TPressLog log;
    panel->SetOnMouseDown(TMouseEvent(&log, &TPressLog::Down));
    // The host layer covers the whole drawing area; where it has no widget the click
    // goes through to the form's panel.
    Click(wnd, 50, 140);
    EXPECT_TRUE(WaitFor([&] { return log.Count == 1; }));
    EXPECT_FALSE(gtk_widget_is_focus(control->Entry()));
}

TEST_F(NativeViewOnScreen, AClickOnTheEntryGivesItTheFocus)
{
    auto form = ShowNewForm();
    auto* control = Add<TEntryControl>(form.get(), 20, 20, 160, 28);
    auto* panel = Add<THostPanel>(form.get(), 20, 120, 100, 40);
    native::TNativeWindow& wnd = form->fmx::TForm::GetHandle()->Wnd();
    ASSERT_TRUE(WaitFor([&] { return LaidOut(*control) && wnd.IsVisible(); }));
    TPressLog log;
    panel->SetOnMouseDown(TMouseEvent(&log, &TPressLog::Down));
    Click(wnd, 60, 34);
    EXPECT_TRUE(WaitFor([&] { return gtk_widget_is_focus(control->Entry()); }));
    EXPECT_EQ(form->GetFocused(), control) << "the form's focus follows the click";
    EXPECT_EQ(log.Count, 0);
    // A click on the form's panel then reaches the form; the panel takes no focus, so
    // the entry keeps the form's focus and the keys.
    Click(wnd, 50, 140);
    EXPECT_TRUE(WaitFor([&] { return log.Count == 1; }));
    EXPECT_EQ(form->GetFocused(), control);
    EXPECT_TRUE(gtk_widget_is_focus(control->Entry()));
    // A click on a panel that takes the focus takes the keys back.
    panel->SetTabStop(true);
    Click(wnd, 50, 140);
    EXPECT_TRUE(WaitFor([&] { return log.Count == 2; }));
    EXPECT_TRUE(WaitFor([&] { return !gtk_widget_is_focus(control->Entry()); }));
    EXPECT_EQ(form->GetFocused(), panel);
    // Keys through the X server: Tab from the entry moves the form's focus and the keys
    // together, and Shift+Tab brings both back.
    control->SetTabStop(true);
    Click(wnd, 60, 34);
    ASSERT_TRUE(WaitFor([&] { return gtk_widget_is_focus(control->Entry()); }));
    gtk_entry_set_text(GTK_ENTRY(control->Entry()), "");
    ASSERT_EQ(std::system("xdotool key Tab type y"), 0);
    EXPECT_TRUE(WaitFor([&] { return form->GetFocused() == panel; }));
    EXPECT_FALSE(gtk_widget_is_focus(control->Entry()));
    ASSERT_EQ(std::system("xdotool key shift+Tab type z"), 0);
    EXPECT_TRUE(WaitFor([&] { return std::string(gtk_entry_get_text(GTK_ENTRY(control->Entry()))) == "z"; }));
    EXPECT_EQ(form->GetFocused(), control);
}

}
