/*
 * Collects three paths, checks them and saves a script that runs a session. Both ways out, OK and
 * Create & Schedule Task, go through Collect, which copies the edits into m_options and validates
 * them, and then Save, which writes the file. A step that fails shows its message and returns
 * false, so the dialog stays open for a correction. Created carries the outcome to Execute, apart
 * from the result code of QDialog. The session filter, batch type and paths are set between
 * construction and Execute.
 */
#include "conversion/batch/UBatchFileCreateDlg.h"

#include "conversion/batch/UBatchOptions.h"
#include "conversion/batch/UTaskListForm.h"
#include "core/dialogs/UDialogs.h"
#include "core/system/USystemUtil.h"
#include "core/text/UFileUtil.h"
#include "core/ui/UFileNameEdit.h"
#include "core/ui/UTextViewDlg.h"
#include "core/ui/UUIUtil.h"
#include "platform/Exception.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A wrapping label holds the longer logon text, so its text can also be selected for copying.
QLabel* NewLabel(QWidget* owner, const QString& name, bool wrap)
{
    auto* label = new QLabel(owner);
    label->setObjectName(name);
    label->setWordWrap(wrap);
    if (wrap)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The labels arrive as children of the dialog; adding them to the panel's layout makes the panel
// their parent.
QFrame* NewPanel(QWidget* owner, const QString& name, QLabel* kind, QLabel* logon)
{
    auto* panel = new QFrame(owner);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    QFont bold = kind->font();
    bold.setBold(true);
    kind->setFont(bold);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(kind);
    layout->addWidget(logon);
    return panel;
}

TFileNameEdit* NewFileEdit(QWidget* owner, const QString& name, const QString& filter, const QString& ext)
{
    auto* edit = new TFileNameEdit(owner);
    edit->setObjectName(name);
    edit->Filter = filter;
    edit->DefaultExt = ext;
    return edit;
}

} // namespace

// The base class never looks at which kind of options it got: a derived dialog passes its own, and
// Validate and SaveBatchFile are reached as virtual calls.
TBatchFileCreateDlg::TBatchFileCreateDlg(std::unique_ptr<TBatchOptions> options, QWidget* parent)
    : QDialog(parent), m_options(std::move(options))
{
    setWindowTitle(QStringLiteral("Create Batch File"));
    BuildControls();
    m_taskList = new TTaskListForm(this);
}

// Defined here because the header only declares TBatchOptions, and unique_ptr needs the complete
// type to delete it.
TBatchFileCreateDlg::~TBatchFileCreateDlg() = default;

void TBatchFileCreateDlg::BuildControls()
{
    lblSourceDBType = NewLabel(this, QStringLiteral("lblSourceDBType"), false);
    lblSourceDBOptionString = NewLabel(this, QStringLiteral("lblSourceDBOptionString"), true);
    lblDestDBType = NewLabel(this, QStringLiteral("lblDestDBType"), false);
    lblDestDBOptionString = NewLabel(this, QStringLiteral("lblDestDBOptionString"), true);

    // No filter or extension yet: SetSessionFilter supplies the filter once the dialog is built.
    edtSessionFile = NewFileEdit(this, QStringLiteral("edtSessionFile"), QString(), QString());
    // A session that exists, looked for where sessions are saved.
    edtSessionFile->OpenExisting = true;
    edtSessionFile->InitialDir = GetProductDocumentsDir();
    edtLogFile =
        NewFileEdit(this, QStringLiteral("edtLogFile"), QStringLiteral("Log files (*.log)"), QStringLiteral("log"));
    edtBatchFile =
        NewFileEdit(this, QStringLiteral("edtBatchFile"), QStringLiteral("Shell scripts (*.sh)"), QStringLiteral("sh"));
    lblSessionFile = new QLabel(QStringLiteral("Session File"), this);
    lblSessionFile->setObjectName(QStringLiteral("lblSessionFile"));
    auto* files = new QFormLayout;
    files->addRow(lblSessionFile, edtSessionFile);
    files->addRow(QStringLiteral("Log File"), edtLogFile);
    files->addRow(QStringLiteral("Batch File"), edtBatchFile);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = AddPushButton(this, buttons, QStringLiteral("btnOK"), QStringLiteral("OK"));
    btnOK->setDefault(true);
    btnScheduleTask =
        AddPushButton(this, buttons, QStringLiteral("btnScheduleTask"), QStringLiteral("Create && Schedule Task"));
    btnCancel = AddPushButton(this, buttons, QStringLiteral("btnCancel"), QStringLiteral("Cancel"));
    connect(btnOK, &QPushButton::clicked, this, &TBatchFileCreateDlg::OkClicked);
    connect(btnScheduleTask, &QPushButton::clicked, this, &TBatchFileCreateDlg::ScheduleTaskClicked);
    connect(btnCancel, &QPushButton::clicked, this, &TBatchFileCreateDlg::CancelClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewPanel(this, QStringLiteral("pnlSource"), lblSourceDBType, lblSourceDBOptionString));
    layout->addWidget(NewPanel(this, QStringLiteral("pnlDest"), lblDestDBType, lblDestDBOptionString));
    layout->addLayout(files);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(640);
}

