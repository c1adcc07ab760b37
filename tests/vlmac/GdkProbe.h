// What the tests ask of GDK and Xlib directly. Kept in a unit of its own: GLib's TRUE
// and FALSE macros would clash with the Windows-style layer's constants.
#pragma once

#include <array>

namespace testsupport {

// The size of a GdkPixbuf, and the R, G, B and A bytes of one of its pixels (a pixbuf
// without alpha gives 255).
int PixbufWidth(const void* pixbuf);
int PixbufHeight(const void* pixbuf);
std::array<int, 4> PixbufPixel(const void* pixbuf, int x, int y);

// The cursor GDK shows on a GdkWindow (nullptr: none of its own).
void* GdkWindowCursor(void* gdkWindow);
// Moves the pointer to a screen point and waits until X reports it there.
bool WarpPointer(int x, int y);
// The default screen's size and the number of screens, as Xlib reports them.
int XScreenWidth();
int XScreenHeight();
int XScreenCount();
// A plain X window of no toolkit, as another program would show it; mapped and raised
// before this returns. DestroyForeignWindow takes it away.
unsigned long MapForeignWindow(int x, int y, int width, int height);
void DestroyForeignWindow(unsigned long window);

}
