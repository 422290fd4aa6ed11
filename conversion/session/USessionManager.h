#pragma once

#include "core/rtti/UObject.h"

class TBatchFileCreator;
class TTaskSession;

// The application's entry points for saving a session, and for making a
// batch file from it right after.
class TSessionManager : public TObject {
    LVX_CLASS(TSessionManager)
public:
    // The application's; not owned. Without one no batch dialog opens.
    TBatchFileCreator* BatchFileCreator = nullptr;

    // Whether a changed session is to be saved (asks the user).
    static bool AskSaveChanged(TTaskSession& session);
    // Shows the save dialog; true when the session's file exists afterwards
    // (also when a session saved before was not saved again). Then, when
    // asked for, the batch dialog for that file. Errors of the save pass on.
    bool SaveAs(TTaskSession& session);
};

// The application's session manager, which wizards save through: set by the
// application object for its lifetime (tests set their own and clear it
// again); not owned.
extern TSessionManager* AppSessionManager;
// AppSessionManager; raises "SessionManager not create." when none is set.
TSessionManager& GetAppSessionManager();
