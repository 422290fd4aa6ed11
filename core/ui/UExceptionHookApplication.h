#pragma once

#include <QApplication>

// The window mode's application object: passes every exception that
// escapes an event handler to TApp::HandleException instead of letting it
// cross the event loop.
class TExceptionHookApplication : public QApplication {
public:
    TExceptionHookApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};