// Anything but "task", an empty text included, leaves the options at their default "session".
// "TASK" is accepted too, but the lower-case word is stored, since it becomes the argument name on
// the script's command line.
void TBatchFileCreateDlg::SetBatchType(const QString& batchType)
{
    if (batchType.toLower() != QStringLiteral("task"))
        return;
    lblSessionFile->setText(QStringLiteral("Task File"));
    m_options->BatchType = QStringLiteral("task");
}

void TBatchFileCreateDlg::SetSessionFilter(const QString& storedFilter)
{
    edtSessionFile->Filter = QtFileFilter(storedFilter);
}

// Replaces whatever the log and script edits held. For example, /jobs/daily.uld gives
// /jobs/daily.log and /jobs/daily.sh.
void TBatchFileCreateDlg::SetSessionFile(const QString& path)
{
    edtSessionFile->SetFileName(path);
    edtLogFile->SetFileName(ChangeFileExt(path, QStringLiteral(".log")));
    edtBatchFile->SetFileName(ChangeFileExt(path, QStringLiteral(".sh")));
}

bool TBatchFileCreateDlg::Execute()
{
    // Cleared first, so a dialog shown again does not report the script of an earlier showing.
    Created = false;
    Dialogs().ShowModal(*this);
    return Created;
}

bool TBatchFileCreateDlg::CollectAndSave()
{
    return Collect() && Save();
}

// The options keep the collected paths even when Validate refuses them; the next Collect
// overwrites them.
bool TBatchFileCreateDlg::Collect()
{
    // The absolute path goes back into the edit, so the user sees the path that will be written.
    // An empty edit stays empty, which lets Validate ask for the missing name instead of seeing
    // the working folder.
    const auto take = [](TFileNameEdit* edit) {
        edit->SetFileName(TBatchOptions::AbsolutePath(edit->FileName()));
        return edit->FileName();
    };
    m_options->SessionFile = take(edtSessionFile);
    m_options->LogFile = take(edtLogFile);
    m_options->BatchFile = take(edtBatchFile);
    // Validate has two ways to refuse: false with ErrorMessage set, or an exception from a check.
    // Both end in a message and false.
    try {
        if (m_options->Validate())
            return true;
        ShowMessage(m_options->ErrorMessage);
    } catch (const std::exception& e) {
        ShowError(e);
    }
    return false;
}

bool TBatchFileCreateDlg::Save()
{
    try {
        m_options->SaveBatchFile();
        return true;
    } catch (const std::exception& e) {
        ShowError(e);
    }
    return false;
}

void TBatchFileCreateDlg::ShowError(const std::exception& e)
{
    Dialogs().MessageBox(ExceptionMessage(e), windowTitle(), TMsgButtons::Ok, TMsgDlgType::mtError);
}

void TBatchFileCreateDlg::OkClicked()
{
    // Nothing is announced or closed until the script is on disk; Created is set only past this
    // point.
    if (!CollectAndSave())
        return;
    ShowMessage(QStringLiteral("File ") + m_options->BatchFile + QStringLiteral(" Created."));
    Created = true;
    TTextViewDlg::ShowFile(m_options->BatchFile, this);
    accept();
}

// The crontab is read before the script is written: without cron (or with
// a crontab that cannot be read) nothing could be scheduled, and the dialog
// stays open having said why, rather than closing as if it had.
void TBatchFileCreateDlg::ScheduleTaskClicked()
{
    // The order matters: paths are checked before the crontab is read, and the first false skips
    // the rest, so Save runs only when both succeeded.
    if (!Collect() || !m_taskList->Refresh() || !Save())
        return;
    // The script exists by now, so Created becomes true whether or not the user goes on to save a
    // task for it.
    m_taskList->ScheduleScript(m_options->BatchFile);
    Created = true;
    accept();
}

void TBatchFileCreateDlg::CancelClicked()
{
    Created = false;
    reject();
}

TTaskListForm& TBatchFileCreateDlg::TaskListForm() const
{
    return *m_taskList;
}
