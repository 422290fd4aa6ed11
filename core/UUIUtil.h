#pragma once

#include <QObject>
#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

// The owner's child object of that name (searched through every level);
// raises "Can not find 'name' in 'owner'" when there is none.
QObject* FindComponentOrRaise(const QObject* owner, const QString& name);
// The same lookup without the error.
QObject* FindComponentByName(const QObject* owner, const QString& name);

// A push button of the owner with its object name, added to the layout.
QPushButton* AddPushButton(QWidget* owner, QBoxLayout* layout, const QString& name, const QString& text);
