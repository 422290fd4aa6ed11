/*
 * Stores suspended handlers in the order they come and finds one by scanning from the front;
 * reading a handler leaves its entry in place, so it can be read again.
 */
#include "conversion/wizard/mvc/UNotifyEventMap.h"

#include "platform/Exception.h"

void TNotifyEventMap::AddEvent(const QString& name, TNotifyEvent event)
{
    m_entries.emplace_back(name, std::make_unique<TNotifyEventWrapper>(std::move(event)));
}

TNotifyEvent TNotifyEventMap::GetEvent(const QString& name) const
{
    for (const auto& [entryName, wrapper] : m_entries) {
        if (entryName.compare(name, Qt::CaseInsensitive) == 0)
            return wrapper->Event;
    }
    throw Exception(QStringLiteral("List index out of bounds (-1)"));
}
