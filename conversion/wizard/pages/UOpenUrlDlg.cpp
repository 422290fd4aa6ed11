/*
 * Lets the user save a file from a URL to disk before the wizard goes on. Editing the URL proposes
 * a target file name; Save File checks the input and runs Download, which reports through the
 * progress monitor to the page's bar and labels. CheckDownloaded reads that same bar to decide
 * whether the file is complete, and downloads again when it is not. Stop and closing the page both
 * go through StopDownload.
 */
#include "conversion/wizard/pages/UOpenUrlDlg.h"

#include "conversion/engine/UGUIProgressMonitor.h"
#include "conversion/io/UFileDownloader.h"
#include "core/dialogs/UDialogs.h"
#include "core/system/USystemUtil.h"
#include "core/text/UFileUtil.h"
#include "core/ui/UFileNameEdit.h"
#include "core/ui/UUIUtil.h"
#include "core/web/UWebUtil.h"
#include "platform/Exception.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

TOpenUrlDlg::TOpenUrlDlg(QWidget* parent)
    : TWizardDlg(parent), m_monitor(std::make_unique<TGUIProgressMonitor>()),
      m_downloader(std::make_unique<TFileDownloader>())
{
    BuildControls();
    // The monitor is handed the widgets themselves, so BuildControls has to run first.
    m_monitor->SetControls(pgSaveFile, lblMessage, lblNotify, lblPercent);
    m_monitor->UnitWord = QStringLiteral("bytes");
    m_downloader->SetProgressMonitor(m_monitor.get());
}

TOpenUrlDlg::~TOpenUrlDlg() = default;

void TOpenUrlDlg::BuildControls()
{
    setObjectName(QStringLiteral("OpenUrlDlg"));
    // Rows: address, Save To, buttons, progress, message, notice, the rest.
    SetGridPanel({30, 30, 34, 26, 22, 22, 0}, {70, 0, 60});
    QGridLayout* grid = WorkGrid();
    edtUrl = Named(new QLineEdit, "edtUrl");
    QLabel* urlLabel = NewLabel("lblUrl", QStringLiteral("Url:"));
    urlLabel->setBuddy(edtUrl);
    edtSaveToFileName = Named(new TFileNameEdit, "edtSaveToFileName");
    QLabel* saveToLabel = NewLabel("lblSaveTo", QStringLiteral("Save To: "));
    saveToLabel->setBuddy(edtSaveToFileName);
    btnSaveFile = Named(new QPushButton(QStringLiteral("Save File")), "btnSaveFile");
    btnStopSave = Named(new QPushButton(QStringLiteral("Stop")), "btnStopSave");
    btnStopSave->setToolTip(QStringLiteral("Stop Save"));
    btnStopSave->setEnabled(false);
    // Keeps Enter, pressed in one of the edits, from triggering these buttons as a dialog's
    // auto-default buttons.
    for (QPushButton* button : {btnSaveFile.data(), btnStopSave.data()})
        button->setAutoDefault(false);
    pgSaveFile = Named(new QProgressBar, "pgSaveFile");
    pgSaveFile->setTextVisible(false);
    lblPercent = NewLabel("lblPercent", QString());
    lblMessage = NewLabel("lblMessage", QString());
    lblNotify = NewLabel("lblNotify", QString());

    grid->addWidget(urlLabel, 0, 0);
    grid->addWidget(edtUrl, 0, 1, 1, 2);
    grid->addWidget(saveToLabel, 1, 0);
    grid->addWidget(edtSaveToFileName, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSaveFile);
    buttons->addWidget(btnStopSave);
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 1, 1, 2);
    grid->addWidget(pgSaveFile, 3, 1);
    grid->addWidget(lblPercent, 3, 2);
    grid->addWidget(lblMessage, 4, 1, 1, 2);
    grid->addWidget(lblNotify, 5, 1, 1, 2);
    AddNavigationButtons();
    // AddNavigationButtons creates these, so they can be found by name only after it; Download
    // relies on btnNext.
    btnBack = findChild<QPushButton*>(QStringLiteral("btnBack"));
    btnNext = findChild<QPushButton*>(QStringLiteral("btnNext"));
    btnCancel = findChild<QPushButton*>(QStringLiteral("btnCancel"));

    // textChanged also comes from SetUrl, so a new URL set by code replaces the Save To name as
    // well. Code that sets both must call SetUrl first and SetSaveToFile after it.
    connect(edtUrl, &QLineEdit::textChanged, this, &TOpenUrlDlg::UrlChange);
    OnClick(btnSaveFile, [this] {
        if (CheckInput())
            Download();
    });
    OnClick(btnStopSave, [this] { StopDownload(); });
}

