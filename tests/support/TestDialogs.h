#pragma once

#include "core/dialogs/UDialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

// Answers the message boxes and modal dialogs of one test and records them;
// installed for its lifetime, the one before it restored afterwards.
// Message boxes take the queued answers in turn, then the cautious one (OK,
// No, Cancel). Modal dialogs go to the queued handlers in turn: a handler
// fills and clicks the dialog and returns its result; with none left the
// dialog is rejected.
class TestDialogs {
public:
    using ModalHandler = std::function<int(QDialog&)>;

    TestDialogs();
    ~TestDialogs();
    TestDialogs(const TestDialogs&) = delete;
    TestDialogs& operator=(const TestDialogs&) = delete;

    std::deque<TModalResult> Answers;
    std::deque<ModalHandler> Modals;
    // The text of every message box, in order.
    QStringList Messages;
    // The window title of every modal dialog, in order.
    QStringList ModalTitles;
    QStringList ExceptionReports;

    // A handler that clicks the dialog's push button of that object name
    // and returns the dialog's result.
    static ModalHandler Click(const QString& buttonName);

private:
    class Installed;
    std::unique_ptr<IDialogs> m_previous;
};
