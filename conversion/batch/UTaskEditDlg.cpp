/*
 * Edits one CronTask in memory. The caller fills the dialog with SetTask, shows it, and reads Task
 * after it was accepted; saving to the crontab is the caller's work. OK closes the dialog only
 * when Crontab::CheckTask finds no problem.
 */
#include "conversion/batch/UTaskEditDlg.h"

#include "core/dialogs/UDialogs.h"
#include "core/ui/UFileNameEdit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTaskEditDlg::TTaskEditDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("New Task"));
    BuildControls();
}

void TTaskEditDlg::BuildControls()
{
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtName"));
    m_schedule = new QComboBox(this);
    m_schedule->setObjectName(QStringLiteral("cboSchedule"));
    // Editable, so the entries are only starting points and any schedule can be typed. Of the two
    // written in fields, "0 2 * * *" means 02:00 every day and "30 6 * * 1-5" means 06:30 from
    // Monday to Friday.
    m_schedule->setEditable(true);
    m_schedule->addItems({QStringLiteral("@daily"), QStringLiteral("@hourly"), QStringLiteral("@weekly"),
                          QStringLiteral("@monthly"), QStringLiteral("0 2 * * *"), QStringLiteral("30 6 * * 1-5")});
    auto* hint = new QLabel(QStringLiteral("Five fields: minute hour day-of-month month day-of-week, "
                                           "or @hourly, @daily, @weekly, @monthly, @yearly, @reboot."),
                            this);
    hint->setWordWrap(true);
    m_script = new TFileNameEdit(this);
    m_script->setObjectName(QStringLiteral("edtScript"));
    m_script->Filter = QStringLiteral("Shell scripts (*.sh)");
    m_script->DefaultExt = QStringLiteral("sh");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Task Name"), m_name);
    form->addRow(QStringLiteral("Schedule"), m_schedule);
    form->addRow(QString(), hint);
    form->addRow(QStringLiteral("Script"), m_script);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    // OK goes through OkClicked rather than straight to accept, so the check cannot be passed
    // over.
    connect(buttons, &QDialogButtonBox::accepted, this, &TTaskEditDlg::OkClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(560);
}

void TTaskEditDlg::SetTask(const CronTask& task)
{
    m_name->setText(task.Name);
    // A task without a schedule keeps the box's first entry, @daily, as its proposal.
    if (!task.Schedule.isEmpty())
        m_schedule->setCurrentText(task.Schedule);
    m_script->SetFileName(task.Script);
}

CronTask TTaskEditDlg::Task() const
{
    // simplified also reduces inner runs of blanks to one, so "0  2 * * *" becomes "0 2 * * *".
    // The script path is taken as the edit gives it.
    return {m_name->text().trimmed(), m_schedule->currentText().simplified(), m_script->FileName()};
}

void TTaskEditDlg::OkClicked()
{
    // The check sees the same cleaned values the caller will read. An empty answer means the task
    // can be scheduled; otherwise the text is shown and the entries stay as typed.
    const QString problem = Crontab::CheckTask(Task());
    if (!problem.isEmpty()) {
        Dialogs().MessageBox(problem, windowTitle(), TMsgButtons::Ok, TMsgDlgType::mtWarning);
        return;
    }
    accept();
}
