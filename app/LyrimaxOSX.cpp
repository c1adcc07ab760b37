/*
 * Starts and stops the program in a fixed order: StartUnits registers the window resources once,
 * then the units and the localisation classes; the application and main window follow; and the
 * event loop runs until the window closes. FinishProgram runs on every path that got past
 * StartUnits, including the two failure exits, so the units are always shut down.
 */
#include "app/LyrimaxOSX.h"

#include "KWComponents/KWUnits.h"
#include "app/Main_LyrimaxOSX.h"
#include "platform/fmx/Application.h"
#include "platform/i18n/SiLang.h"
#include "platform/rtl/SysUtils.h"

#include <cstdio>

extern "C" void lyrimax_window_resources_register_resource(void);

namespace lyrimax {

void StartUnits()
{
    // The static initialiser runs the lambda only on the first call, so calling StartUnits again
    // does not register the resources twice.
    static const bool registered = [] {
        lyrimax_window_resources_register_resource();
        return true;
    }();
    (void)registered;
    // The library's units, then the components layer's.
    kwcomponents::InitializeUnits();
    // The localisation components, for the form resource.
    i18n::RegisterLocalizationClasses();
}

void InitializeApplication()
{
    fmx::Application().Initialize();
    vlmac::ApplicationHelper::MainFormOnTaskBar = true;
}

TImportMainForm* CreateMainForm()
{
    TImportMainForm* form = nullptr;
    // The application creates the form and fills in the pointer.
    fmx::Application().CreateForm(form);
    return form;
}

void RunApplication()
{
    fmx::Application().Run();
}

void FinishProgram()
{
    fmx::FinalizeApplication();
    kwcomponents::FinalizeUnits();
}

int RunLyrimax()
{
    StartUnits();
    // A failure here returns 1 before any window exists; FinishProgram still runs so the units
    // started above are shut down.
    try {
        InitializeApplication();
    } catch (const rtl::Exception& e) {
        std::fprintf(stderr, "Lyrimax needs a graphical display and cannot open one (%s).\n", rtl::ToUtf8(e.Message()).c_str());
        FinishProgram();
        return 1;
    }
    try {
        // The form pointer is not kept here because the application owns the form and frees it in
        // FinishProgram.
        CreateMainForm();
    } catch (const rtl::Exception& e) {
        std::fprintf(stderr, "Lyrimax cannot open its window: %s\n", rtl::ToUtf8(e.Message()).c_str());
        FinishProgram();
        return 1;
    }
    RunApplication();
    FinishProgram();
    return 0;
}

}
