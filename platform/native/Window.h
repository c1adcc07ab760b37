// A top-level window of the window system: a GTK window holding a drawing area, with a
// menu bar and a toolbar above it when it has them, and a layer above the drawing area
// for hosted GTK widgets. What happens in the drawing area
// (paint, input, focus, size, close) is handed to its client, the platform form.
#pragma once

#include "platform/native/Forward.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

#include <memory>
#include <vector>

namespace native {

// Frees a cairo surface (keeps cairo's header out of this one).
struct TSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const;
};
using TSurfacePtr = std::unique_ptr<cairo_surface_t, TSurfaceDeleter>;

// What a window asks of the object it shows. Called on the main thread from GTK's
// handlers, each inside Guarded: an exception goes to the application's handling.
class IWindowClient {
public:
    virtual ~IWindowClient() = default;
    // Draw the area `dirty` (drawing-area coordinates) on `context`.
    virtual void WindowPaint(cairo_t* context, const rtl::TRect& dirty) = 0;
    // A mouse, key or focus event, already recorded as the current event. Answers
    // whether the event was used: a key that nothing used (false) goes on to GTK's own
    // handling of the window (its accelerators, mnemonics and key bindings).
    virtual bool WindowInput(const TInputEvent& event) = 0;
    // The drawing area now has this size.
    virtual void WindowResized(int width, int height) = 0;
    // The window's top-left corner is now at this screen point.
    virtual void WindowMoved(int left, int top) = 0;
    // The user asked to close the window; it stays until the client hides or frees it.
    virtual void WindowCloseRequest() = 0;
};

// How a window is framed: the title bar and border, the functions the title bar offers and
// whether the window manager treats it as a tool window.
struct TWindowFrame {
    bool Decorated = true;
    bool Resizable = true;
    bool Minimize = true;
    bool Maximize = true;
    bool Utility = false;
    bool operator==(const TWindowFrame&) const = default;
};

// The size limits given to the window manager: a maximum of G_MAXINT means none in that
// direction; no maximum hint at all when neither direction has one.
struct TSizeHints {
    bool HasMin = false;
    bool HasMax = false;
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
};

class TNativeWindow {
public:
    // Creates the window hidden. The window system must be initialised (Initialize).
    explicit TNativeWindow(IWindowClient& client);
    ~TNativeWindow();
    TNativeWindow(const TNativeWindow&) = delete;
    TNativeWindow& operator=(const TNativeWindow&) = delete;

    IWindowClient& Client() const { return FClient; }

    void SetTitle(rtl::StringView title);
    // Screen position of the window and size of its drawing area.
    void SetBounds(const rtl::TRect& bounds);
    rtl::TRect GetBounds() const { return FBounds; }

    // Limits of the drawing area's size; 0 or less means no limit (no minimum, or an
    // unlimited maximum in that direction).
    void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight);
    const TSizeHints& GetSizeHints() const { return FSizeHints; }
    void SetFrame(const TWindowFrame& frame);
    const TWindowFrame& GetFrame() const { return FFrame; }
    // 0 transparent .. 1 opaque.
    void SetOpacity(double opacity);
    double GetOpacity() const;
    // The window stays above `owner` (nullptr: none) and, while modal, blocks input to
    // the application's other windows.
    void SetTransientFor(TNativeWindow* owner);
    void SetModal(bool modal);
    // The widget inside the window that has the keyboard focus (a GtkWidget), or nullptr.
    void* FocusWidget() const;
    // The GtkDrawingArea forms paint on.
    void* AreaWidget() const { return FArea; }
    // The layer above the drawing area that hosted widgets sit on (a GtkFixed in the
    // drawing area's coordinates); input passes through it where it has no widget.
    void* HostLayer() const { return FHostLayer; }
    // Puts a widget (a menu bar) above the drawing area; nullptr removes the one there.
    void SetMenuBar(void* widget);
    void* GetMenuBar() const { return FMenuBar; }
    // Shows the toolbar below the menu bar and above the drawing area (nullptr: none).
    // The drawing area keeps its size: the window grows by the toolbar. A toolbar shows
    // in one window at most; a window or toolbar that goes takes it off.
    void SetToolbar(TToolbar* toolbar);
    TToolbar* Toolbar() const { return FToolbar; }
    // The drawing area's top-left corner in screen coordinates (the menu bar and the
    // toolbar above it move it down from the window's).
    rtl::TPoint AreaOrigin() const;

    // Every pointer event goes to this window until the grab ends (a drag session);
    // false when the window is not shown.
    bool GrabPointer();
    void UngrabPointer();

    void Show();
    void Hide();
    bool IsVisible() const;

    // Asks for the whole drawing area, or a part of it, to be painted.
    void Invalidate();
    void InvalidateRect(const rtl::TRect& rect);
    // True from an invalidation until the paint that answers it.
    bool NeedsDisplay() const { return FNeedsDisplay; }
    // Paints what is invalid now, without waiting for the main loop; nothing when the
    // window is not shown.
    void DisplayIfNeeded();

    // Raises the window and asks for the keyboard focus.
    void Activate();
    // True while the window has the keyboard focus (the key window).
    bool IsActive() const { return FActive; }
    // The shown window that had the keyboard focus last (it may have it still), or
    // nullptr. Right after a dialog closes, the focus has not come back yet: what opens
    // then belongs to this one.
    static TNativeWindow* LastActive();

    // The window's pixels as the X server holds them: what was last painted on the
    // screen. Null when the window is not shown.
    TSurfacePtr Capture() const;

    // The GtkWindow, for other code of this layer (dialogs' parent).
    void* GtkHandle() const { return FWindow; }
    // The GdkWindow of the top-level window and of the drawing area; nullptr until the
    // window is realized.
    void* GdkToplevelHandle() const;
    void* GdkAreaHandle() const;

    // Every window of ours that exists, oldest first.
    static const std::vector<TNativeWindow*>& AllWindows();
    // Puts the application's current cursor (native::SetApplicationCursor) on the window.
    void ApplyCursor();

