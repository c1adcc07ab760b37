// VLMac.Printers: what VCL-style code expects of the platform printer: a handle, a
// printer index and the printer device at an index. Adds no state.
#pragma once

#include "platform/fmx/Printer.h"

#include <cstdint>

namespace vlmac {

struct TPrinterHelper {
    explicit TPrinterHelper(fmx::TPrinter& printer) : FPrinter(printer) { }
    // The device at the position of the printer list (the platform's error outside).
    fmx::TPrinterDevice* GetFMXPrinter(int32_t Index) { return FPrinter.Printers(Index); }
    // The active device itself as an integer; the default printer is made active first
    // when none is.
    uintptr_t Handle() { return reinterpret_cast<uintptr_t>(FPrinter.ActivePrinter()); }
    // -1 while none is active.
    int32_t GetPrinterIndex() const { return FPrinter.ActivePrinterIndex(); }
    void SetPrinterIndex(int32_t Value) { FPrinter.SetActivePrinter(GetFMXPrinter(Value)); }

private:
    fmx::TPrinter& FPrinter;
};

}
