/*
 * Drives a grid over a TDataSetModel from a row of buttons. A click goes through BtnClick, which
 * asks BeforeAction, runs DoAction and reports the outcome; DoAction works on the model and on the
 * grid's current index. UpdateButtons works out the enabled states afresh whenever the model, its
 * statement run, the current cell or the keyboard focus changes. No edit state is stored here: the
 * open editor is found through the focus widget, so Post and Cancel depend on the editor holding
 * the focus.
 */
#include "app/datagrid/UDBNavigator.h"

#include "app/datagrid/UDataSetModel.h"
#include "app/datagrid/UStatementRun.h"
#include "core/app/UApp.h"
#include "core/dialogs/UDialogs.h"
#include "platform/cli/UniDataSet.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHBoxLayout>
#include <QTableView>
#include <QToolButton>

namespace {

struct TButtonLook {
    const char* Name;
    const char* Glyph;
    const char* Hint;
};

// Indexed by TNavigateBtn, so the entries must stay in the order of that enumeration.
const TButtonLook Looks[] = {
    {"nbFirst", "|\u25C0", "First record"}, {"nbPrior", "\u25C0", "Prior record"},
    {"nbNext", "\u25B6", "Next record"},    {"nbLast", "\u25B6|", "Last record"},
    {"nbInsert", "+", "Insert record"},     {"nbDelete", "\u2212", "Delete record"},
    {"nbEdit", "\u25B2", "Edit record"},    {"nbPost", "\u2713", "Post edit"},
    {"nbCancel", "\u2715", "Cancel edit"},  {"nbRefresh", "\u21BB", "Refresh data"},
};

} // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = nbFirst; i <= nbRefresh; ++i) {
        // A QToolButton takes the focus by Tab but not by a click, so a cell editor keeps the
        // focus while a button is clicked and OpenEditor still finds it.
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(Looks[i].Name));
        button->setText(QString::fromUtf8(Looks[i].Glyph));
        button->setToolTip(QString::fromLatin1(Looks[i].Hint));
        button->setMinimumWidth(28);
        button->setAutoRaise(false);
        connect(button, &QToolButton::clicked, this, [this, i] { BtnClick(static_cast<TNavigateBtn>(i)); });
        layout->addWidget(button);
        m_buttons[i] = button;
    }
    layout->addStretch();
    // No grid is set yet, so this disables all the buttons.
    UpdateButtons();
}

QToolButton* TDBNavigator::Button(TNavigateBtn button) const
{
    return m_buttons[button];
}

void TDBNavigator::SetGrid(QTableView* grid)
{
    m_grid = grid;
    TDataSetModel* model = Model();
    connect(model, &QAbstractItemModel::modelReset, this, &TDBNavigator::UpdateButtons);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TDBNavigator::UpdateButtons);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TDBNavigator::UpdateButtons);
    connect(model, &TDataSetModel::Edited, this, &TDBNavigator::UpdateButtons);
    connect(&model->Runner(), &TStatementRun::RunningChanged, this, &TDBNavigator::UpdateButtons);
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &TDBNavigator::UpdateButtons);
    // A cell editor takes the focus when it opens and gives it back when it
    // closes: Post and Cancel follow it (the view signals neither).
    connect(qApp, &QApplication::focusChanged, this, &TDBNavigator::UpdateButtons, Qt::UniqueConnection);
    UpdateButtons();
}

TDataSetModel* TDBNavigator::Model() const
{
    return m_grid ? qobject_cast<TDataSetModel*>(m_grid->model()) : nullptr;
}

int TDBNavigator::CurrentRow() const
{
    return m_grid && m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
}

// Climbs from the focus widget to the ancestor that is a direct child of the grid's viewport,
// since an editor may hold the focus in an inner widget. When the focus is elsewhere the climb
// runs out of parents and gives null.
QWidget* TDBNavigator::OpenEditor() const
{
    if (!m_grid)
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    QWidget* viewport = m_grid->viewport();
    while (focus && focus->parentWidget() != viewport)
        focus = focus->parentWidget();
    return focus;
}

