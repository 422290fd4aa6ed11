/*
 * Pins the contract of a worker with a thread of its own: Run hands over a job, Wait blocks until
 * it has ended and raises its failure, and the next Run needs that Wait first. Promises hold a job
 * back where a test needs it running, so the checks do not depend on timing.
 */
#include "core/system/UWorkerThread.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>

TEST(WorkerThread, RunsEachJobOnTheSameThreadOfItsOwn)
{
    TWorkerThread worker;
    EXPECT_TRUE(worker.IsDone());
    EXPECT_FALSE(worker.Pending());
    std::thread::id first;
    std::thread::id second;
    worker.Run([&] { first = std::this_thread::get_id(); });
    worker.Wait();
    worker.Run([&] { second = std::this_thread::get_id(); });
    // Pending lasts until Wait, even if the short job has already ended, so this check cannot race
    // with it.
    EXPECT_TRUE(worker.Pending());
    worker.Wait();
    EXPECT_FALSE(worker.Pending());
    EXPECT_EQ(first, second);
    EXPECT_NE(first, std::this_thread::get_id());
    worker.Wait(); // nothing pending: returns at once
}

TEST(WorkerThread, TellsWhenAJobEndedAndRaisesItsFailureOnce)
{
    TWorkerThread worker;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    worker.Run([released] {
        released.wait();
        throw std::runtime_error("the job failed");
    });
    // The job is still blocked on the promise, so it cannot have ended.
    EXPECT_FALSE(worker.IsDone());
    EXPECT_THROW(worker.Run([] {}), std::logic_error); // the last job was not waited for
    release.set_value();
    EXPECT_THROW(worker.Wait(), std::runtime_error);
    EXPECT_TRUE(worker.IsDone());
    worker.Run([] {});
    EXPECT_NO_THROW(worker.Wait());
}

TEST(WorkerThread, EndsOnlyAfterTheJobItRuns)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool finished = false;
    // Declared outside the block, because it is joined after the worker is gone.
    std::thread releaser;
    {
        TWorkerThread worker;
        worker.Run([&, released] {
            released.wait();
            finished = true;
        });
        // The block ends while the job may still be waiting; the worker's destructor has to hold
        // until the job has set the flag.
        releaser = std::thread([&] { release.set_value(); });
    }
    releaser.join();
    EXPECT_TRUE(finished);
}
