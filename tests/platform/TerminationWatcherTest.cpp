/*
 * Raises each watched signal in the test process and checks how the watcher passes it on. The
 * signal is only noted when it arrives, and the callback runs later from the event loop. After the
 * first signal the earlier disposition is back, even while the watcher lives.
 */
#include "platform/process/TerminationWatcher.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <csignal>

namespace {

sighandler_t Disposition(int number)
{
    // With a null new action, sigaction only reads the current one.
    struct sigaction current {};
    sigaction(number, nullptr, &current);
    return current.sa_handler;
}

TEST(TerminationWatcherTest, ASignalReachesTheHandlerFromTheEventLoopOnceThenTheEarlierDispositionIsBack)
{
    for (int number : TTerminationWatcher::WatchedSignals()) {
        // Ignored before the watcher, so a signal after it ends nothing here.
        std::signal(number, SIG_IGN);
        QList<int> delivered;
        {
            TTerminationWatcher watcher([&](int n) { delivered << n; });
            // Only one watcher may exist at a time.
            EXPECT_THROW(TTerminationWatcher([](int) {}), Exception);
            EXPECT_NE(Disposition(number), SIG_IGN);

            std::raise(number);
            EXPECT_TRUE(delivered.isEmpty()) << "the handler itself only writes into the pipe";
            QCoreApplication::processEvents();
            EXPECT_EQ(delivered, QList<int>{number});
            EXPECT_EQ(watcher.CaughtSignal(), number);
            EXPECT_EQ(Disposition(number), SIG_IGN);

            // This second signal meets the restored SIG_IGN, so nothing more is delivered.
            std::raise(number);
            QCoreApplication::processEvents();
            EXPECT_EQ(delivered, QList<int>{number});
        }
        EXPECT_EQ(Disposition(number), SIG_IGN);
        std::signal(number, SIG_DFL);
    }
}

} // namespace
