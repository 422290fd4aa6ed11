#include "core/UApp.h"
#include "core/UExceptionHookApplication.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QEvent>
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
    ASSERT_NE(dynamic_cast<TExceptionHookApplication*>(QCoreApplication::instance()), nullptr);
    HookApp app;
    ThrowingObject target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(app.handled, (QStringList{"handler failed", "handler failed"}));
}

} // namespace
