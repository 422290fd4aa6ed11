#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QTableView;
class QToolButton;
class TDataSetModel;

// The buttons of a data navigator, in their order.
enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };

// The navigator of every data window: first, prior, next and last record,
// insert, delete and edit a record, post and cancel an edit, and refresh,
// on a grid whose model is a TDataSetModel. Post and Cancel end the edit of
// the open cell (its value into the data set's cached edits, or dropped);
// Refresh opens the data set again, which drops its cached edits. Next,
// Last and Refresh read through the model's statement run (on a worker
// thread, the program painted, input refused but for Stop). A button
// works only while it makes sense (enabled) and reports its click after its
// work; errors are reported, never raised.
class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TDBNavigator(QWidget* parent = nullptr);

    // The grid it moves in (not owned); its model is a TDataSetModel.
    void SetGrid(QTableView* grid);
    QToolButton* Button(TNavigateBtn button) const;

    // Asked before a button's work; false leaves it undone.
    std::function<bool(TNavigateBtn button)> BeforeAction;
    // Delete asks "Delete record?" first.
    bool ConfirmDelete = true;

    // Does the button's work, as its click does.
    void BtnClick(TNavigateBtn button);
    // Each button enabled while it can work.
    void UpdateButtons();
    // Ends the edit of the open cell: its value into the data set (`keep`)
    // or dropped. Nothing when no cell is being edited.
    void EndEdit(bool keep);

signals:
    // After a button did its work.
    void Clicked(TNavigateBtn button);

private:
    TDataSetModel* Model() const;
    // False when the user called it off.
    bool DoAction(TNavigateBtn button);
    void MoveTo(int row);
    int CurrentRow() const;
    // The open cell editor of the grid, none when no cell is being edited.
    QWidget* OpenEditor() const;

    QPointer<QTableView> m_grid;
    QPointer<QToolButton> m_buttons[nbRefresh + 1];
};
