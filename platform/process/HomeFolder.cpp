/*
 * Chooses between two candidate home folders, the HOME variable and the password database, and
 * puts the fallback into the environment, so that later lookups of HOME in this process and the
 * programs it starts find it.
 */
#include "platform/process/HomeFolder.h"

#include <QByteArray>
#include <QDir>

#include <pwd.h>
#include <unistd.h>

namespace {

bool NamesAHome(const QString& path)
{
    // Cleaned first, so other spellings of the root are refused too: "/tmp/.." becomes "/".
    return !path.isEmpty() && QDir::cleanPath(path) != u"/";
}

} // namespace

namespace HomeFolder {

QString Usable(const QString& home, const QString& passwordDatabaseHome)
{
    if (NamesAHome(home))
        return home;
    return NamesAHome(passwordDatabaseHome) ? passwordDatabaseHome : QString();
}

QString OfPasswordDatabase()
{
    // The entry lies in static storage that a later lookup may overwrite, hence the copy into a
    // QString.
    const passwd* entry = getpwuid(geteuid());
    return entry && entry->pw_dir ? QString::fromLocal8Bit(entry->pw_dir) : QString();
}

QString Ensure()
{
    const QString home = qEnvironmentVariable("HOME");
    if (NamesAHome(home))
        return QString();
    const QString usable = Usable(home, OfPasswordDatabase());
    if (usable.isEmpty()) {
        const QString set = home.isEmpty() ? QStringLiteral("not set") : QStringLiteral("\"") + home + u'"';
        return QStringLiteral("Lantrovex has no home folder for its settings and files: HOME is %1 and the password "
                              "database names none for user %2. Set HOME to the user's folder.")
            .arg(set)
            .arg(geteuid());
    }
    qputenv("HOME", usable.toLocal8Bit());
    return QString();
}

} // namespace HomeFolder
