/*
 * Tests of the native window layer: key values mapped to virtual keys, input injected through
 * DispatchInput or through GTK's own event path reaching an IWindowClient, painting and capture
 * read back from the X server, exceptions raised in callbacks, close requests and the monitor
 * list. A recording client counts paints, stores every input and size, and can throw from paint or
 * input so the exception handler can be tested. The fixture opens the test display in SetUp and
 * clears the exception handler in TearDown. Tests that show a window first run the loop with
 * RunLoopUntil until the first paint, and only then send events to its GDK window.
 */
#include "platform/native/Callbacks.h"
#include "platform/native/Display.h"
#include "platform/native/Input.h"
#include "platform/native/Window.h"
#include "platform/rtl/SysUtils.h"
#include "tests/native/GtkInput.h"
#include "tests/native/TestDisplay.h"

#include <cairo.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace native;
using testsupport::RunLoopUntil;

namespace {

// Writes down what the window hands it; paints its area in one colour.
class TRecordingClient : public IWindowClient {
public:
    void WindowPaint(cairo_t* cr, const rtl::TRect&) override
    {
        // Counted before the possible throw, so a paint that raises still shows in Paints.
        ++Paints;
        if (ThrowOnPaint)
            throw rtl::Exception(u"paint failed");
        // The solid blue fill is what the capture test reads back from the first pixel.
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_paint(cr);
    }
    bool WindowInput(const TInputEvent& event) override
    {
        // Recorded before the possible throw, so the accelerator test sees the key in Inputs even
        // in the case where the client raises.
        Inputs.push_back(event);
        if (ThrowOnInput)
            throw rtl::Exception(u"input failed");
        // The window takes this answer as whether the key was consumed; false lets it go on to
        // GTK's accelerators.
        return Used;
    }
    void WindowResized(int width, int height) override { Sizes.push_back({ width, height }); }
    void WindowMoved(int, int) override { }
    void WindowCloseRequest() override { ++CloseRequests; }

    int Paints = 0;
    bool ThrowOnPaint = false;
    bool ThrowOnInput = false;
    // What WindowInput answers.
    bool Used = true;
    int CloseRequests = 0;
    std::vector<TInputEvent> Inputs;
    std::vector<std::pair<int, int>> Sizes;
};

class NativeWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testsupport::OpenTestDisplay()) << "no X display: run under xvfb-run"; }
    // Without this reset, a handler set by one test, such as recordHandled, would keep catching
    // exceptions in the tests that run after it.
    void TearDown() override { SetExceptionHandler(nullptr); }

    // KeyCode is left unset on purpose: the tests check that dispatching fills it in from the key
    // value.
    TInputEvent keyEvent(TNativeWindow& window, TInputKind kind, uint32_t keyValue, rtl::String text, uint32_t modifiers)
    {
        TInputEvent e;
        e.Kind = kind;
        e.Window = &window;
        e.KeyValue = keyValue;
        e.Text = std::move(text);
        e.Modifiers = modifiers;
        return e;
    }
};

// Shared by the tests that install recordHandled; each clears it before setting the handler.
std::vector<rtl::String> handledMessages;
// Installed as the exception handler; the bare throw rethrows the exception being handled, so it
// may only be called from inside a catch. An exception not derived from rtl::Exception leaves this
// function again.
void recordHandled()
{
    try {
        throw;
    } catch (const rtl::Exception& e) {
        handledMessages.push_back(e.Message());
    }
}

}

