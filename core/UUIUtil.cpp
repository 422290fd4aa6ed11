/*
 * Finds objects by object name and creates buttons that carry one, so a button added here can be
 * found again by the same name.
 */
#include "core/UUIUtil.h"

#include "platform/Exception.h"

#include <QBoxLayout>
#include <QPushButton>

QObject* FindComponentByName(const QObject* owner, const QString& name)
{
    // A null name would make findChild match any child instead of none.
    if (!owner || name.isEmpty())
        return nullptr;
    return owner->findChild<QObject*>(name);
}

QObject* FindComponentOrRaise(const QObject* owner, const QString& name)
{
    if (QObject* found = FindComponentByName(owner, name))
        return found;
    // The owner can be null here, as the lookup returns null for that too.
    throw Exception(QStringLiteral("Can not find '") + name + QStringLiteral("' in '") +
                    (owner ? owner->objectName() : QString()) + u'\'');
}

QPushButton* AddPushButton(QWidget* owner, QBoxLayout* layout, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, owner);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}
