/*
 * Supplies the combo box and button cells of editable grids and measures their columns. For a
 * combo cell the view calls createEditor, which fills the box from PickList, then setEditorData,
 * which selects the cell's text, and later setModelData, which writes a changed text back. For a
 * button cell, paint and editorEvent both take the button's place from ButtonRect, so what is
 * drawn and what reacts stay together.
 */
#include "core/ui/UGridDelegates.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTableView>

TComboDelegate::TComboDelegate(bool editable, QObject* parent, int pickListRole)
    : QStyledItemDelegate(parent), m_editable(editable), m_pickListRole(pickListRole)
{
}

QStringList TComboDelegate::PickList(const QModelIndex& index) const
{
    // A valid but empty list counts as an answer, so a cell can offer nothing even though its
    // column or Items has entries.
    if (m_pickListRole >= 0) {
        const QVariant own = index.data(m_pickListRole);
        if (own.isValid())
            return own.toStringList();
        const QVariant column = index.model()->headerData(index.column(), Qt::Horizontal, m_pickListRole);
        if (column.isValid())
            return column.toStringList();
    }
    return Items;
}

QWidget* TComboDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(m_editable);
    combo->addItems(PickList(index));
    return combo;
}

void TComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    const QString text = index.data().toString();
    // The entry of that very text first: a list may hold entries that
    // differ only in case (fields ID and id), and opening the cell must
    // not turn one into the other.
    int at = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (at < 0)
        at = combo->findText(text, Qt::MatchFixedString);
    if (at >= 0)
        combo->setCurrentIndex(at);
    else if (m_editable)
        combo->setEditText(text);
    else
        combo->setCurrentIndex(-1);
}

void TComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString text = static_cast<QComboBox*>(editor)->currentText();
    // Leaving the cell with its text unchanged writes nothing and emits nothing, so Committed
    // stands for a real change. It comes after setData, so that a slot finds the new text in the
    // model.
    if (index.data().toString() == text)
        return;
    model->setData(index, text);
    emit const_cast<TComboDelegate*>(this)->Committed(index);
}

QRect TButtonDelegate::ButtonRect(const QRect& cell)
{
    // A cell 100 wide and 20 high starting at x 0 has right() 99 and gets a button 24 wide, from
    // 76 to 99. A cell narrower than its height plus 4 is all button.
    const int width = std::min(cell.height() + 4, cell.width());
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

void TButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Only the copy is narrowed, so the text ends before the button while the button is still
    // placed by the whole cell.
    QStyleOptionViewItem text = option;
    text.rect.setRight(ButtonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, text, index);
    QStyleOptionButton button;
    button.rect = ButtonRect(option.rect).adjusted(1, 1, -1, -1);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool TButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && ButtonRect(option.rect).contains(mouse->position().toPoint())) {
            emit Clicked(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

int HiddenAwareColumnWidth(QTableView& grid, int column)
{
    if (!grid.isColumnHidden(column))
        return grid.columnWidth(column);
    // The header gives the width back only once the column is shown, so it is shown for the
    // reading and hidden again.
    grid.setColumnHidden(column, false);
    const int width = grid.columnWidth(column);
    grid.setColumnHidden(column, true);
    return width;
}

void FitColumnsToCaptions(QTableView& grid)
{
    const QHeaderView& header = *grid.horizontalHeader();
    if (!grid.model())
        return;
    // The header's own margins and sort-indicator room around the text.
    const int padding = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) + 4;
    for (int column = 0; column < grid.model()->columnCount(); ++column) {
        // A column of width 0 stays closed, as a hidden one does. With a padding of 12, a caption
        // 60 wide asks for 72: a column of 50 grows to 72, one of 100 stays.
        if (grid.isColumnHidden(column) || grid.columnWidth(column) == 0)
            continue;
        const QString caption = grid.model()->headerData(column, Qt::Horizontal).toString();
        const int wanted = header.fontMetrics().horizontalAdvance(caption) + padding;
        if (grid.columnWidth(column) < wanted)
            grid.setColumnWidth(column, wanted);
    }
}
