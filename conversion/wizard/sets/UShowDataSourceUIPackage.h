#pragma once

#include "conversion/wizard/sets/USourceUIPackage.h"

#include <QPointer>
#include <memory>

class QTableWidget;
class IConvertPartFactory;

// A source item's package with the source page's sample grid: the origin
// package of the item type (a table or query source, "Table_Origin") takes
// its controls, and the optional string grid "grdData" shows the samples.
class TShowDataSourceUIPackage : public TSourceUIPackage {
    LVX_CLASS(TShowDataSourceUIPackage)
public:
    // The origin package comes from the factory that makes this one.
    TShowDataSourceUIPackage(const QString& originType, IConvertPartFactory& factory);
    ~TShowDataSourceUIPackage() override;

    const std::unique_ptr<TSourceUIPackage> OriginPackage;
    // None when the page has no such grid.
    QPointer<QTableWidget> grdData;

    void InitByForm(QWidget* form) override;
};
