/*
 * Checks that an exception thrown inside a Qt event handler reaches the application object instead
 * of leaving the event loop. ThrowingObject throws on a posted user event; the first test collects
 * the message in an overridden HandleException, the second keeps TApp's own handling and records
 * the dialog it opens. Each application enters itself in AppInstance, so it must exist before the
 * events are processed.
 */
#include "core/app/UApp.h"
#include "core/ui/UExceptionHookApplication.h"
#include "core/ui/UScreenDialogs.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

class ThrowingObject : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw Exception(QStringLiteral("handler failed"));
        return QObject::event(e);
    }
};

class HookApp : public TApp {
public:
    QStringList handled;
    HookApp() { AppInstance = this; }
    ~HookApp() override { AppInstance = nullptr; }
    void RunGui() override {}
    void HandleException(QObject*, const std::exception& e) override { handled << ExceptionMessage(e); }
};

TEST(ExceptionHook, ExceptionsFromEventHandlersReachTheApplication)
{
    // The hook sits in the application object that the test program creates; under a plain
    // QCoreApplication nothing would turn the throw into a HandleException call.
    ASSERT_NE(dynamic_cast<TExceptionHookApplication*>(QCoreApplication::instance()), nullptr);
    HookApp app;
    ThrowingObject target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    // The second event shows that delivery goes on after the first exception.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(app.handled, (QStringList{"handler failed", "handler failed"}));
}

// The window mode's own dialogs, with the modal window recorded instead of shown.
class RecordingScreenDialogs : public TScreenDialogs {
public:
    QStringList* shown;
    explicit RecordingScreenDialogs(QStringList& list) : shown(&list) {}
    int ShowModal(QDialog& dialog) override
    {
        const auto* message = dialog.findChild<QLabel*>(QStringLiteral("lblMessage"));
        *shown << QString::fromLatin1(dialog.metaObject()->className()) + u' ' +
                      (message ? message->text() : QString());
        return QDialog::Rejected;
    }
};

class WindowModeApp : public TApp {
public:
    WindowModeApp()
    {
        AppInstance = this;
        GuiMode = true;
    }
    ~WindowModeApp() override { AppInstance = nullptr; }
    void RunGui() override {}
};

TEST(ExceptionHook, AnExceptionRaisedInTheWindowModeReachesTheReportDialog)
{
    QStringList shown;
    std::unique_ptr<IDialogs> previous = SetDialogs(std::make_unique<RecordingScreenDialogs>(shown));
    WindowModeApp app;
    ThrowingObject target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // Puts the earlier dialogs back before the check; the list outlives the recorder that pointed
    // to it.
    SetDialogs(std::move(previous));
    EXPECT_EQ(shown, QStringList{QStringLiteral("TExceptionReportDlg handler failed")});
}

} // namespace
