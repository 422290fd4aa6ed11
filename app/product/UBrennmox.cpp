#include "app/product/UBrennmox.h"

#include "app/product/UBrennmoxSessionObjectFactory.h"

#include <QGuiApplication>

void TBrennmox::RunGui()
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Lantrovex"));
}

TConvertSessionObjectFactory* TBrennmox::CreateSessionObjectFactory()
{
    SessionFactory = TConvertSessionObjectFactory::New<TBrennmoxSessionObjectFactory>();
    return SessionFactory.get();
}
