#pragma once

#include "core/rtti/UObject.h"

class TTaskSession;

// One save of a session: the question whether a changed session is saved,
// and the "Save Session" dialog that saves it.
class TSessionSaver : public TObject {
    LVX_CLASS(TSessionSaver)
public:
    // The session is not owned.
    explicit TSessionSaver(TTaskSession& session) : Session(&session) {}

    TTaskSession* Session;
    // "Save & Make Batch File" was chosen.
    bool MakeBatch = false;

    // True when the session is not empty, changed, and the user answers Yes
    // to "Save changed session now?".
    bool NeedSave() const;
    // Shows the dialog; when confirmed, the session is saved to the chosen
    // name (".bak" copy, recent list, models). Errors of the save pass on.
    void ShowSaveDialog();
};
