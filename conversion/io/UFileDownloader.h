#pragma once

#include "core/rtti/UObject.h"

class QEventLoop;
class TProgressMonitor;

// One HTTP or HTTPS GET of an address into a file, reporting to a progress
// monitor, through the program's one HTTP request path (TWebRequest). The
// body is written into the file as it arrives, through a temporary file
// that replaces the named one only when the whole answer has come: a
// download that fails or is stopped leaves the file as it was.
//
// Download waits for the answer with the thread's events going on, so a
// window stays responsive and its Stop button (Stop) is honoured. One
// download at a time; the downloader can be reused.
class TFileDownloader : public TObject {
    LVX_CLASS(TFileDownloader)
public:
    TFileDownloader();
    ~TFileDownloader() override;
    TFileDownloader(const TFileDownloader&) = delete;
    TFileDownloader& operator=(const TFileDownloader&) = delete;

    // Of the current answer; -1 or 0 when the server does not tell it.
    qint64 ContentLength = 0;
    // Of the current answer ("chunked"); empty when it has none.
    QString TransferEncoding;
    // The bar's position while the length is unknown: it climbs by 5 to 95
    // and then swings between 85 and 95.
    int PseudoPosition = 0;
    bool StopRequested = false;

    // Not owned; the caller keeps it alive while downloads run. None
    // reports nowhere.
    void SetProgressMonitor(TProgressMonitor* monitor);
    // Fetches the address into the file (its folder made when missing).
    // A failure shows "Download Failed." on the monitor and raises its
    // reason; a stop shows "Download Stopped." and returns false; a
    // complete download shows "Download Complete." and returns true.
    bool Download(const QString& url, const QString& filePath);
    // Breaks off the download under way (the file keeps what it held).
    void Stop();
    bool IsDownloading() const { return m_loop != nullptr; }
    // The server told the length of the body and sends it in one piece.
    bool HasKnownLength() const;
    // The bar's next position while the length is unknown: 5, 10, ...,
    // 95, then 85, 90, 95, 85, ...
    static int NextPseudoPosition(int position);

private:
    void WorkBegin(qint64 total, const QString& transferEncoding);
    void Work(qint64 received);
    void WorkEnd();
    [[noreturn]] void Fail(const QString& message);
    // The monitor takes int positions: a body beyond their range is
    // counted in larger units.
    int MonitorPosition(qint64 bytes) const;

    TProgressMonitor* m_monitor = nullptr;
    // The wait of the download under way; none between downloads.
    QEventLoop* m_loop = nullptr;
    bool m_begun = false;
    qint64 m_unit = 1;
};
