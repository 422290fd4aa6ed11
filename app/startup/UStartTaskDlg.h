#pragma once

#include "platform/settings/MruList.h"

#include <QDialog>
#include <QPointer>
#include <array>

class IStartTaskActions;
class QCheckBox;
class QMenu;

// "Start a task - Lantrovex": the four copy wizards, the saved sessions of
// each kind with their recent files, and whether it opens by itself at
// start. Every choice is handed to the main window, then the dialog closes.
class TStartTaskDlg : public QDialog {
    Q_OBJECT
public:
    // The actions are the main window's (not owned).
    explicit TStartTaskDlg(IStartTaskActions& actions, QWidget* parent = nullptr);

    // The recent sessions of each kind, in the order of the dialog's rows
    // (mlTableSessions, mlQuerySessions, mlAllSessions, mlSimilarSessions).
    std::array<TMruList, 4> RecentLists;

private:
    void BuildControls();
    QWidget* NewSection(const QString& heading, bool sessions);
    void FillRecentMenus();
    // Runs the choice, then closes.
    void Choose(const std::function<void()>& action);

    IStartTaskActions& m_actions;
    std::array<QPointer<QMenu>, 4> m_menus;
    QPointer<QCheckBox> m_notShow;
};
