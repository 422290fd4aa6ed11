#include "app/product/UBrennmox.h"

#include "app/mainwindow/UMainForm.h"
#include "app/objecttree/UDBObjectImages.h"
#include "app/product/UBrennmoxSessionObjectFactory.h"
#include "app/sqlwindow/USqlWindows.h"
#include "core/ui/UNotifyUpdateDlg.h"

#include <QApplication>
#include <QEventLoop>

void TBrennmox::RunGui()
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Lantrovex"));
    // The program's icon: its windows' and the about box's.
    QApplication::setWindowIcon(DBObjectImages().at(imgDatabase));
    // The SQL windows the pages ask for once the main window is gone; it
    // opens them as its children while it lives.
    InstallSqlWindowOpeners();
    TMainForm mainForm;
    QEventLoop loop;
    QObject::connect(&mainForm, &TMainForm::Closed, &loop, &QEventLoop::quit);
    mainForm.show();
    loop.exec();
}

void TBrennmox::StartUpdateNotice()
{
    TNotifyUpdateDlg::NotifyUpdate();
}

TConvertSessionObjectFactory* TBrennmox::CreateSessionObjectFactory()
{
    SessionFactory = TConvertSessionObjectFactory::New<TBrennmoxSessionObjectFactory>();
    return SessionFactory.get();
}
