#pragma once

#include "app/forms/UConvertFormManager.h"

#include <QString>
#include <functional>

class ISqlChildForm;
class QWidget;
class TDBObjectFactory;

// Adds the SQL windows of each side as child windows: an empty query, an
// SQL file, a table's data. `prefix` names the side for the tab, "Source "
// or "Target " + the side's provider name + ":" ("Source DB2:"). Each
// operation returns the new window, or none when it could not be made
// (the pager has said so).
class TDBConvertFormManager : public TConvertFormManager {
    LVX_CLASS(TDBConvertFormManager)
public:
    // Makes an SQL window: a form that implements ISqlChildForm.
    using TSqlFormCreator = std::function<QWidget*()>;

    TDBConvertFormManager(QMdiArea* mainForm, QTabBar* pageControl, TSqlFormCreator createSqlForm);

    // Tab: prefix + " Query".
    ISqlChildForm* NewSourceQuery(const QString& prefix);
    ISqlChildForm* NewTargetQuery(const QString& prefix);
    // Tab: prefix + " " + the file's name; the window loads the file.
    ISqlChildForm* OpenSourceSqlFile(const QString& fileName, const QString& prefix);
    ISqlChildForm* OpenTargetSqlFile(const QString& fileName, const QString& prefix);
    // Tab: prefix + " " + the text; the window loads and runs it.
    ISqlChildForm* ViewSourceTableData(const QString& sql, const QString& prefix);
    ISqlChildForm* ViewTargetTableData(const QString& sql, const QString& prefix);

private:
    // A new SQL window bound to the side, or none.
    ISqlChildForm* NewSqlChild(TDBObjectFactory* factory, const QString& caption);
    ISqlChildForm* OpenSqlFile(TDBObjectFactory* factory, const QString& fileName, const QString& prefix);
    ISqlChildForm* ViewTableData(TDBObjectFactory* factory, const QString& sql, const QString& prefix);

    TSqlFormCreator m_createSqlForm;
};
