/*
 * Opens SQL windows on the source or the target database as child windows of the main form. The
 * public methods come in pairs that differ only in the object factory they pass on. All of them
 * end in NewSqlChild, which has the pager make the window and then binds it to that factory; the
 * file and table variants load their text afterwards. A window that could not be made comes back
 * as null through every layer.
 */
#include "app/forms/UDBConvertFormManager.h"

#include "app/forms/UMDIPager.h"
#include "app/forms/USqlChildForm.h"
#include "database/logon/UDBObjectFactory.h"
#include "platform/Exception.h"

#include <QFileInfo>
#include <QWidget>
#include <memory>

TDBConvertFormManager::TDBConvertFormManager(QMdiArea* mainForm, QTabBar* pageControl, TSqlFormCreator createSqlForm)
    : TConvertFormManager(mainForm, pageControl), m_createSqlForm(std::move(createSqlForm))
{
}

ISqlChildForm* TDBConvertFormManager::NewSourceQuery(const QString& prefix)
{
    return NewSqlChild(SourceDBObjectFactory, prefix + QStringLiteral(" Query"));
}

ISqlChildForm* TDBConvertFormManager::NewTargetQuery(const QString& prefix)
{
    return NewSqlChild(TargetDBObjectFactory, prefix + QStringLiteral(" Query"));
}

ISqlChildForm* TDBConvertFormManager::OpenSourceSqlFile(const QString& fileName, const QString& prefix)
{
    return OpenSqlFile(SourceDBObjectFactory, fileName, prefix);
}

ISqlChildForm* TDBConvertFormManager::OpenTargetSqlFile(const QString& fileName, const QString& prefix)
{
    return OpenSqlFile(TargetDBObjectFactory, fileName, prefix);
}

ISqlChildForm* TDBConvertFormManager::ViewSourceTableData(const QString& sql, const QString& prefix)
{
    return ViewTableData(SourceDBObjectFactory, sql, prefix);
}

ISqlChildForm* TDBConvertFormManager::ViewTargetTableData(const QString& sql, const QString& prefix)
{
    return ViewTableData(TargetDBObjectFactory, sql, prefix);
}

ISqlChildForm* TDBConvertFormManager::OpenSqlFile(TDBObjectFactory* factory, const QString& fileName,
                                                  const QString& prefix)
{
    // The tab shows the file name without its folder: "Source DB2:" and /tmp/a.sql give "Source
    // DB2: a.sql".
    ISqlChildForm* form = NewSqlChild(factory, prefix + u' ' + QFileInfo(fileName).fileName());
    if (form)
        form->LoadSqlFile(fileName);
    return form;
}

ISqlChildForm* TDBConvertFormManager::ViewTableData(TDBObjectFactory* factory, const QString& sql,
                                                    const QString& prefix)
{
    ISqlChildForm* form = NewSqlChild(factory, prefix + u' ' + sql);
    if (form) {
        // RunSql takes no text of its own, so the select has to be loaded first.
        form->LoadTableSelect(sql);
        form->RunSql();
    }
    return form;
}

ISqlChildForm* TDBConvertFormManager::NewSqlChild(TDBObjectFactory* factory, const QString& caption)
{
    ISqlChildForm* form = nullptr;
    // Runs inside CreateChild and hands the interface out through the captured form, since the
    // pager itself returns a plain widget.
    const auto create = [&]() -> QWidget* {
        std::unique_ptr<QWidget> made(m_createSqlForm ? m_createSqlForm() : nullptr);
        form = dynamic_cast<ISqlChildForm*>(made.get());
        // Covers a missing creator, a creator that returned null and a widget without the
        // interface. The unique_ptr frees such a widget when this throws, and CreateChild catches
        // the error and reports it.
        if (!form)
            throw Exception(QStringLiteral("No SQL window was made for \"") + caption + u'"');
        return made.release();
    };
    if (!Pager().CreateChild(create, caption))
        return nullptr;
    // form is set here, because CreateChild returns a window only after the lambda has succeeded.
    form->SetDBObject(factory);
    return form;
}
