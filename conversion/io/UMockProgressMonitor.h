#pragma once

#include "conversion/io/UProgressMonitor.h"

// A progress monitor that shows nothing: for downloads without a window.
class TMockProgressMonitor : public TProgressMonitor {
    LVX_CLASS(TMockProgressMonitor)
public:
    void SetTotal(int) override {}
    void Progress(int) override {}
    void SetPosition(int) override {}
    void Reset() override {}
    void SetNotify(const QString&) override {}
    void SetMessage(const QString&) override {}
};
