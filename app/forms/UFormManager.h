#pragma once

#include "core/rtti/UObject.h"

// The main window's one entry to its child windows: the tab pages it can
// activate and count, and closing them all.
class TFormManager : public TObject {
    LVX_CLASS(TFormManager)
public:
    virtual void ActivatePage(int index) = 0;
    virtual int GetPageCount() const = 0;
    // Closes every child window, the last first. A child may refuse (a run
    // on its stack, Cancel at its own question): then it and those before
    // it stay open and the answer is false, so a log off or an exit that
    // asked stops there.
    virtual bool CloseAll() = 0;
};
