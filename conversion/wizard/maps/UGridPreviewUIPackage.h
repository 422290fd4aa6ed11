#pragma once

#include "conversion/wizard/mvc/UPartUIPackage.h"

#include <QPointer>

class QTableWidget;

// The summary page's preview: the string grid "grdPreview".
class TGridPreviewUIPackage : public TPartUIPackage {
    LVX_CLASS(TGridPreviewUIPackage)
public:
    QPointer<QTableWidget> grdPreview;

    void InitByForm(QWidget* form) override;
};
