// The platform printer: the list of printer devices from a printer service, the active
// device and its index.
#pragma once

#include "platform/rtl/String.h"
#include "platform/rtl/SysUtils.h"

#include <memory>
#include <vector>

namespace fmx {

RTL_EXCEPTION_CLASS(EPrinter, rtl::Exception);

// One printer of the list; the printer owns its devices.
class TPrinterDevice {
public:
    explicit TPrinterDevice(rtl::String title) : FTitle(std::move(title)) { }
    const rtl::String& Title() const { return FTitle; }

private:
    rtl::String FTitle;
};

// Where the printer list comes from: the print system in the program, a fixed list in
// tests.
class IPrinterService {
public:
    virtual ~IPrinterService() = default;
    // The printer names and the position of the default one (-1 when none).
    virtual std::vector<rtl::String> PrinterNames(int& defaultIndex) = 0;
};

class TPrinter {
public:
    explicit TPrinter(IPrinterService& service) : FService(service) { }
    // The devices, read from the service on first use.
    int Count();
    // EPrinter "Printer index out of range" outside the list.
    TPrinterDevice* Printers(int index);
    // The active device; when none is, the default printer (else the first) is made
    // active; null when there is no printer at all.
    TPrinterDevice* ActivePrinter();
    // A device of this printer's list; EPrinter otherwise.
    void SetActivePrinter(TPrinterDevice* device);
    // -1 while none is active.
    int ActivePrinterIndex() const { return FActiveIndex; }
    void SelectDefaultPrinter();
    // Reads the list again; the active device is kept when its name is still listed.
    void RefreshPrinterDevices();

private:
    void devicesNeeded();
    IPrinterService& FService;
    bool FRead = false;
    std::vector<std::unique_ptr<TPrinterDevice>> FDevices;
    int FDefaultIndex = -1;
    int FActiveIndex = -1;
};

// The program's printer over the print system's list (made on first use).
TPrinter& Printer();
// Replaces the service behind Printer() (null: the print system's); the printer reads
// the list again.
void SetPrinterService(IPrinterService* service);

}
