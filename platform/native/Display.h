// The connection to the window system and the screens it shows.
#pragma once

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

#include <vector>

namespace native {

// Opens the X11 display through GTK once; False when there is no display to open.
bool Initialize();
bool IsInitialized();

struct TMonitor {
    rtl::TRect Bounds;     // screen coordinates, top-left origin
    rtl::TRect WorkArea;   // Bounds without panels and docks
    bool Primary = false;
    int WidthMM = 0;       // physical size
    int HeightMM = 0;
};

// The monitors of the display in the window system's order; the primary one is marked
// (the first when none is).
std::vector<TMonitor> Monitors();

}
