/*
 * Converts field types to their names and back through one table, in which a type's numeric value
 * is the index of its name. Both directions fall back to ftUnknown instead of failing.
 */
#include "platform/cli/FieldType.h"

#include <array>

namespace {
// The order must follow the values of TFieldType: a name out of place would be wrong in both
// directions.
constexpr std::array<const char*, ftSingle + 1> kNames = {
    "ftUnknown",    "ftString",          "ftSmallint",      "ftInteger",     "ftWord",         "ftBoolean",
    "ftFloat",      "ftCurrency",        "ftBCD",           "ftDate",        "ftTime",         "ftDateTime",
    "ftBytes",      "ftVarBytes",        "ftAutoInc",       "ftBlob",        "ftMemo",         "ftGraphic",
    "ftFmtMemo",    "ftParadoxOle",      "ftDBaseOle",      "ftTypedBinary", "ftCursor",       "ftFixedChar",
    "ftWideString", "ftLargeint",        "ftADT",           "ftArray",       "ftReference",    "ftDataSet",
    "ftOraBlob",    "ftOraClob",         "ftVariant",       "ftInterface",   "ftIDispatch",    "ftGuid",
    "ftTimeStamp",  "ftFMTBcd",          "ftFixedWideChar", "ftWideMemo",    "ftOraTimeStamp", "ftOraInterval",
    "ftLongWord",   "ftShortint",        "ftByte",          "ftExtended",    "ftConnection",   "ftParams",
    "ftStream",     "ftTimeStampOffset", "ftObject",        "ftSingle"};
}

QString FieldTypeName(TFieldType type)
{
    // Guards the array access against a value cast from an integer outside the table.
    if (type < 0 || type >= static_cast<int>(kNames.size()))
        return QString::fromLatin1(kNames[ftUnknown]);
    return QString::fromLatin1(kNames[type]);
}

TFieldType FieldTypeFromName(const QString& name)
{
    // A linear search that ignores case, so "FTSTRING" matches index 1 and gives the type of value
    // 1.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name.compare(QLatin1String(kNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<TFieldType>(i);
    return ftUnknown;
}
