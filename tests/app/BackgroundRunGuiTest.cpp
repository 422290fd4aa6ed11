// The SQL window's run on a worker thread: the work runs off the UI thread
// while the event loop turns, what it posts arrives in order before the
// run returns, an escaping exception comes back as a text, and the user's
// input is dropped meanwhile (save to a modal window opened meanwhile).
#include "core/ui/UBackgroundRun.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(BackgroundRunGuiTest, TheWorkRunsOffTheUiThreadWhileTheEventLoopTurnsAndItsPostsArriveInOrderFirst)
{
    TBackgroundRun run;
    std::atomic<bool> finish{false};
    QThread* workThread = nullptr;
    QStringList shown;
    QTimer ticker;
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++ticks == 3)
            finish = true; // only a turning event loop gets here
    });
    ticker.start(10);
    const QString escaped = run.Run([&] {
        workThread = QThread::currentThread();
        while (!finish)
            QThread::msleep(5);
        for (int i = 1; i <= 100; ++i)
            run.Post([&shown, i] { shown << QString::number(i); });
    });
    EXPECT_TRUE(escaped.isNull());
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_GE(ticks, 3);
    ASSERT_EQ(shown.size(), 100);
    EXPECT_EQ(shown.first(), QStringLiteral("1"));
    EXPECT_EQ(shown.last(), QStringLiteral("100"));

    // An exception that escapes the work ends it and comes back as its text.
    bool after = false;
    EXPECT_EQ(run.Run([&] {
        throw Exception(QStringLiteral("the server went away"));
        after = true;
    }),
              QStringLiteral("the server went away"));
    EXPECT_FALSE(after);
    EXPECT_EQ(run.Run([] { throw 42; }), QStringLiteral("Unknown failure"));
}

TEST(BackgroundRunGuiTest, InputMeanwhileIsDroppedNotDeliveredLaterAndANewModalWindowStillTakesIt)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QDialog notice(&window);
    auto* answer = new QLineEdit(&notice);
    {
        TInputRefusal refusal;
        QTest::keyClicks(edit, QStringLiteral("typed"));
        QTest::mouseClick(edit, Qt::RightButton);
        QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q"));
        refusal.DropPending();
        EXPECT_EQ(edit->text(), QString());

        // A window opened modally meanwhile can be answered.
        notice.setModal(true);
        notice.show();
        QTest::keyClicks(answer, QStringLiteral("ok"));
        EXPECT_EQ(answer->text(), QStringLiteral("ok"));
        QTest::keyClicks(edit, QStringLiteral("typed"));
        notice.hide();
        EXPECT_EQ(edit->text(), QString());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), QString());
    QTest::keyClicks(edit, QStringLiteral("now"));
    EXPECT_EQ(edit->text(), QStringLiteral("now"));
}

} // namespace
