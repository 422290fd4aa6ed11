#pragma once

#include "platform/scheduler/Crontab.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class TFileNameEdit;

// The properties of one scheduled task: its name, when it runs and the
// script it runs. OK checks them and stays open with the reason when they
// cannot be scheduled.
class TTaskEditDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTaskEditDlg(QWidget* parent = nullptr);

    void SetTask(const CronTask& task);
    // Name and schedule without surrounding blanks.
    CronTask Task() const;

private:
    void BuildControls();
    void OkClicked();

    QPointer<QLineEdit> m_name;
    QPointer<QComboBox> m_schedule;
    QPointer<TFileNameEdit> m_script;
};
