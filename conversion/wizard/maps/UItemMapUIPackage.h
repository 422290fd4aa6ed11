#pragma once

#include "conversion/wizard/mvc/UPartUIPackage.h"

#include <QPointer>
#include <memory>

class QPushButton;
class QTableView;

// The grid columns the many-item execute page's result output writes.
struct TItemMapColumnConfig {
    int SourceItemColumn = 0;
    int ResultColumn = 0;
    int RowsColumn = 0;
    int DestItemColumn = 0;
};

// The "Map Items" page's controls: the grid "grdTables" and the buttons
// "btnSelectAll" and "btnSelectNone".
//
// The grid is a QTableView over a QStandardItemModel, as the grid batch
// output writes it: Include (0, checkable), Source Item (1), Destination
// Item (2, its pick list a QStringList in the header under
// GridPickListRole), Fields (3), Result (4, hidden), Rows (5, hidden). A
// grid without such a model gets one with those columns (SetUpItemMapGrid).
class TItemMapUIPackage : public TPartUIPackage {
    LVX_CLASS(TItemMapUIPackage)
public:
    TItemMapUIPackage();
    ~TItemMapUIPackage() override;

    QPointer<QTableView> grdTables;
    QPointer<QPushButton> btnSelectAll;
    QPointer<QPushButton> btnSelectNone;
    // Filled by the many-to-many item map controller.
    const std::unique_ptr<TItemMapColumnConfig> ColumnConfig;

    void InitByForm(QWidget* form) override;
};

// The package of the wizards without a map page: takes no controls.
class TNullItemMapUIPackage : public TItemMapUIPackage {
    LVX_CLASS(TNullItemMapUIPackage)
public:
    void InitByForm(QWidget*) override {}
};

// Gives the grid the item map's model: six columns with their headers and
// initial widths, Result and Rows hidden, an empty pick list.
void SetUpItemMapGrid(QTableView& grid);
