/*
 * Shows a page that downloads a URL to a local file, with progress, a stop button and wizard
 * navigation. Typing a URL proposes the target name, Save File checks the input and runs the
 * downloader, and the downloader reports to a monitor that drives the bar and labels. The
 * monitor's bar is also the record of completion: CheckDownloaded reads it to decide whether the
 * file has to be fetched again. Back and Next only call the handlers the owner has set.
 */
#include "conversion/wizard/UOpenUrlDlg.h"

#include "conversion/engine/UGUIProgressMonitor.h"
#include "conversion/io/UFileDownloader.h"
#include "core/UDialogs.h"
#include "core/UFileNameEdit.h"
#include "core/UFileUtil.h"
#include "core/USystemUtil.h"
#include "core/UUIUtil.h"
#include "core/UWebUtil.h"
#include "platform/Exception.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

TOpenUrlDlg::TOpenUrlDlg(QWidget* parent)
    : QWidget(parent), m_monitor(std::make_unique<TGUIProgressMonitor>()),
      m_downloader(std::make_unique<TFileDownloader>())
{
    // The controls must exist before the monitor is given their pointers.
    BuildControls();
    m_monitor->SetControls(pgSaveFile, lblMessage, lblNotify, lblPercent);
    m_monitor->UnitWord = QStringLiteral("bytes");
    // The downloader gets a plain pointer, so the monitor has to live as long as downloads can
    // run.
    m_downloader->SetProgressMonitor(m_monitor.get());
}

TOpenUrlDlg::~TOpenUrlDlg() = default;

void TOpenUrlDlg::BuildControls()
{
    setObjectName(QStringLiteral("OpenUrlDlg"));
    setWindowTitle(QStringLiteral("Wizard Dlg"));
    resize(624, 442);

    auto* grid = new QGridLayout;
    auto* urlLabel = NewLabel(this, QStringLiteral("lblUrl"), QStringLiteral("Url:"));
    edtUrl = new QLineEdit(this);
    edtUrl->setObjectName(QStringLiteral("edtUrl"));
    urlLabel->setBuddy(edtUrl);
    auto* saveToLabel = NewLabel(this, QStringLiteral("lblSaveTo"), QStringLiteral("Save To: "));
    edtSaveToFileName = new TFileNameEdit(this);
    edtSaveToFileName->setObjectName(QStringLiteral("edtSaveToFileName"));
    saveToLabel->setBuddy(edtSaveToFileName);
    btnSaveFile = NewButton(this, QStringLiteral("btnSaveFile"), QStringLiteral("Save File"));
    btnStopSave = NewButton(this, QStringLiteral("btnStopSave"), QStringLiteral("Stop"));
    btnStopSave->setToolTip(QStringLiteral("Stop Save"));
    // Stop is enabled only while Download runs.
    btnStopSave->setEnabled(false);
    pgSaveFile = new QProgressBar(this);
    pgSaveFile->setObjectName(QStringLiteral("pgSaveFile"));
    // The percentage has a label of its own, lblPercent, so the bar shows no text.
    pgSaveFile->setTextVisible(false);
    lblPercent = NewLabel(this, QStringLiteral("lblPercent"));
    lblMessage = NewLabel(this, QStringLiteral("lblMessage"));
    lblNotify = NewLabel(this, QStringLiteral("lblNotify"));

    grid->addWidget(urlLabel, 0, 0);
    grid->addWidget(edtUrl, 0, 1, 1, 3);
    grid->addWidget(saveToLabel, 1, 0);
    grid->addWidget(edtSaveToFileName, 1, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSaveFile);
    buttons->addWidget(btnStopSave);
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 1, 1, 3);
    grid->addWidget(pgSaveFile, 3, 1, 1, 2);
    grid->addWidget(lblPercent, 3, 3);
    grid->addWidget(lblMessage, 4, 1, 1, 3);
    grid->addWidget(lblNotify, 5, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);

    btnBack = NewButton(this, QStringLiteral("btnBack"), QStringLiteral("Back"));
    btnNext = NewButton(this, QStringLiteral("btnNext"), QStringLiteral("Next"));
    btnNext->setDefault(true);
    btnCancel = NewButton(this, QStringLiteral("btnCancel"), QStringLiteral("Cancel"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnBack);
    bottom->addWidget(btnNext);
    bottom->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(bottom);

    connect(edtUrl, &QLineEdit::textChanged, this, &TOpenUrlDlg::UrlChange);
    connect(btnSaveFile, &QPushButton::clicked, this, [this] {
        if (CheckInput())
            Download();
    });
    connect(btnStopSave, &QPushButton::clicked, this, &TOpenUrlDlg::StopDownload);
    // CheckDownloaded is not run here, so a handler that needs the finished file has to call it.
    connect(btnNext, &QPushButton::clicked, this, [this] {
        if (OnNext)
            OnNext(this);
    });
    connect(btnBack, &QPushButton::clicked, this, [this] {
        if (OnBack)
            OnBack(this);
    });
    // Cancel goes through close and so through closeEvent, which stops a running download.
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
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

// If the URL's file name is "list.csv?id=5", the text is cut at position 8, which leaves
// "list.csv", and the base name is "list". The query goes first so that a dot inside it is not
// taken for the extension. A URL without a file name gives "a", so the proposed name is not empty.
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
    // Lower case alone would turn "Excel" into "excel", so it has its own case; "CSV" simply
    // becomes "csv".
    return SourceType == u"Excel" ? QStringLiteral("xls") : SourceType.toLower();
}

// Each change of the URL text replaces the Save To name, one typed by hand included. To propose
// another name, call SetSaveToFile after SetUrl; SourceType must be set before the URL, as the
// extension is taken from it at this moment.
void TOpenUrlDlg::UrlChange()
{
    SetSaveToFile(GetAppDataDir(QStringLiteral("Lantrovex")) + GetUrlBaseName() + u'.' + GetFileExt());
}

bool TOpenUrlDlg::CheckInput()
{
    // The URL is tested first, so when both fields are empty only the URL is asked for.
    if (GetUrl().trimmed().isEmpty())
        return RefuseInput(*edtUrl, QStringLiteral("Please enter URL."));
    if (GetSaveToFile().trimmed().isEmpty())
        return RefuseInput(*edtSaveToFileName, QStringLiteral("Please enter \"Save To\" filename."));
    return true;
}

// Errors derived from std::exception end in a message box and do not reach the caller, which has
// to judge success in another way, as CheckDownloaded does by the bar. Save and Next are disabled
// meanwhile, so neither button can start a second download.
void TOpenUrlDlg::Download()
{
    btnSaveFile->setEnabled(false);
    btnNext->setEnabled(false);
    btnStopSave->setEnabled(true);
    // The message is kept until the buttons are restored and the busy cursor's block has ended, so
    // the box does not appear in the downloading state.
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
    // A bar at 40 of 100 means an unfinished download, which is run once more. If the bar is still
    // short of its maximum after that, the page refuses and leaves a further try to the user.
    if (m_monitor->BarPosition() < m_monitor->BarMaximum()) {
        Download();
        if (m_monitor->BarPosition() < m_monitor->BarMaximum())
            return RefuseInput(*edtSaveToFileName, QStringLiteral("Download not complete, please try again."));
    }
    return true;
}

void TOpenUrlDlg::closeEvent(QCloseEvent* event)
{
    // The downloader is told to stop before the base class handles the close, so that it does not
    // go on for a closed page.
    StopDownload();
    QWidget::closeEvent(event);
}
