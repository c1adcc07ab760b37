// The printers the print system offers (GTK's printer enumeration, which always offers
// "Print to File").
#pragma once

#include "platform/rtl/String.h"

#include <vector>

namespace native {

struct TPrinterInfo {
    rtl::String Name;
    bool IsDefault = false;
};

// Every printer, waiting for the print backends to answer (GLib's loop turns meanwhile,
// so timers and idle work run); empty without a display.
std::vector<TPrinterInfo> EnumeratePrinters();

}
