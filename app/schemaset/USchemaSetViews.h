#pragma once

#include "conversion/wizard/mvc/UDataConvertView.h"
#include "core/text/UStringList.h"

#include <QPointer>

class QGroupBox;
class QTableWidget;
class TDestBatchDBUIPackage;
class TSourceItemsUIPackage;

// The item grid of a set: a check box and a name per row. Checking rows,
// Select All and Select None raise no change; the page reads the checked
// rows when it is saved.
class TSourceItemsView : public TDataConvertView {
    LVX_CLASS(TSourceItemsView)
public:
    explicit TSourceItemsView(TSourceItemsUIPackage& package);

    // One checked row per name.
    void FillItems(const TStringList& items);
    // Checks exactly the rows whose name is in the list (with case); a name
    // no row has gets a row, after the row of the name before it.
    void SelectItems(const TStringList& items);
    // The names of the checked rows, top to bottom.
    TStringList GetSelectedItems() const;
    void CheckAll(bool checked);
    // "Please select items." when no row is checked.
    bool Validate() override;

private:
    // A checked row of the name.
    void InsertRow(int row, const QString& name);
    // The row of exactly that name, else -1.
    int RowOf(const QString& name) const;

    QPointer<QTableWidget> m_grid;
};

// The load type of a set, one radio button per load type.
class TDestBatchDBView : public TDataConvertView {
    LVX_CLASS(TDestBatchDBView)
public:
    explicit TDestBatchDBView(TDestBatchDBUIPackage& package);

    // The chosen button's text; empty when none is chosen.
    QString GetLoadType() const;
    // Chooses the button of that text (without regard to case), or none.
    void SetLoadType(const QString& loadType);

private:
    QPointer<QGroupBox> m_group;
};
