#pragma once

#include "app/forms/UFormManager.h"

#include <memory>

class QMdiArea;
class QTabBar;
class TMDIPager;

// The form manager of an MDI main window: its children and tabs through a
// pager of its own.
class TMDIFormManager : public TFormManager {
    LVX_CLASS(TMDIFormManager)
public:
    // The main window's MDI area and tab strip (not owned).
    TMDIFormManager(QMdiArea* mainForm, QTabBar* pageControl);
    ~TMDIFormManager() override;

    void ActivatePage(int index) override;
    int GetPageCount() const override;
    bool CloseAll() override;

    TMDIPager& Pager() const { return *m_pager; }
    QMdiArea* MainForm() const { return m_mainForm; }

private:
    QMdiArea* m_mainForm; // not owned
    std::unique_ptr<TMDIPager> m_pager;
};
