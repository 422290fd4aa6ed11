#pragma once

#include "app/product/UBrennmox.h"

// The application class of this executable.
class TLantrovex : public TBrennmox {
    LVX_CLASS(TLantrovex)
public:
    // The single application object, constructed on the first call (Run
    // frees it). A failed construction has shown its report and raises
    // EAbort; unlike TApp::Instance it never raises "TApp not create.".
    static TApp* Instance();
};

// The program entry: the process-wide services start in their fixed order,
// the application runs in the command-line mode (any argument; a
// QCoreApplication, never a widget) or the window mode, and everything stops
// in the reverse order. Returns the process exit code: 0, or 1 after a
// failed start-up or a command-line run that did not fully succeed.
int LantrovexMain(int argc, char** argv);
