#pragma once

#include <QObject>
#include <functional>

// Passes one control signal on to a view's event handler. A view owns its
// relays (through a parent object), so their connections end with it.
class TControlEventRelay : public QObject {
    Q_OBJECT
public:
    TControlEventRelay(std::function<void()> fire, QObject* parent) : QObject(parent), m_fire(std::move(fire)) {}

public slots:
    void Fire() { m_fire(); }

private:
    std::function<void()> m_fire;
};
