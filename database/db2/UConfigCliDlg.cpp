#include "database/db2/UConfigCliDlg.h"

#include "core/URegistryUtil.h"
#include "platform/cli/DB2UniProvider.h"
#include "platform/settings/Registry.h"

#include <QDir>

QString GetCLIDriverFolder()
{
    return ReadRegistryString(QString::fromLatin1(kCLIDriverListKey), QStringLiteral("CLIDriverFolder"));
}

void SetCLIDriverFolder(const QString& folder)
{
    WriteRegistryString(QString::fromLatin1(kCLIDriverListKey), QStringLiteral("CLIDriverFolder"), folder);
}

QString GetCLIDriverName()
{
    const QString name = Registry::ReadString(QString::fromLatin1(kCLIDriverListKey), QStringLiteral("CLIDriverName"))
                             .value_or(QString());
    return name.trimmed().isEmpty() ? QString::fromLatin1(TDB2UniProvider::kDefaultDriverName) : name.trimmed();
}

QString GetCLIDriver()
{
    const QString folder = GetCLIDriverFolder().trimmed();
    if (folder.isEmpty())
        return GetCLIDriverName();
    return QDir::cleanPath(QDir(folder).filePath(QStringLiteral("lib/libdb2o.so")));
}
