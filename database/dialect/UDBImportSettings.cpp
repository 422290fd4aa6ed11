/*
 * Fills a process-wide static from config.ini and constructs the ini reader only when that file
 * exists.
 */
#include "database/dialect/UDBImportSettings.h"

#include "core/settings/UIniFile.h"
#include "database/dialect/UDBReadSettings.h"

#include <QFileInfo>

QString TDBImportSettings::DefaultFieldType;

void TDBImportSettings::Initialize()
{
    // Cleared first, so a repeated call does not keep an earlier value.
    DefaultFieldType.clear();
    const QString fileName = ConfigIniFileName();
    if (!QFileInfo::exists(fileName))
        return;
    DefaultFieldType =
        TIniFile(fileName).ReadString(QStringLiteral("DBImport"), QStringLiteral("DefaultFieldType"), QString());
}

void TDBImportSettings::Finalize()
{
    DefaultFieldType.clear();
}