private:
    struct Handlers;
    // The window's focus went to the widget: the hosted view holding it tells its owner.
    void viewFocused(void* widget);
    friend struct Handlers;
    // 2 when a press continues a click within GTK's double-click time and distance.
    int clickCountOf(uint32_t time, int button, double x, double y);

    // Window functions and type hints reach the GdkWindow once it exists.
    void applyFrameToGdk();
    // The height the menu bar and a shown toolbar add above the drawing area.
    int chromeHeight() const;
    // The drawing area's limits as the window's (GTK applies them to the whole window).
    void applySizeHints();
    // The menu bar or the toolbar came, went or changed its height: the drawing area
    // keeps its size.
    friend class TToolbar;
    void chromeChanged();

    IWindowClient& FClient;
    void* FWindow = nullptr;        // GtkWindow
    void* FBox = nullptr;           // GtkBox: the menu bar slot, the toolbar, the drawing area
    void* FArea = nullptr;          // GtkDrawingArea
    void* FOverlay = nullptr;       // GtkOverlay: the drawing area below the host layer
    void* FHostLayer = nullptr;     // GtkFixed
    void* FMenuBar = nullptr;       // the widget in the menu bar slot, or nullptr
    TToolbar* FToolbar = nullptr;   // shown below the menu bar, or nullptr
    TSizeHints FSizeHints;
    TWindowFrame FFrame;
    rtl::TRect FBounds { 0, 0, 200, 150 };
    bool FNeedsDisplay = false;
    bool FActive = false;
    // The last button press, for telling a double click from two single ones.
    uint32_t FLastPressTime = 0;
    int FLastPressButton = 0;
    double FLastPressX = 0;
    double FLastPressY = 0;
    int FLastClickCount = 0;
    // Dead keys and compose sequences go through a simple input-method context; what it
    // commits is typed as the text of the key that ends the sequence.
    void* FInputMethod = nullptr;   // GtkIMContext, one reference held
    bool FComposing = false;
    rtl::String FCommitted;
};

// ---- Hosted views: GTK widgets placed on a window's host layer ----
// A view is a GtkWidget its owner holds one reference on (RetainView, ReleaseView). Its
// frame is in the drawing area's coordinates.

// Takes the owner's reference on the widget (sinking a floating one); returns it.
void* RetainView(void* widget);
void ReleaseView(void* widget);
// The host layer the view is on, or nullptr.
void* ViewSuperview(void* widget);
// Puts the view on the window's host layer at the frame (leaving any other first).
void AddViewToWindow(void* widget, TNativeWindow& window, const rtl::TRect& frame);
void RemoveViewFromSuperview(void* widget);
// The view's position on its layer and its requested size.
rtl::TRect ViewFrame(void* widget);
// Moves and sizes the view (each call counts in ViewFrameChanges).
void SetViewFrame(void* widget, const rtl::TRect& frame);
uint64_t ViewFrameChanges();
void SetViewHidden(void* widget, bool hidden);
bool ViewHidden(void* widget);
// Gives the view the keyboard focus of its window.
void MakeViewFocused(void* widget);
// Gives the keyboard focus back to the drawing area of the view's window when the view,
// or a widget inside it, has it.
void ResignViewFocus(void* widget);
// Called when the view, or a widget inside it, takes its window's keyboard focus (a click
// on it, GTK's own focus moves); a handler of nullptr forgets it.
using TViewFocusHandler = void (*)(void* data);
void SetViewFocusHandler(void* widget, TViewFocusHandler handler, void* data);
// The window the widget is hosted in, or nullptr.
TNativeWindow* WindowOfView(void* widget);

}
