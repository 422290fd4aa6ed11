#pragma once

#include "conversion/wizard/pages/UWizardDlg.h"
#include "core/rtti/UObject.h"

#include <QPointer>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TFileDownloader;
class TFileNameEdit;
class TGUIProgressMonitor;

// The first page of a one-to-one wizard whose source is fetched from an
// address: the user enters the address, downloads it into the "Save To"
// file (in the program's data folder at first, named after the address)
// and goes on with that file as the source.
//
// A download runs while the page's events go on: Stop breaks it off, and a
// stopped or failed download leaves the Save To file as it was. Closing the
// page stops a download first.
class TOpenUrlDlg : public TWizardDlg, public TObject {
    Q_OBJECT
    LVX_CLASS(TOpenUrlDlg)
public:
    explicit TOpenUrlDlg(QWidget* parent = nullptr);
    ~TOpenUrlDlg() override;

    // The convert type's source type ("Csv", "Excel"), set by the wizard.
    QString SourceType;

    QPointer<QLineEdit> edtUrl;
    QPointer<TFileNameEdit> edtSaveToFileName;
    QPointer<QPushButton> btnSaveFile;
    QPointer<QPushButton> btnStopSave;
    QPointer<QProgressBar> pgSaveFile;
    QPointer<QLabel> lblPercent;
    QPointer<QLabel> lblMessage;
    QPointer<QLabel> lblNotify;
    QPointer<QPushButton> btnBack;
    QPointer<QPushButton> btnNext;
    QPointer<QPushButton> btnCancel;

    QString GetUrl() const;
    // Also names the Save To file after it.
    void SetUrl(const QString& url);
    QString GetSaveToFile() const;
    void SetSaveToFile(const QString& fileName);
    // The URL's last path part without its query and extension ("a" when
    // it has none), made safe as a file name.
    QString GetUrlBaseName() const;
    // "xls" for "Excel", else the source type in lower case.
    QString GetFileExt() const;
    // An address and a Save To name are given; else a message, the field
    // focused, and false.
    bool CheckInput();
    // The page may be left: the Save To file exists and its download is
    // complete (an incomplete one runs again once).
    bool CheckDownloaded();
    // Fetches the address into the Save To file; a failure is shown.
    void Download();
    void StopDownload();
    bool IsDownloading() const;
    TGUIProgressMonitor& Monitor() const { return *m_monitor; }

    // A download under way is stopped first.
    bool ClosePage() override;

private:
    void BuildControls();
    void UrlChange();

    const std::unique_ptr<TGUIProgressMonitor> m_monitor;
    const std::unique_ptr<TFileDownloader> m_downloader;
};
