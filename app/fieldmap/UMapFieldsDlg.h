#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTableView;

// "Map Fields": one item's field map, opened from the "Fields" column of
// the tables-to-tables map. Shown through Dialogs().ShowModal.
class TMapFieldsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TMapFieldsDlg(QWidget* parent = nullptr);

    QPointer<QTableView> grdFields;
    QPointer<QPushButton> btnSelectAll;
    QPointer<QPushButton> btnSelectNone;
    QPointer<QPushButton> OKBtn;
    QPointer<QPushButton> CancelBtn;
    // Closed with OK.
    bool Result = false;

    // Shows the dialog modally; true when it was closed with OK.
    bool Execute();

private:
    void BuildControls();
};
