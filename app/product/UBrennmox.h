#pragma once

#include "conversion/cmdline/UDBConvertApp.h"

// The application of the database-to-database product: DB2 on both sides,
// its session object factory, ISO date texts from database readers, and
// the window run.
class TBrennmox : public TDBConvertApp {
    LVX_CLASS(TBrennmox)
public:
    // Titles the window framework's application "Lantrovex", shows the
    // main window and runs the event loop until the main window is closed;
    // the main window and its children are gone when it returns.
    void RunGui() override;
    // The window mode's update notice (TNotifyUpdateDlg).
    void StartUpdateNotice() override;
    TConvertSessionObjectFactory* CreateSessionObjectFactory() override;
    bool UseIsoDateTimeText() override { return true; }
    void SetSourceDbKind() override { SourceDbKind = QStringLiteral("DB2"); }
    void SetTargetDbKind() override { TargetDbKind = QStringLiteral("DB2"); }
};
