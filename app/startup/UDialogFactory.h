#pragma once

class IStartTaskActions;
class QWidget;

// The small dialogs of the main window, which owns one factory for its
// lifetime: the start-task dialog (by itself at most once a run), the about
// box and the update check of the Help menu.
class TDialogFactory {
public:
    // The start-task dialog hands its choices to the actions; both are the
    // main window's (not owned).
    TDialogFactory(IStartTaskActions& actions, QWidget* parent);

    bool StartTaskShown = false;

    // Each time the main window is shown with both sides logged on: the
    // start-task dialog, unless the user turned it off or it was shown.
    void ShowStartTaskOnce();
    // "Select Task": the start-task dialog whatever the setting says.
    void ShowStartTask();
    // Help > About.
    void ShowAboutBox();
    // Help > Check Update: the answer comes later.
    void CheckUpdate();

private:
    IStartTaskActions& m_actions;
    QWidget* m_parent;
};
