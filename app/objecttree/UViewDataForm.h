#pragma once

#include "platform/cli/UniQuery.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class TDBNavigator;
class TDBObjectFactory;
class TPanDBGrid;

// "View Data": the rows of one select on one side in a read-only grid, with
// a navigator that only moves and the number of rows when the side can
// count them. The caller makes it, binds a side, shows one text and frees it.
class TViewDataForm : public QDialog {
    Q_OBJECT
public:
    explicit TViewDataForm(QWidget* parent = nullptr);
    ~TViewDataForm() override;

    // The side to read from (not owned).
    void SetDBObject(TDBObjectFactory* factory);
    // Opens the text (its error raised), shows the rows modally through the
    // dialog interface, then closes the query; true. A count that fails
    // leaves the count empty, without a word.
    bool ShowData(const QString& sql);
    void btnCloseClick();

    QPointer<TDBNavigator> dbnvgr1;
    QPointer<QLabel> txtCount;
    QPointer<TPanDBGrid> grdData;
    QPointer<QPushButton> btnClose;
    TUniQuery& qrySql() { return m_query; }

private:
    void BuildControls();
    void ShowCount();

    TDBObjectFactory* m_factory = nullptr; // not owned
    TUniQuery m_query;
};
