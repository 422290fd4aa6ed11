#pragma once

#include "conversion/wizard/mvc/UPartUIPackage.h"

#include <QPointer>

class QPushButton;
class QTableView;

// The field map's controls: the grid "grdFields" and the buttons
// "btnSelectAll" and "btnSelectNone".
//
// The grid is a QTableView over a QStandardItemModel: Include (0,
// checkable), File Column (1), Table Field (2, a pick list: the header's
// data under GridPickListRole), Date/Number Format (3, a pick list: the
// cell's own list under GridPickListRole, else the header's), NULLIF (4).
// A grid without such a model gets one (SetUpFieldMapGrid).
class TFieldMapUIPackage : public TPartUIPackage {
    LVX_CLASS(TFieldMapUIPackage)
public:
    QPointer<QTableView> grdFields;
    QPointer<QPushButton> btnSelectAll;
    QPointer<QPushButton> btnSelectNone;

    void InitByForm(QWidget* form) override;
};

// Gives the grid the field map's model, headers, initial widths and the
// pick-list editors of columns 2 and 3; the caption of column 1 and 2 may
// differ per page ("Source Field", "Destination Field" in Map Fields).
void SetUpFieldMapGrid(QTableView& grid, const QString& sourceCaption = QStringLiteral("File Column"),
                       const QString& destCaption = QStringLiteral("Table Field"),
                       const QString& formatCaption = QStringLiteral("Date/Number Format"));
