#pragma once

#include "conversion/wizard/mvc/UDataConvertView.h"
#include "core/text/UStringList.h"

#include <QPointer>
#include <memory>

class QPushButton;
class QStandardItemModel;
class QTableView;
class TItemMapUIPackage;

// Makes a column view of the item-map grid and runs its column set-up, a
// virtual step the constructor cannot run (two phases).
template <class T, class... Args>
std::unique_ptr<T> NewItemMapColumnView(Args&&... args)
{
    auto view = std::make_unique<T>(std::forward<Args>(args)...);
    view->SetUpColumns();
    return view;
}

// The source column of the item-map grid: which source items are rows and
// which of them are included. Select All and Select None check or uncheck
// every row.
class TItemMapSourceColumnView : public TDataConvertView {
    LVX_CLASS(TItemMapSourceColumnView)
public:
    explicit TItemMapSourceColumnView(TItemMapUIPackage& package);

    QPointer<QTableView> Grid;
    QPointer<QPushButton> SelectAllButton;
    QPointer<QPushButton> SelectNoneButton;

    // The product's column set-up.
    virtual void SetUpColumns() = 0;

    // The "Source Item" text of the row.
    QString GetItemName(int row) const;
    // One included row per name, and no other.
    void SetItems(const TStringList& names);
    // Includes the rows named in the list (each name its row of exactly that
    // name, else the first equal without regard to case) and no others; an
    // empty grid gets one included row per name instead.
    void SetCheckedItems(const TStringList& names);
    // The names of the included rows, top to bottom.
    TStringList GetCheckedItems() const;
    // Hides the Include column and both buttons.
    void HideSelection();
    // "please select items" when no row is included.
    bool Validate() override;

private:
    QStandardItemModel& Model() const;
    void CheckAll(bool checked);
};

// The destination column of the item-map grid and the grid's column layout.
class TItemMapDestColumnView : public TDataConvertView {
    LVX_CLASS(TItemMapDestColumnView)
public:
    static constexpr int IncludeColumn = 0;
    static constexpr int SourceItemColumn = 1;
    static constexpr int DestItemColumn = 2;
    static constexpr int FieldsColumn = 3;
    static constexpr int ResultColumn = 4;
    static constexpr int RowsColumn = 5;

    explicit TItemMapDestColumnView(TItemMapUIPackage& package);

    QPointer<QTableView> Grid;

    // The product's column set-up.
    virtual void SetUpColumns() = 0;

    int GetRowCount() const;
    bool IsRowIncluded(int row) const;
    QString GetSourceItem(int row) const;
    // Hides "Destination Item"; "Source Item" and "Fields" each grow by
    // half its width (halves rounded to even).
    void HideDestItemColumn();
    // Hides "Fields"; "Source Item" and "Result" each grow by half its width.
    void HideFieldsColumn();

private:
    void HideColumnSharingWidth(int hidden, int first, int second);
};
