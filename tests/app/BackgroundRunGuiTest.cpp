// The data windows' runs on a worker thread: the work runs off the UI
// thread while the event loop turns, what it posts arrives in order before
// the run returns, an escaping exception is raised again as it was, and the
// user's input is dropped meanwhile (save to a modal window opened
// meanwhile and to the widgets admitted, such as a Stop button).
#include "core/ui/UBackgroundRun.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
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
    run.Run([&] {
        workThread = QThread::currentThread();
        while (!finish)
            QThread::msleep(5);
        for (int i = 1; i <= 100; ++i)
            run.Post([&shown, i] { shown << QString::number(i); });
    });
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_GE(ticks, 3);
    ASSERT_EQ(shown.size(), 100);
    EXPECT_EQ(shown.first(), QStringLiteral("1"));
    EXPECT_EQ(shown.last(), QStringLiteral("100"));

    // An exception that escapes the work ends it and is raised again as it
    // was: a database failure keeps its SQLSTATE and the loss of the transaction.
    bool after = false;
    try {
        run.Run([&] {
            throw Exception(QStringLiteral("the server went away"), QStringLiteral("08S01"), true);
            after = true;
        });
        ADD_FAILURE() << "nothing raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("the server went away"));
        EXPECT_EQ(e.SqlState(), QStringLiteral("08S01"));
        EXPECT_TRUE(e.TransactionLost());
    }
    EXPECT_FALSE(after);
    EXPECT_THROW(run.Run([] { throw 42; }), int);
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

TEST(BackgroundRunGuiTest, AnAdmittedButtonTakesClicksWhileTheRestIsRefusedAndEachRefusalIsTold)
{
    QWidget window;
    auto* stop = new QPushButton(QStringLiteral("Stop"), &window);
    auto* other = new QPushButton(QStringLiteral("Other"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(stop);
    layout->addWidget(other);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int stops = 0;
    int others = 0;
    QObject::connect(stop, &QPushButton::clicked, [&] { ++stops; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++others; });

    TBackgroundRun run;
    run.Admitted = {stop};
    int refused = 0;
    QObject::connect(&run, &TBackgroundRun::InputRefused, [&] { ++refused; });
    std::atomic<bool> stopped{false};
    QTimer::singleShot(20, [&] {
        // Through the window system, as a mouse clicks: the window first.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, other->mapTo(&window, other->rect().center()));
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, stop->mapTo(&window, stop->rect().center()));
        QTest::mouseClick(other, Qt::LeftButton);
        stopped = true;
    });
    run.Run([&] {
        while (!stopped)
            QThread::msleep(5);
    });
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(refused, 2);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(others, 1);
}

} // namespace
