#pragma once

#include <QDialog>
#include <QPointer>
#include <exception>
#include <memory>

class QLabel;
class QPushButton;
class TBatchOptions;
class TFileNameEdit;
class TTaskListForm;

// "Create Batch File": the session file, the run log and the script that
// runs the session unattended; OK writes the script and shows it, "Create &
// Schedule Task" writes it and schedules it in the task list.
class TBatchFileCreateDlg : public QDialog {
    Q_OBJECT
public:
    // Takes the options the dialog fills and saves.
    explicit TBatchFileCreateDlg(std::unique_ptr<TBatchOptions> options, QWidget* parent = nullptr);
    ~TBatchFileCreateDlg() override;

    // The dialog's result: a script was written.
    bool Created = false;

    // "task" (any case) makes the session file a task file.
    void SetBatchType(const QString& batchType);
    // The session box's file filters, in their stored form ("text|pattern" pairs).
    void SetSessionFilter(const QString& storedFilter);
    // The session edit gets the path; the log and script edits the path with
    // its file name's extension replaced (or added): ".log", ".sh".
    void SetSessionFile(const QString& path);
    // Shows the dialog modally; true when a script was written.
    virtual bool Execute();

    TBatchOptions& Options() const { return *m_options; }
    TTaskListForm& TaskListForm() const;

    // Copies the edits (made absolute) into the options; when they pass
    // Validate, saves the script. Else, or when saving fails, a message
    // says why and the dialog stays open. True when the script was saved.
    bool CollectAndSave();
    // The first half: the edits into the options and Validate; false (having
    // said why) when they do not pass.
    bool Collect();
    // The second half: writes the script; false (having said why) when it
    // cannot be written.
    bool Save();

protected:
    QPointer<QLabel> lblSourceDBType;
    QPointer<QLabel> lblSourceDBOptionString;
    QPointer<QLabel> lblDestDBType;
    QPointer<QLabel> lblDestDBOptionString;
    QPointer<QLabel> lblSessionFile;
    QPointer<TFileNameEdit> edtSessionFile;
    QPointer<TFileNameEdit> edtLogFile;
    QPointer<TFileNameEdit> edtBatchFile;
    QPointer<QPushButton> btnOK;
    QPointer<QPushButton> btnScheduleTask;
    QPointer<QPushButton> btnCancel;

private:
    void BuildControls();
    void OkClicked();
    void ScheduleTaskClicked();
    void CancelClicked();
    void ShowError(const std::exception& e);

    std::unique_ptr<TBatchOptions> m_options;
    QPointer<TTaskListForm> m_taskList;
};
