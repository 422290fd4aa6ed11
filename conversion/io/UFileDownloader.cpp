/*
 * Download runs a web request inside a local event loop while the body streams into a QSaveFile.
 * The first progress signal calls WorkBegin to set the monitor's scale, each one calls Work, and
 * the finished signal ends the loop. The outcome is then sorted in a fixed order: a stop, a
 * failure, and last the commit with WorkEnd. m_loop points to the local loop only during the wait;
 * Stop uses it to end the wait, and Download to refuse a second call.
 */
#include "conversion/io/UFileDownloader.h"

#include "conversion/io/UMockProgressMonitor.h"
#include "core/text/UFileUtil.h"
#include "core/text/UTimeUtil.h"
#include "core/web/UWebUtil.h"
#include "platform/Exception.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSaveFile>

#include <climits>

namespace {

// Marks the wait of a download for Stop while it lasts.
class TRunningWait {
public:
    // Holds a reference to the caller's pointer, so the destructor clears it even when the wait
    // ends by an exception.
    TRunningWait(QEventLoop*& slot, QEventLoop& loop) : m_slot(slot) { m_slot = &loop; }
    ~TRunningWait() { m_slot = nullptr; }
    TRunningWait(const TRunningWait&) = delete;
    TRunningWait& operator=(const TRunningWait&) = delete;

private:
    QEventLoop*& m_slot;
};

TMockProgressMonitor& NoMonitor()
{
    // Stands in when no monitor is set, so m_monitor is never null and needs no check.
    static TMockProgressMonitor none;
    return none;
}

} // namespace

TFileDownloader::TFileDownloader() : m_monitor(&NoMonitor()) {}

TFileDownloader::~TFileDownloader() = default;

void TFileDownloader::SetProgressMonitor(TProgressMonitor* monitor)
{
    m_monitor = monitor ? monitor : &NoMonitor();
}

bool TFileDownloader::Download(const QString& url, const QString& filePath)
{
    // The wait below lets events through, so a click can call Download again from inside it. It is
    // refused before the running download's state is reset.
    if (m_loop)
        throw Exception(QStringLiteral("A download is already under way."));
    StopRequested = false;
    PseudoPosition = 0;
    ContentLength = 0;
    TransferEncoding.clear();
    m_begun = false;
    m_unit = 1;
    m_monitor->Reset();

    ForceDirectoryPath(QFileInfo(filePath).absolutePath());
    // The named file is replaced only by a commit, after the whole body came.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        Fail(filePath + QStringLiteral(": ") + file.errorString());

    TWebRequest request;
    request.SetSink(&file);
    QEventLoop loop;
    QObject::connect(&request, &TWebRequest::Progress, &loop, [this, &request](qint64 received, qint64 total) {
        if (!m_begun)
            WorkBegin(total, QString::fromLatin1(request.ResponseHeader("Transfer-Encoding")));
        Work(received);
    });
    QObject::connect(&request, &TWebRequest::Finished, &loop, &QEventLoop::quit);
    request.Get(QUrl(url.trimmed()));
    // A request that finished inside Get has already sent its signal; a loop entered after that
    // would wait for a quit that never comes.
    if (!request.IsFinished()) {
        TRunningWait running(m_loop, loop);
        loop.exec();
    }
    if (StopRequested) {
        file.cancelWriting();
        return false;
    }
    if (request.Failed())
        Fail(request.ErrorText());
    // No progress was reported, so the bytes written serve as the total. An empty body gives 0,
    // which counts as unknown and fills the bar to 100.
    if (!m_begun)
        WorkBegin(file.size(), QString());
    if (!file.commit())
        Fail(filePath + QStringLiteral(": ") + file.errorString());
    WorkEnd();
    return true;
}

void TFileDownloader::Stop()
{
    StopRequested = true;
    if (!m_loop)
        return;
    // The stop is shown at once; Download returns false after the loop has quit.
    WorkEnd();
    m_loop->quit();
}

void TFileDownloader::Fail(const QString& message)
{
    m_monitor->Progress(0);
    m_monitor->SetMessage(QStringLiteral("Download Failed."));
    throw Exception(message);
}

int TFileDownloader::MonitorPosition(qint64 bytes) const
{
    return int(bytes / m_unit);
}

bool TFileDownloader::HasKnownLength() const
{
    return !TransferEncoding.toLower().contains(u"chunked") && ContentLength > 0;
}

int TFileDownloader::NextPseudoPosition(int position)
{
    return (position > 90 ? 80 : position) + 5;
}

void TFileDownloader::WorkBegin(qint64 total, const QString& transferEncoding)
{
    m_begun = true;
    ContentLength = total;
    TransferEncoding = transferEncoding;
    // Keeps positions within int: 5000000000 bytes give a unit of 2 + 1 = 3 and a total of
    // 1666666666.
    m_unit = total > INT_MAX ? total / INT_MAX + 1 : 1;
    m_monitor->SetTotal(HasKnownLength() ? MonitorPosition(total) : 100);
    m_monitor->StartTick = GetTickCountMs();
}

void TFileDownloader::Work(qint64 received)
{
    // A progress signal arriving after Stop would overwrite the stopped display.
    if (StopRequested)
        return;
    if (HasKnownLength()) {
        m_monitor->Progress(MonitorPosition(received));
        return;
    }
    PseudoPosition = NextPseudoPosition(PseudoPosition);
    m_monitor->Progress(PseudoPosition);
}

void TFileDownloader::WorkEnd()
{
    if (StopRequested) {
        m_monitor->Progress(0);
        m_monitor->SetMessage(QStringLiteral("Download Stopped."));
        return;
    }
    m_monitor->SetPosition(HasKnownLength() ? MonitorPosition(ContentLength) : 100);
    m_monitor->SetMessage(QStringLiteral("Download Complete."));
}
