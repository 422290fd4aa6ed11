#pragma once

#include <QString>
#include <QStringList>

// A recent-file list kept in the registry stand-in under a key such as
// "Software\Quillmar\Lantrovex\TableSessions": entries most recent first,
// each at most once, at most MaxItems of them. Every recent list of the
// program is one of these: the recent sessions of each session type, the
// recent SQL files, the recent names of the file and folder combos; the
// writer and the readers of a list only need to agree on its key.
//
// The entries are the values "1" (most recent) to "MaxItems" of the key.
// Nothing is cached: each call reads the key, so two lists on one key (the
// session that adds, the start dialog that shows) always agree.
class TMruList {
public:
    explicit TMruList(QString subKey = QString(), int maxItems = 10) : SubKey(std::move(subKey)), MaxItems(maxItems) {}

    // The full key path; an empty key is a list that keeps nothing.
    QString SubKey;
    int MaxItems = 10;

    QStringList Items() const;
    // Puts the entry first; an equal entry further down is removed and the
    // list is cut to MaxItems. An empty entry is not kept.
    void AddString(const QString& entry);

private:
    void Store(const QStringList& items, int oldCount) const;
};