TEST(VirtualKeys, LettersByCharacterNamedKeysByValueTheRestByPosition)
{
    struct Case {
        uint32_t keyValue;
        uint16_t hardwareCode;   // X key code: the Linux input code + 8; 0 when injected without one
        uint16_t vk;
    };
    static const Case cases[] = {
        { 'a', 38, 0x41 },        // letters: the capital of the character typed
        { 'Z', 52, 0x5A },
        { 'z', 29, 0x5A },        // German layout: z where the US layout has y
        { 'a', 0, 0x41 },         // ... with or without a position
        { '7', 16, 0x37 },        // the digit row by position
        { '&', 16, 0x37 },        // shifted digit on the US layout
        { '/', 16, 0x37 },        // shifted 7 on the German layout
        { '7', 0, 0 },            // no position: no virtual key
        { 0x00df, 20, 0xBD },     // German sharp s where US has minus
        { 0x00e4, 48, 0xDE },     // German a-umlaut where US has the apostrophe
        { ';', 47, 0xBA },
        { '?', 61, 0xBF },
        { '<', 94, 0xA7 },        // the ISO key beside the left Shift
        { 0xffb3, 89, 0x63 },     // KP_3 -> VK_NUMPAD3
        { 0xffab, 86, 0x6B },     // KP_Add
        { 0xff0d, 36, 0x0D },     // Return
        { 0xff8d, 104, 0x0D },    // KP_Enter
        { 0xff09, 23, 0x09 },     // Tab
        { 0xfe20, 23, 0x09 },     // ISO_Left_Tab: Shift+Tab is still Tab
        { 0xff08, 22, 0x08 },     // BackSpace
        { 0xff1b, 9, 0x1B },      // Escape
        { 0xff51, 113, 0x25 },    // Left
        { 0xff96, 83, 0x25 },     // KP_Left (Num Lock off): a navigation key
        { 0xffff, 119, 0x2E },    // Delete
        { 0xff63, 118, 0x2D },    // Insert
        { 0xff6a, 146, 0x2D },    // Help plays Insert
        { 0xff0b, 0, 0x90 },      // Clear plays Num Lock
        { 0xff7f, 77, 0x90 },     // Num_Lock
        { 0xffbe, 67, 0x70 },     // F1
        { 0xffd0, 0, 0x82 },      // F19
        { 0xffd1, 0, 0 },         // F20: in neither table
        { ' ', 65, 0 },           // Space, the modifiers and Pause: none either
        { 0xffe3, 37, 0 },        // Control_L
        { 0xffeb, 133, 0 },       // Super_L
        { 0xff13, 127, 0 },       // Pause
        { 0, 0, 0 },
    };
    for (const Case& c : cases) {
        // The key value is printed in hex and the hardware code in decimal, matching how the table
        // writes them, so a failing row is easy to find.
        SCOPED_TRACE(testing::Message() << std::hex << c.keyValue << " at " << std::dec << c.hardwareCode);
        EXPECT_EQ(VirtualKeyOf(c.keyValue, c.hardwareCode), c.vk);
    }
}

TEST_F(NativeWindow, InjectedInputBecomesTheCurrentEventAndReachesTheClient)
{
    TRecordingClient client;
    TNativeWindow window(client);
    // Control and Shift do not change the virtual key: 'a' still maps to 0x41, as in the table's
    // letter rows.
    DispatchInput(keyEvent(window, TInputKind::KeyDown, 'a', u"a", modControl | modShift));

    const TInputEvent& current = CurrentEvent();
    EXPECT_EQ(current.Kind, TInputKind::KeyDown);
    EXPECT_EQ(current.Window, &window);
    EXPECT_EQ(current.KeyCode, 0x41);   // filled in by the funnel
    EXPECT_EQ(current.KeyValue, uint32_t('a'));
    EXPECT_EQ(current.Text, u"a");
    EXPECT_EQ(current.Modifiers, uint32_t(modControl | modShift));
    ASSERT_EQ(client.Inputs.size(), 1u);
    EXPECT_EQ(client.Inputs[0].KeyCode, 0x41);

    // An event with no Window still becomes the current event, but no client is given it, so the
    // count stays at 1.
    TInputEvent orphan;
    orphan.Kind = TInputKind::MouseMove;
    orphan.X = 5;
    DispatchInput(orphan);   // no window: recorded, delivered nowhere
    EXPECT_EQ(CurrentEvent().X, 5);
    EXPECT_EQ(client.Inputs.size(), 1u);
}

