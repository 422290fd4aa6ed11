#include "app/product/UBrennmox.h"

#include "app/product/UBrennmoxSessionObjectFactory.h"
#include "app/sqlwindow/USqlWindows.h"

#include <QGuiApplication>

void TBrennmox::RunGui()
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Lantrovex"));
    InstallSqlWindowOpeners();
}

TConvertSessionObjectFactory* TBrennmox::CreateSessionObjectFactory()
{
    SessionFactory = TConvertSessionObjectFactory::New<TBrennmoxSessionObjectFactory>();
    return SessionFactory.get();
}
