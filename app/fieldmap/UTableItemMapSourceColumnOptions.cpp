#include "app/fieldmap/UTableItemMapSourceColumnOptions.h"

#include "core/settings/UMyIniFile.h"
#include "core/text/UStringUtil.h"

void TTableItemMapSourceColumnOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    const TMyIniFile ini(ExpandFileName(fileName));
    TStringList names;
    // As written: a single quoted name keeps its quotes for the list to take off.
    names.SetCommaText(ini.ReadStringAsWritten(section, QStringLiteral("SelectedItems"), QString()));
    for (const char* legacy : {"SelectedTables", "Tables"}) {
        if (names.IsEmpty())
            names.SetCommaText(ini.ReadStringAsWritten(section, QString::fromLatin1(legacy), QString()));
    }
    SetSourceItems(names);
}
