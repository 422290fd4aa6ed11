#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// A thread of its own that runs one job at a time for as long as the object
// lives: work handed off again and again (a writer's blocks) pays for
// starting a thread once, not once a job.
//
//     TWorkerThread worker;            // raises std::system_error without a thread
//     worker.Run([&] { WriteBlock(); });
//     ...                              // the caller goes on meanwhile
//     if (worker.IsDone()) worker.Wait();   // raises what the job raised
//
// Run, Pending and Wait belong to one thread, the owner's; IsDone may be
// asked any time. Whatever the job wrote is seen by the owner after Wait.
class TWorkerThread {
public:
    TWorkerThread();
    // Waits for a job still running, then ends the thread.
    ~TWorkerThread();
    TWorkerThread(const TWorkerThread&) = delete;
    TWorkerThread& operator=(const TWorkerThread&) = delete;

    // Starts the job; raises when the last one was not waited for.
    void Run(std::function<void()> job);
    // A job was started and not yet waited for.
    bool Pending() const { return m_pending; }
    // The job started last has ended (or none was started): Wait will not wait.
    bool IsDone() const { return m_done.load(std::memory_order_acquire); }
    // Waits for the job started last, if any, and raises what it raised.
    void Wait();

private:
    void Loop();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_job; // given, not yet taken by the thread
    std::exception_ptr m_failure;
    bool m_quit = false;
    bool m_pending = false;
    std::atomic<bool> m_done{true};
    std::thread m_thread;
};
