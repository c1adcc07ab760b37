// Mouse cursors and the pointer. GDK has cursors only per window, so the application's
// current cursor is put on every window of ours, and on each window shown later.
#pragma once

#include "platform/native/Forward.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace native {

class TNativeCursor {
public:
    // A cursor of the theme by its name ("default", "text", "crosshair", "ew-resize",
    // "ns-resize", "not-allowed", "pointer", "copy", ...). A name the theme lacks falls
    // back to the core X cursor of that role, so each of these names gives a cursor
    // even on a bare X server.
    static std::unique_ptr<TNativeCursor> FromName(const std::string& name);
    // A cursor from RGBA pixels (straight alpha, rows of width * 4 bytes). The hot spot
    // is clamped into the image. Nullptr for an empty image.
    static std::unique_ptr<TNativeCursor> FromPixels(int width, int height, std::vector<uint8_t> rgba, int hotX,
                                                     int hotY);
    // A cursor from an encoded image (PNG, GIF, ...) and a hot spot; nullptr when the
    // bytes are no image.
    static std::unique_ptr<TNativeCursor> FromImage(const std::string& bytes, int hotX, int hotY);
    ~TNativeCursor();
    TNativeCursor(const TNativeCursor&) = delete;
    TNativeCursor& operator=(const TNativeCursor&) = delete;

    // What the cursor was made from: its name, or its image and hot spot.
    const std::string& Name() const { return FName; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    const std::vector<uint8_t>& Pixels() const { return FPixels; }
    int HotX() const { return FHotX; }
    int HotY() const { return FHotY; }

    // The GdkCursor, for this layer and for tests.
    void* GdkHandle() const { return FCursor; }

private:
    TNativeCursor() = default;
    void* FCursor = nullptr;   // GdkCursor, owned
    std::string FName;
    int FWidth = 0;
    int FHeight = 0;
    std::vector<uint8_t> FPixels;
    int FHotX = 0;
    int FHotY = 0;
};

// Makes the cursor the application's current one (nullptr: the windows' default). The
// cursor must live while it is current.
void SetApplicationCursor(const TNativeCursor* cursor);
const TNativeCursor* ApplicationCursor();

// The pointer's position in screen coordinates.
rtl::TPoint PointerPosition();
// Moves the pointer to a screen point (gdk_device_warp); nothing without a display.
void WarpPointer(const rtl::TPoint& point);

// The topmost top-level window of the screen at a screen point (X's stacking order; a
// window manager's frame counts as the window it frames). Ours: that window; another
// program's window, or none: nullptr.
TNativeWindow* WindowAtPoint(const rtl::TPoint& point);

}
