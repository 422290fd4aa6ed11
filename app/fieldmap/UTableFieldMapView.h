#pragma once

#include "conversion/wizard/maps/UFieldMapView.h"

#include <functional>

// The field map of a copy into a table: the "Table Field" column offers
// the target table's fields, and a row's table field is the entry chosen
// in it, or none. Besides the view's change it tells of three user
// actions: an Include box clicked, a table field chosen, a row entered.
class TTableFieldMapView : public TFieldMapView {
    LVX_CLASS(TTableFieldMapView)
public:
    explicit TTableFieldMapView(TFieldMapUIPackage& package);

    std::function<void(int row)> OnIncludeClick;
    std::function<void(int row)> OnFieldPicked;
    std::function<void(int row)> OnSelectCell;

    QString GetDestField(int row) const override;
    // The entry of that name, else the first equal to it without regard to
    // case; none when the name is empty or not offered.
    void SetDestField(int row, const QString& name) override;
    // The table's fields, offered in every row.
    void SetFieldChoices(const QStringList& fields);
    QStringList GetFieldChoices() const;
    // The table field of the current row.
    QString GetPickedField() const;
};
