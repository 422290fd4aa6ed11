#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class TFileNameEdit;

// "Save Session": the file a session is saved to. OK and "Save & Make Batch
// File" complete the name first (a bare name goes to the product's
// documents folder, blanks as "_"; a name without extension gets the
// default one) and close only when it can be written.
class TSessionSaveDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSessionSaveDlg(QWidget* parent = nullptr);

    // Closed by OK or by "Save & Make Batch File".
    bool Accepted = false;
    // Closed by "Save & Make Batch File".
    bool MakeBatch = false;

    // Shows the dialog modally; returns Accepted.
    bool Execute();
    // Completes the edit's name; false, with a message, when it is empty or
    // cannot be written.
    bool CheckFileName();

    TFileNameEdit* SessionFileEdit() const;
    QLabel* SessionDescLabel() const;

private:
    void BuildControls();
    void Refuse(const QString& message);

    QPointer<QLabel> lblSessionDesc;
    QPointer<TFileNameEdit> edtSessionFile;
    QPointer<QPushButton> btnSave;
    QPointer<QPushButton> btnBatch;
    QPointer<QPushButton> btnCancel;
};
