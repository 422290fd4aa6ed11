#include "core/UUIUtil.h"

#include "platform/Exception.h"

QObject* FindComponentByName(const QObject* owner, const QString& name)
{
    if (!owner || name.isEmpty())
        return nullptr;
    return owner->findChild<QObject*>(name);
}

QObject* FindComponentOrRaise(const QObject* owner, const QString& name)
{
    if (QObject* found = FindComponentByName(owner, name))
        return found;
    throw Exception(QStringLiteral("Can not find '") + name + QStringLiteral("' in '") +
                    (owner ? owner->objectName() : QString()) + u'\'');
}
