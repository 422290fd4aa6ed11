#pragma once

#include <QString>

// Every per-user path of the program (its settings, the documents folder
// with the rejected-row files, the data folder with the exception log and
// sessions) comes from HOME, through Qt. A job started with `env -i`, or a
// service that sets no HOME, would have them all at the filesystem root
// ("/.config/Quillmar/Lantrovex.conf", "/Documents/Lantrovex/...").
namespace HomeFolder {

// The home to use: `home` (the value of HOME) unless it is empty or "/",
// else the password database's home when that is neither; empty when
// neither names one.
QString Usable(const QString& home, const QString& passwordDatabaseHome);

// The home of the user the process runs as, from the password database;
// empty when the user has no entry there.
QString OfPasswordDatabase();

// Sets HOME to the usable home when it is not that already. Called first
// thing at start-up, before any path is asked for. Empty when HOME names a
// home then; else what is wrong, for the user to read: nothing may run,
// as it would write at the filesystem root.
QString Ensure();

} // namespace HomeFolder