TEST_F(NativeWindow, FreeingTheWindowClearsItFromTheCurrentEvent)
{
    TRecordingClient client;
    auto window = std::make_unique<TNativeWindow>(client);
    DispatchInput(keyEvent(*window, TInputKind::KeyUp, 0xff0d, u"\r", 0));
    // Destroying the window while the current event names it must null that pointer; the KeyCode
    // of the Return key stays.
    window.reset();
    EXPECT_EQ(CurrentEvent().Window, nullptr);
    EXPECT_EQ(CurrentEvent().KeyCode, 0x0D);
}

// Reads pixels back from the X server: the test runner gives such suites a display that no
// other test draws on.
class NativeWindowOnScreen : public NativeWindow { };

TEST_F(NativeWindowOnScreen, ShownWindowIsPaintedAndCapturedFromTheServer)
{
    TRecordingClient client;
    TNativeWindow window(client);
    window.SetTitle(u"capture");
    window.SetBounds({ 10, 20, 10 + 64, 20 + 48 });
    // Capture returns an empty pointer while the window has not been shown.
    EXPECT_FALSE(window.Capture());   // not shown yet
    window.Show();
    // Waiting for the first paint ensures the server holds the window's content before it is
    // captured.
    ASSERT_TRUE(RunLoopUntil([&] { return client.Paints > 0; }));
    EXPECT_TRUE(window.IsVisible());

    native::TSurfacePtr shot = window.Capture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(cairo_image_surface_get_width(shot.get()), 64);
    EXPECT_EQ(cairo_image_surface_get_height(shot.get()), 48);
    cairo_surface_write_to_png(shot.get(), LYRIMAX_TEST_OUTPUT "/native_capture.png");
    const auto* pixel = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(shot.get()));
    // Cairo's ARGB32 pixels are native 32-bit words with blue in the low byte; masking drops
    // alpha, so the blue fill reads as 0x0000FF.
    EXPECT_EQ(pixel[0] & 0xFFFFFF, 0x0000FFu);

    // Invalidate sets NeedsDisplay, and the next paint clears it again.
    window.Invalidate();
    EXPECT_TRUE(window.NeedsDisplay());
    const int before = client.Paints;
    ASSERT_TRUE(RunLoopUntil([&] { return client.Paints > before; }));
    EXPECT_FALSE(window.NeedsDisplay());
}

TEST_F(NativeWindow, EventsSentThroughGtkPassTheFunnel)
{
    TRecordingClient client;
    TNativeWindow window(client);
    window.SetBounds({ 0, 0, 80, 60 });
    window.Show();
    ASSERT_TRUE(RunLoopUntil([&] { return client.Paints > 0; }));
    // What came while the window was shown (the pointer crossing it) is not the key's.
    client.Inputs.clear();

    // A key event as the X server would deliver it, put into GTK's own event path.
    auto* gtkWindow = static_cast<GtkWidget*>(window.GtkHandle());
    // The window is referenced because gdk_event_free drops a reference to the event's window.
    GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
    key->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(gtkWindow)));
    key->key.keyval = GDK_KEY_Escape;
    key->key.state = GDK_CONTROL_MASK;
    // An explicit time, checked below, shows that the GDK event's timestamp is carried into the
    // current event.
    key->key.time = 1234;
    gdk_event_set_device(key, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(key);
    gdk_event_free(key);

    ASSERT_EQ(client.Inputs.size(), 1u);
    EXPECT_EQ(client.Inputs[0].Kind, TInputKind::KeyDown);
    EXPECT_EQ(client.Inputs[0].KeyCode, 0x1B);
    EXPECT_EQ(client.Inputs[0].Text, u"\x1b");
    EXPECT_EQ(client.Inputs[0].Modifiers, uint32_t(modControl));
    EXPECT_EQ(CurrentEvent().Time, 1234u);
}

