/*
 * Carries a signal from its handler to the event loop through a non-blocking pipe. The constructor
 * opens the pipe, attaches the notifier and installs the handlers; Deliver, run by the notifier,
 * empties the pipe, restores the saved dispositions and calls the callback. The handler reaches
 * the pipe through one global descriptor, which also marks that a watcher exists.
 */
#include "platform/process/TerminationWatcher.h"

#include "platform/Exception.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the pipe of the one watcher; -1 when there is none.
volatile sig_atomic_t g_writeEnd = -1;

extern "C" void OnTerminationSignal(int signalNumber)
{
    // Nothing but the write: the number reaches the event loop through the pipe.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // A full pipe drops this number, but those already in it still wake the notifier.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &number, 1);
    errno = savedErrno;
}

} // namespace

const std::vector<int>& TTerminationWatcher::WatchedSignals()
{
    static const std::vector<int> numbers{SIGTERM, SIGINT, SIGHUP};
    return numbers;
}

TTerminationWatcher::TTerminationWatcher(THandler handler) : m_handler(std::move(handler))
{
    if (g_writeEnd != -1)
        throw Exception(QStringLiteral("Termination signals are already watched."));
    if (::pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        throw Exception(QStringLiteral("Cannot watch the termination signals: ") +
                        QString::fromLocal8Bit(std::strerror(errno)));
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { Deliver(); });
    // Set before the handlers are installed, so that no signal is written to descriptor -1.
    g_writeEnd = m_pipe[1];

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Calls that a signal interrupts go on: the stop comes from the loop.
    action.sa_flags = SA_RESTART;
    m_previous.resize(WatchedSignals().size());
    for (size_t i = 0; i < WatchedSignals().size(); ++i)
        sigaction(WatchedSignals()[i], &action, &m_previous[i]);
    m_installed = true;
}

TTerminationWatcher::~TTerminationWatcher()
{
    // Handlers go first: one that ran after the close could write to a descriptor reused for
    // something else.
    RestoreDispositions();
    m_notifier.reset();
    g_writeEnd = -1;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TTerminationWatcher::RestoreDispositions()
{
    if (!m_installed)
        return;
    m_installed = false;
    for (size_t i = 0; i < WatchedSignals().size(); ++i)
        sigaction(WatchedSignals()[i], &m_previous[i], nullptr);
}

void TTerminationWatcher::Deliver()
{
    unsigned char numbers[16];
    ssize_t count = 0;
    int first = 0;
    // Ends when the empty non-blocking pipe gives -1; bytes 15 and 2 read together leave 15 in
    // first.
    while ((count = ::read(m_pipe[0], numbers, sizeof numbers)) > 0)
        if (first == 0)
            first = numbers[0];
    if (first == 0 || m_caught != 0)
        return;
    m_caught = first;
    // Done before the callback, so a second signal meets the earlier disposition even while the
    // callback runs.
    RestoreDispositions();
    if (m_handler)
        m_handler(first);
}
