/*
 * Sets the application's display name and creates the session object factory, which SessionFactory
 * owns while the caller gets a bare pointer.
 */
#include "app/UBrennmox.h"

#include "app/UBrennmoxSessionObjectFactory.h"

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
