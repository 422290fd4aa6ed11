/*
 * Hands jobs from an owner thread to one long-lived thread through a single slot guarded by
 * m_mutex. Run fills the slot and clears m_done, Loop takes the job out, runs it unlocked and
 * stores its failure, and Wait collects that failure and clears m_pending. One condition variable
 * serves both directions, so each waiter tests a predicate of its own.
 */
#include "core/system/UWorkerThread.h"

#include <stdexcept>
#include <utility>

// Loop may start at once; m_thread is declared last so that the mutex, the condition variable and
// the flags exist before it.
TWorkerThread::TWorkerThread() : m_thread([this] { Loop(); }) {}

TWorkerThread::~TWorkerThread()
{
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_done.load(); });
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void TWorkerThread::Run(std::function<void()> job)
{
    if (m_pending)
        throw std::logic_error("TWorkerThread: the last job was not waited for");
    {
        const std::lock_guard lock(m_mutex);
        m_job = std::move(job);
        m_failure = nullptr;
        m_done.store(false, std::memory_order_release);
    }
    m_pending = true;
    m_changed.notify_all();
}

void TWorkerThread::Wait()
{
    if (!m_pending)
        return;
    std::exception_ptr failure;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_done.load(); });
        failure = std::exchange(m_failure, nullptr);
    }
    // Cleared before the rethrow, so the owner can call Run again after a failed job.
    m_pending = false;
    if (failure)
        std::rethrow_exception(failure);
}

void TWorkerThread::Loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_quit || m_job; });
        if (!m_job)
            return; // quit with nothing left to run
        std::function<void()> job = std::exchange(m_job, nullptr);
        lock.unlock();
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        job = nullptr; // whatever the job holds goes on this thread, before it counts as done
        lock.lock();
        m_failure = failure;
        m_done.store(true, std::memory_order_release);
        m_changed.notify_all();
    }
}
