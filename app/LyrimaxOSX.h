// The program: the units' start-up, the application, the main window, the event loop and
// the units' shut-down, in that order. `main` runs RunLyrimax; the tests call the steps
// one by one and turn the event loop themselves in place of RunApplication.
#pragma once

namespace lyrimax {

class TImportMainForm;

// The form resources and every unit's start-up, the library's units first (once).
void StartUnits();
// The platform application, with its main form on the task bar. Raises EOSError when no
// display can be opened.
void InitializeApplication();
// The main window, created by the application from its form resource.
TImportMainForm* CreateMainForm();
// The event loop, until the main window is closed.
void RunApplication();
// Frees the application with its forms, then runs the units' shut-down in reverse order.
void FinishProgram();

// The whole program; its exit status. Without a display it says so on stderr and gives 1.
int RunLyrimax();

}