TEST_F(NativeWindow, PointerEventsSentThroughGtkCarryTheirButtonAndModifiers)
{
    TRecordingClient client;
    TNativeWindow window(client);
    window.SetBounds({ 0, 0, 80, 60 });
    window.Show();
    ASSERT_TRUE(RunLoopUntil([&] { return client.Paints > 0; }));
    // Pointer events go to the drawing area's window, not the top-level one, since that is where
    // the client's pointer input comes from.
    auto* area = static_cast<GtkWidget*>(window.AreaWidget());

    struct TSeen {
        TInputKind Kind;
        double X, Y;
        uint32_t Modifiers;
        int Button;
        bool operator==(const TSeen&) const = default;
    };
    const auto press = TInputKind::MouseDown;
    const auto up = TInputKind::MouseUp;
    const auto move = TInputKind::MouseMove;
    struct TCase {
        const char* Name;
        std::function<void()> Input;
        std::vector<TSeen> Expected;
    };
    // Each release carries its own button's bit, as SendGtkButton adds it; moves report button 0.
    // The drag runs in two steps from y=40 to y=-20: the first motion at 40+(-60)*1/2=10, the
    // second at -20, outside the window yet still delivered.
    const TCase cases[] = {
        { "click", [&] { testsupport::ClickGtk(area, 10, 20); },
          { { press, 10, 20, 0, 1 }, { up, 10, 20, modButton1, 1 } } },
        { "Shift+click", [&] { testsupport::ClickGtk(area, 11, 21, GDK_SHIFT_MASK); },
          { { press, 11, 21, modShift, 1 }, { up, 11, 21, modShift | modButton1, 1 } } },
        { "Ctrl+click", [&] { testsupport::ClickGtk(area, 12, 22, GDK_CONTROL_MASK); },
          { { press, 12, 22, modControl, 1 }, { up, 12, 22, modControl | modButton1, 1 } } },
        { "right press and release",
          [&] {
              testsupport::SendGtkButton(area, GDK_BUTTON_PRESS, 5, 6, 0, 3);
              testsupport::SendGtkButton(area, GDK_BUTTON_RELEASE, 5, 6, 0, 3);
          },
          { { press, 5, 6, 0, 3 }, { up, 5, 6, modButton3, 3 } } },
        { "a plain move", [&] { testsupport::MoveGtkPointer(area, 30, 40); }, { { move, 30, 40, 0, 0 } } },
        { "a drag leaving the window upwards", [&] { testsupport::DragGtk(area, 20, 40, 20, -20, 2); },
          { { press, 20, 40, 0, 1 },
            { move, 20, 10, modButton1, 0 },
            { move, 20, -20, modButton1, 0 },
            { up, 20, -20, modButton1, 1 } } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        client.Inputs.clear();
        c.Input();
        std::vector<TSeen> seen;
        for (const TInputEvent& e : client.Inputs)
            seen.push_back({ e.Kind, e.X, e.Y, e.Modifiers, e.Button });
        EXPECT_EQ(seen, c.Expected);
        // Every press is sent with GDK_CURRENT_TIME, so none may count as part of a double click.
        for (const TInputEvent& e : client.Inputs)
            EXPECT_TRUE(e.Kind != press || e.ClickCount == 1) << "presses without a time are clicks of their own";
    }
}

namespace {

// Counts activations through the int pointer given as closure data; returning TRUE reports the
// accelerator as handled.
gboolean countAccelerator(GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer data)
{
    ++*static_cast<int*>(data);
    return TRUE;
}

}

TEST_F(NativeWindow, AKeyTheClientLeavesGoesOnToTheWindowsAccelerators)
{
    struct TCase {
        const char* Name;
        bool Used;
        bool Throws;
        int Activations;
    };
    const TCase cases[] = {
        { "a used key stops at the client", true, false, 0 },
        { "a key the client leaves reaches GTK's accelerator", false, false, 1 },
        { "a key whose handling raised counts as used", false, true, 0 },
    };
    handledMessages.clear();
    // Set once for all cases; only the throwing case adds a message, so the list checked after the
    // loop holds exactly one.
    SetExceptionHandler(recordHandled);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingClient client;
        client.Used = c.Used;
        TNativeWindow window(client);
        window.SetBounds({ 0, 0, 80, 60 });
        window.Show();
        ASSERT_TRUE(RunLoopUntil([&] { return client.Paints > 0; }));
        auto* gtkWindow = static_cast<GtkWidget*>(window.GtkHandle());
        int activations = 0;
        // A fresh group per case with Ctrl+Q connected; the closure points to the local counter,
        // so the group is removed and released before that counter goes out of scope.
        GtkAccelGroup* accelerators = gtk_accel_group_new();
        gtk_accel_group_connect(accelerators, GDK_KEY_q, GDK_CONTROL_MASK, GtkAccelFlags(0),
            g_cclosure_new(G_CALLBACK(countAccelerator), &activations, nullptr));
        gtk_window_add_accel_group(GTK_WINDOW(gtkWindow), accelerators);
        client.Inputs.clear();
        // Only the key raises: a pointer event the X server sends while the window shows
        // (another test's pointer crossing it) is no part of the case.
        client.ThrowOnInput = c.Throws;

        testsupport::SendGtkKey(gtkWindow, GDK_KEY_PRESS, GDK_KEY_q, GDK_CONTROL_MASK);

        // Even when the client raises, the key is recorded first, and a raised key then counts as
        // used, so the accelerator does not fire.
        ASSERT_EQ(client.Inputs.size(), 1u) << "the client sees the key first in every case";
        EXPECT_EQ(client.Inputs[0].Kind, TInputKind::KeyDown);
        EXPECT_EQ(activations, c.Activations);
        gtk_window_remove_accel_group(GTK_WINDOW(gtkWindow), accelerators);
        g_object_unref(accelerators);
    }
    EXPECT_EQ(handledMessages, std::vector<rtl::String> { u"input failed" });
}

