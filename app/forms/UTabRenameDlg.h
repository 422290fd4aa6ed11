#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

// "Rename Tab Name": shows a tab's current name and takes a new one.
// Confirmed tells whether the user left with OK.
class TTabRenameDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTabRenameDlg(QWidget* parent = nullptr);

    bool Confirmed = false;

    void OKBtnClick();
    void CancelBtnClick();

    QPointer<QLabel> lblCurrentName;
    QPointer<QLineEdit> edtNewName;
    QPointer<QPushButton> OKBtn;
    QPointer<QPushButton> CancelBtn;

private:
    void BuildControls();
};
