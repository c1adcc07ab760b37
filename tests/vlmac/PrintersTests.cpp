// Printer access over a printer service: the list, the active printer and its index.
#include "platform/fmx/Printer.h"
#include "tests/native/TestDisplay.h"
#include "vlmac/Printers.h"

#include <gtest/gtest.h>

using namespace vlmac;

namespace {

// Two printers, the second one the default.
class TTwoPrinters : public fmx::IPrinterService {
public:
    // defaultIndex 1 makes "Print to File" the default printer, while the first name carries
    // non-ASCII text and a dot through the list.
    std::vector<rtl::String> PrinterNames(int& defaultIndex) override
    {
        defaultIndex = 1;
        return { u"Büro.Drucker", u"Print to File" };
    }
};

class Printers : public ::testing::Test {
protected:
    // Each test starts with this service installed, and TearDown removes it, so no later test is
    // left with a pointer into a destroyed fixture.
    void SetUp() override { fmx::SetPrinterService(&FService); }
    void TearDown() override { fmx::SetPrinterService(nullptr); }
    TTwoPrinters FService;
};

}

TEST_F(Printers, IndexAndHandle)
{
    TPrinterHelper printer(fmx::Printer());
    // No printer is active until Handle is asked for.
    EXPECT_EQ(-1, printer.GetPrinterIndex());
    // The handle makes the default printer active, and stays while it does.
    const uintptr_t handle = printer.Handle();
    // The handle is the address of the printer object at the default index.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(printer.GetFMXPrinter(1)), handle);
    EXPECT_EQ(handle, printer.Handle());
    EXPECT_EQ(1, printer.GetPrinterIndex());

    printer.SetPrinterIndex(0);
    EXPECT_EQ(0, printer.GetPrinterIndex());
    EXPECT_EQ(u"Büro.Drucker", printer.GetFMXPrinter(0)->Title());
    printer.SetPrinterIndex(1);
    EXPECT_EQ(1, printer.GetPrinterIndex());
    // Index 2 is out of range for two printers, so the call throws and the active index stays at
    // 1.
    EXPECT_THROW(printer.SetPrinterIndex(2), fmx::EPrinter);
    EXPECT_EQ(1, printer.GetPrinterIndex());
}

TEST_F(Printers, AnEmptyListHasNoActivePrinter)
{
    class TNoPrinters : public fmx::IPrinterService {
    public:
        std::vector<rtl::String> PrinterNames(int& defaultIndex) override
        {
            defaultIndex = -1;
            return {};
        }
    } none;
    // Replaces the fixture's service for this test only; TearDown still clears it.
    fmx::SetPrinterService(&none);
    TPrinterHelper printer(fmx::Printer());
    // With nothing listed, Handle gives 0 and activates nothing, and any index throws.
    EXPECT_EQ(0u, printer.Handle());
    EXPECT_EQ(-1, printer.GetPrinterIndex());
    EXPECT_THROW(printer.GetFMXPrinter(0), fmx::EPrinter);
    EXPECT_THROW(printer.SetPrinterIndex(0), fmx::EPrinter);
}

TEST(SystemPrinters, ThePrintSystemListsItsPrinters)
{
    ASSERT_TRUE(testsupport::OpenTestDisplay()) << "no X display: run under xvfb-run";
    // With no service set, Printer() reads the print system's own list.
    fmx::SetPrinterService(nullptr);
    fmx::TPrinter& system = fmx::Printer();
    TPrinterHelper printer(system);
    // GTK always offers printing to a file.
    bool toFile = false;
    for (int i = 0; i < system.Count(); ++i)
        toFile = toFile || printer.GetFMXPrinter(i)->Title() == u"Print to File";
    EXPECT_TRUE(toFile);
    const uintptr_t handle = printer.Handle();
    EXPECT_NE(0u, handle);
    EXPECT_EQ(handle, printer.Handle());
    EXPECT_GE(printer.GetPrinterIndex(), 0);
    // With fewer than two printers there is no second index to switch to.
    if (system.Count() < 2)
        GTEST_SKIP() << "the print system lists " << system.Count()
                     << " printer(s); the index round trip needs two (the test service above covers it)";
    printer.SetPrinterIndex(1);
    EXPECT_EQ(1, printer.GetPrinterIndex());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(printer.GetFMXPrinter(1)), printer.Handle());
}