QString TOpenUrlDlg::GetUrl() const
{
    return edtUrl->text();
}

void TOpenUrlDlg::SetUrl(const QString& url)
{
    edtUrl->setText(url);
}

QString TOpenUrlDlg::GetSaveToFile() const
{
    return edtSaveToFileName->FileName();
}

void TOpenUrlDlg::SetSaveToFile(const QString& fileName)
{
    edtSaveToFileName->SetFileName(fileName);
}

// The file name proposed for the URL, without its extension: a last part "orders.csv?x=1" is cut
// at the "?" to "orders.csv" and gives "orders". When nothing is left, as with "?x=1", the name
// "a" stands in, so the proposal has a base name.
QString TOpenUrlDlg::GetUrlBaseName() const
{
    QString name = ExtractUrlFileName(GetUrl());
    const qsizetype query = name.indexOf(u'?');
    if (query >= 0)
        name.truncate(query);
    if (name.isEmpty())
        name = QStringLiteral("a");
    return CleanPathPart(FileNameWithoutExt(name));
}

QString TOpenUrlDlg::GetFileExt() const
{
    // "Excel" in exactly this spelling gives "xls"; another type is its own extension in lower
    // case, so "CSV" gives "csv".
    return SourceType == u"Excel" ? QStringLiteral("xls") : SourceType.toLower();
}

void TOpenUrlDlg::UrlChange()
{
    // The extension follows SourceType and not the URL: "orders.txt" with the type "XML" is
    // proposed as "orders.xml".
    SetSaveToFile(GetAppDataDir(QStringLiteral("Lantrovex")) + GetUrlBaseName() + u'.' + GetFileExt());
}

bool TOpenUrlDlg::CheckInput()
{
    if (GetUrl().trimmed().isEmpty())
        return RefuseInput(*edtUrl, QStringLiteral("Please enter URL."));
    if (GetSaveToFile().trimmed().isEmpty())
        return RefuseInput(*edtSaveToFileName, QStringLiteral("Please enter \"Save To\" filename."));
    return true;
}

void TOpenUrlDlg::Download()
{
    // Save File and Next are off for the length of the download, so neither a second download nor
    // the next page can be started from them.
    btnSaveFile->setEnabled(false);
    btnNext->setEnabled(false);
    btnStopSave->setEnabled(true);
    // The error text is kept and shown last, once the busy cursor's scope has ended and the
    // buttons are back in their idle state.
    QString failure;
    {
        TBusyCursor busy;
        try {
            m_downloader->Download(GetUrl(), GetSaveToFile());
        } catch (const std::exception& e) {
            failure = ExceptionMessage(e);
        }
    }
    btnSaveFile->setEnabled(true);
    btnNext->setEnabled(true);
    btnStopSave->setEnabled(false);
    if (!failure.isEmpty())
        Dialogs().MessageBox(failure, QString(), TMsgButtons::Ok, TMsgDlgType::mtError);
}

void TOpenUrlDlg::StopDownload()
{
    m_downloader->Stop();
}

bool TOpenUrlDlg::IsDownloading() const
{
    return m_downloader->IsDownloading();
}

bool TOpenUrlDlg::CheckDownloaded()
{
    if (!CheckInput())
        return false;
    const QString fileName = GetSaveToFile();
    if (!QFileInfo::exists(fileName))
        return RefuseInput(*edtSaveToFileName, QStringLiteral("File ") + fileName + QStringLiteral(" not exists."));
    // A bar short of its maximum counts as an unfinished download. At 40 of 100 the file is
    // downloaded once more and the bar read again; at 100 of 100 the existing file is accepted as
    // it is. Download shows its own errors and returns nothing, so the second reading is what
    // tells whether it succeeded.
    if (m_monitor->BarPosition() < m_monitor->BarMaximum()) {
        Download();
        if (m_monitor->BarPosition() < m_monitor->BarMaximum())
            return RefuseInput(*edtSaveToFileName, QStringLiteral("Download not complete, please try again."));
    }
    return true;
}

bool TOpenUrlDlg::ClosePage()
{
    // The stop is asked for before the base class closes the page, because the downloader reports
    // to this page's controls.
    StopDownload();
    return TWizardDlg::ClosePage();
}
