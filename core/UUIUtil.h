#pragma once

#include <QObject>
#include <QString>

// The owner's child object of that name (searched through every level);
// raises "Can not find 'name' in 'owner'" when there is none.
QObject* FindComponentOrRaise(const QObject* owner, const QString& name);
// The same lookup without the error.
QObject* FindComponentByName(const QObject* owner, const QString& name);