void TDBNavigator::UpdateButtons()
{
    TDataSetModel* model = Model();
    const bool active = model && model->DataSet() && model->DataSet()->Active();
    const int row = CurrentRow();
    const int rows = active ? model->rowCount() : 0;
    // Keeps Next and Last enabled on the last shown row while the result can still be read on:
    // with 100 rows shown and row 99 current, only this term allows the move.
    const bool more = active && model->canFetchMore(QModelIndex());
    const bool modify = active && model->CanModify();
    const bool editing = OpenEditor() != nullptr;
    // One entry a button, in the order of TNavigateBtn, because the loop below uses the same index
    // for both arrays.
    const bool enabled[] = {
        active && row > 0,
        active && row > 0,
        active && (row < rows - 1 || more),
        active && (row < rows - 1 || more),
        modify,
        modify && row >= 0,
        active && row >= 0 && (model->flags(m_grid->currentIndex()) & Qt::ItemIsEditable),
        modify && (editing || model->DataSet()->UpdatesPending()),
        editing,
        active,
    };
    for (int i = nbFirst; i <= nbRefresh; ++i)
        m_buttons[i]->setEnabled(enabled[i]);
}

// A veto by BeforeAction ends the click before any work. After an exception the buttons are still
// updated, since the work may have been done in part, but Clicked is not emitted.
void TDBNavigator::BtnClick(TNavigateBtn button)
{
    if (!Model() || (BeforeAction && !BeforeAction(button)))
        return;
    bool done = false;
    try {
        done = DoAction(button);
    } catch (const std::exception& e) {
        ReportException(this, e);
        UpdateButtons();
        return;
    }
    UpdateButtons();
    if (done)
        emit Clicked(button);
}

// A row out of range is ignored, so callers may pass row - 1 or row + 1 unchecked. The current
// column is kept, or column 0 is taken when there is no current cell.
void TDBNavigator::MoveTo(int row)
{
    TDataSetModel* model = Model();
    if (row < 0 || row >= model->rowCount())
        return;
    const int column = qMax(0, m_grid->currentIndex().column());
    const QModelIndex index = model->index(row, column);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

void TDBNavigator::EndEdit(bool keep)
{
    QWidget* editor = OpenEditor();
    if (!editor)
        return;
    // The view's own slots, as its delegate ends an edit.
    if (keep)
        QMetaObject::invokeMethod(m_grid, "commitData", Q_ARG(QWidget*, editor));
    // Called by name because these slots are protected in the view. The value must be committed
    // before the editor closes, as closing alone writes nothing to the model.
    QMetaObject::invokeMethod(m_grid, "closeEditor", Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint,
                                    keep ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache));
}

bool TDBNavigator::DoAction(TNavigateBtn button)
{
    TDataSetModel* model = Model();
    const int row = CurrentRow();
    switch (button) {
    case nbFirst: MoveTo(0); break;
    case nbPrior: MoveTo(row - 1); break;
    // On the last shown row the next block is read first: with 100 rows and row 99 current, 100 >=
    // 100 fetches, then row 100 is made current. If no row came, MoveTo does nothing.
    case nbNext:
        if (row + 1 >= model->rowCount())
            model->fetchMore(QModelIndex());
        MoveTo(row + 1);
        break;
    case nbLast:
        model->FetchAll();
        MoveTo(model->rowCount() - 1);
        break;
    case nbInsert: {
        EndEdit(true);
        // The new record goes before the current one, or to row 0 when there is none. The view's
        // current index moves down with its old record, so MoveTo must bring it back to the new
        // row before the editor opens.
        const int at = qMax(0, row);
        if (model->insertRow(at)) {
            MoveTo(at);
            m_grid->edit(m_grid->currentIndex());
        }
        break;
    }
    case nbDelete:
        if (row < 0)
            break;
        if (ConfirmDelete && Dialogs().MessageBox(QStringLiteral("Delete record?"), QString(), TMsgButtons::OkCancel,
                                                  TMsgDlgType::mtConfirmation) != mrOk)
            return false;
        // The open editor is dropped first, as its record is about to go. Afterwards the same row
        // number stays current, or the new last row: deleting row 4 of 5 moves to min(4, 3) = 3.
        // With no rows left the target is -1, which MoveTo ignores.
        EndEdit(false);
        model->removeRow(row);
        MoveTo(qMin(row, model->rowCount() - 1));
        break;
    case nbEdit: m_grid->edit(m_grid->currentIndex()); break;
    case nbPost: EndEdit(true); break;
    case nbCancel: EndEdit(false); break;
    case nbRefresh:
        // The editor must close before the refresh resets the model and its indexes.
        EndEdit(false);
        model->Refresh();
        break;
    }
    return true;
}
