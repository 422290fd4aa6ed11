#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QObject;

// An event handler that takes its sender: a control, or nothing when a
// controller reports a change of its own.
using TNotifyEvent = std::function<void(QObject* sender)>;

// One handler kept while its control's event is switched off; an empty
// handler is kept as well (the event had none).
class TNotifyEventWrapper {
public:
    explicit TNotifyEventWrapper(TNotifyEvent event) : Event(std::move(event)) {}
    const TNotifyEvent Event;
};

// The handlers a view has switched off, by "control.event" name. Adding
// never replaces: a name suspended twice is kept twice, and a lookup gives
// the earliest entry, so the handler in place before the first suspension
// is the one that comes back.
class TNotifyEventMap {
public:
    void AddEvent(const QString& name, TNotifyEvent event);
    // The handler of the earliest entry under the name (without regard to
    // case); raises "List index out of bounds (-1)" when there is none.
    TNotifyEvent GetEvent(const QString& name) const;
    int Count() const { return int(m_entries.size()); }

private:
    std::vector<std::pair<QString, std::unique_ptr<TNotifyEventWrapper>>> m_entries;
};
