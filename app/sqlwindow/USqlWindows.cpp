/*
 * Opens SQL windows in two ways: a heap-allocated top-level form that runs its text once shown,
 * and a stack-allocated modal one. Both get their side and text before anything runs. The
 * installed openers route source and target requests to them.
 */
#include "app/sqlwindow/USqlWindows.h"

#include "app/sides/USourceSqlWindow.h"
#include "app/sides/UTargetSqlWindow.h"
#include "app/sqlwindow/USqlForm.h"
#include "database/logon/UDBObjectFactory.h"

TSqlForm* OpenSqlWindow(TDBObjectFactory* side, const QString& sql)
{
    auto* form = new TSqlForm;
    // Qt frees the form on close, so the returned pointer dangles from then on.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->SetDBObject(side);
    form->LoadTableSelect(sql);
    form->show();
    form->RunSql();
    return form;
}

int RunSqlWindowModal(TDBObjectFactory* side, const QString& sql)
{
    TSqlForm form;
    form.SetDBObject(side);
    form.LoadTableSelect(sql);
    return form.RunModal();
}

void InstallSqlWindowOpeners()
{
    // The lambda captures nothing, so the side's global is read when a window opens, not at
    // installation.
    SetSourceSqlWindowOpener([](const QString& sql) { OpenSqlWindow(SourceDBObjectFactory, sql); });
    SetTargetSqlWindowOpener([](const QString& sql, TTargetSqlWindowMode mode) {
        if (mode == TTargetSqlWindowMode::Modal)
            RunSqlWindowModal(TargetDBObjectFactory, sql);
        else
            OpenSqlWindow(TargetDBObjectFactory, sql);
    });
}