TEST_F(NativeWindow, AnExceptionInACallbackGoesToTheHandlerAndTheLoopGoesOn)
{
    handledMessages.clear();
    SetExceptionHandler(recordHandled);
    TRecordingClient client;
    client.ThrowOnPaint = true;
    TNativeWindow window(client);
    window.SetBounds({ 0, 0, 30, 30 });
    window.Show();
    // The loop must survive the throwing paint and call the handler with its message.
    ASSERT_TRUE(RunLoopUntil([&] { return !handledMessages.empty(); }));
    EXPECT_EQ(handledMessages[0], u"paint failed");

    // A second paint after the flag is cleared shows the loop still delivers paints after an
    // exception.
    client.ThrowOnPaint = false;
    const int before = client.Paints;
    window.Invalidate();
    EXPECT_TRUE(RunLoopUntil([&] { return client.Paints > before; }));
}

TEST_F(NativeWindow, CloseButtonAsksTheClientAndLeavesTheWindow)
{
    TRecordingClient client;
    TNativeWindow window(client);
    window.Show();
    auto* gtkWindow = static_cast<GtkWidget*>(window.GtkHandle());
    // Built like the window manager's close request; the reference taken is dropped again by
    // gdk_event_free.
    GdkEvent* close = gdk_event_new(GDK_DELETE);
    close->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(gtkWindow)));
    gtk_main_do_event(close);
    gdk_event_free(close);
    EXPECT_EQ(client.CloseRequests, 1);
    // The delete event only asks the client; the window stays visible, since closing is left to
    // the client.
    EXPECT_TRUE(window.IsVisible());
}

TEST(Monitors, TheDisplayHasAPrimaryMonitorWhoseWorkAreaLiesInside)
{
    // This test uses no fixture, so it opens the display itself.
    ASSERT_TRUE(testsupport::OpenTestDisplay());
    std::vector<TMonitor> monitors = Monitors();
    ASSERT_FALSE(monitors.empty());
    int primaries = 0;
    for (const TMonitor& m : monitors) {
        // Primary is a bool and adds 0 or 1, so exactly one monitor must be marked primary.
        primaries += m.Primary;
        EXPECT_GT(m.Bounds.Width(), 0);
        EXPECT_GE(m.WorkArea.Left, m.Bounds.Left);
        EXPECT_GE(m.WorkArea.Top, m.Bounds.Top);
        EXPECT_LE(m.WorkArea.Right, m.Bounds.Right);
        EXPECT_LE(m.WorkArea.Bottom, m.Bounds.Bottom);
    }
    EXPECT_EQ(primaries, 1);
}
