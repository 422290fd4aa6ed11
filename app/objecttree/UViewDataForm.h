#pragma once

#include "platform/cli/UniQuery.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QToolButton;
class TStatementRun;
class TDBNavigator;
class TDBObjectFactory;
class TPanDBGrid;

// "View Data": the rows of one select on one side in a read-only grid, with
// a navigator that only moves and the number of rows when the side can
// count them. The select, the count and every further read run on a worker
// thread (the grid's statement run), the program painted, the window shown
// meanwhile with its Stop button the one control that takes clicks. Stop
// ends the read: the rows read by then are the whole result shown, and the
// window says that the read was stopped (no error: the user asked for it).
// The caller makes it, binds a side, shows one text and frees it.
class TViewDataForm : public QDialog {
    Q_OBJECT
public:
    explicit TViewDataForm(QWidget* parent = nullptr);
    ~TViewDataForm() override;

    // The side to read from (not owned).
    void SetDBObject(TDBObjectFactory* factory);
    // Opens the text (its error raised; none when the user stopped it),
    // shows the rows modally through the dialog interface, then closes the
    // query; true. A count that fails leaves the count empty, without a word.
    bool ShowData(const QString& sql);
    void btnCloseClick();
    // Stop: ends the read under way.
    void btnStopClick();

    QPointer<TDBNavigator> dbnvgr1;
    QPointer<QToolButton> btnStop;
    QPointer<QLabel> txtCount;
    QPointer<TPanDBGrid> grdData;
    QPointer<QPushButton> btnClose;
    TUniQuery& qrySql() { return m_query; }

protected:
    // Never while a read runs (the window tells how to end it).
    void done(int result) override;

private:
    void BuildControls();
    // On the worker: counts the rows when the side can; the failure's
    // message (the count then left out), else an empty text.
    QString CountRecords();
    void ShowCount(const QString& countFailure);
    TStatementRun& Runner() const;

    TDBObjectFactory* m_factory = nullptr; // not owned
    TUniQuery m_query;
};
