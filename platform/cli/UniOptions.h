#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Named option values of the database-access classes (a connection's
// specific options, a query's, a metadata object's restrictions): names
// without regard to case, kept in the order first set. The string list of
// core/ serves the rest of the program; this layer sits below it.
class TUniOptions {
public:
    QString Value(const QString& name) const
    {
        const qsizetype i = IndexOf(name);
        return i < 0 ? QString() : m_entries[i].second;
    }
    // An empty value removes the option when `emptyRemoves`, as the
    // connection's options do; restrictions keep an empty value.
    void SetValue(const QString& name, const QString& value, bool emptyRemoves = true)
    {
        const qsizetype i = IndexOf(name);
        if (value.isEmpty() && emptyRemoves) {
            if (i >= 0)
                m_entries.removeAt(i);
        } else if (i >= 0) {
            m_entries[i].second = value;
        } else {
            m_entries.append({name, value});
        }
    }
    QStringList Names() const
    {
        QStringList names;
        for (const auto& entry : m_entries)
            names.append(entry.first);
        return names;
    }
    const QList<QPair<QString, QString>>& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

private:
    qsizetype IndexOf(const QString& name) const
    {
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].first.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    QList<QPair<QString, QString>> m_entries;
};
