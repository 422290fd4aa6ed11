#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

class QTableView;

// The column kinds of the program's editable grids (QTableView over an
// item model) beside text and check boxes: a pick list and a "..." button.

// A column whose cells are edited in a combo box: a free text with
// proposals (editable) or a choice from a list. The list is the cell's own
// (its data under the pick-list role), else the column's (the header's
// data under that role), else Items. Committed tells a choice the user
// made from the edits the program makes.
class TComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // A role below 0: Items only.
    TComboDelegate(bool editable, QObject* parent, int pickListRole = -1);

    QStringList Items;

    // The list the cell's editor offers.
    QStringList PickList(const QModelIndex& index) const;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The entry equal to the cell's text, else the first equal to it
    // without regard to case; an editable box keeps any other text, a
    // choice box chooses none.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    void Committed(const QModelIndex& index);

private:
    bool m_editable;
    int m_pickListRole;
};

// A column whose cells show their text and a "..." button at the right;
// a click on the button (not on the text) is Clicked. The cells are not
// typed into: their items are made read-only.
class TButtonDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The button's place in a cell.
    static QRect ButtonRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void Clicked(const QModelIndex& index);
};

// A grid column's width, also while it is hidden (the header then reports none).
int HiddenAwareColumnWidth(QTableView& grid, int column);
// Widens every shown column that is narrower than its caption, so each
// caption reads whole; wider columns keep their width.
void FitColumnsToCaptions(QTableView& grid);
