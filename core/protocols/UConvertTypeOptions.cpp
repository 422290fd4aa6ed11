/*
 * Describes a conversion by the types of its two ends and keeps that description in a section of
 * an ini file. The options come either from a combined name, split at its "To", or from a session
 * file, whose section is looked up first and then loaded. SaveToFile and LoadFromFile share the
 * same keys, so what one writes the other finds. The tests for one or many judge each end through
 * IsSetType.
 */
#include "core/protocols/UConvertTypeOptions.h"

#include "core/protocols/UConvertTypes.h"
#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/text/UFileUtil.h"

namespace {

const QString ConvertTypeKey = QStringLiteral("ConvertType");
const QString SourceTypeKey = QStringLiteral("SourceType");
const QString DestTypeKey = QStringLiteral("DestType");
const QString SourceStoreTypeKey = QStringLiteral("SourceStoreType");

QString TypeBeforeTo(const QString& convertType)
{
    // Case matters: in "CustomToTxt" the "to" inside "Custom" is passed over, which leaves
    // "Custom". The first "To" is the cut, and a name without one gives an empty type.
    const qsizetype at = convertType.indexOf(QStringLiteral("To"), 0, Qt::CaseSensitive);
    return at < 0 ? QString() : convertType.left(at);
}

QString TypeAfterTo(const QString& convertType)
{
    const qsizetype at = convertType.indexOf(QStringLiteral("To"), 0, Qt::CaseSensitive);
    // The 2 skips "To" itself: in "TxtToExcel" it stands at 3, so the rest from 5 is "Excel".
    return at < 0 ? QString() : convertType.mid(at + 2);
}

} // namespace

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::CreateFromConvertType(const QString& name)
{
    auto options = std::make_unique<TConvertTypeOptions>();
    options->ConvertType = name;
    options->SourceType = TypeBeforeTo(name);
    options->DestType = TypeAfterTo(name);
    return options;
}

// Gives null when the file has none of the known sections or when either end type is missing, so
// callers must test the result.
std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::CreateFromSessionFile(const QString& fileName)
{
    const QString section = SessionSection(fileName);
    if (section.isEmpty())
        return nullptr;
    auto options = std::make_unique<TConvertTypeOptions>();
    options->LoadFromFile(fileName, section);
    // An empty ConvertType alone is accepted: opening the session fills it
    // from the file's extension.
    if (options->SourceType.isEmpty() || options->DestType.isEmpty())
        return nullptr;
    return options;
}

// Searches the raw text, not parsed sections, so the order of this list decides: a file with both
// [Export] and [Load] gives "Load", wherever they stand. The brackets belong to the search, which
// keeps "[Unload]" from matching "Load". The name is returned as spelled here, not as in the file.
QString TConvertTypeOptions::SessionSection(const QString& fileName)
{
    static const char* const sections[] = {"Load", "Unload", "Import", "Export", "Convert"};
    const QString text = ReadTextFileContent(fileName).toLower();
    for (const char* name : sections) {
        if (text.contains(u'[' + QString::fromLatin1(name).toLower() + u']'))
            return QString::fromLatin1(name);
    }
    return QString();
}

QString TConvertTypeOptions::GetUnloadDestType(const QString& fileName)
{
    const TMyIniFile ini(ExpandFileName(fileName));
    const QString section = QStringLiteral("Unload");
    QString result = ini.ReadString(section, DestTypeKey, QString());
    // "SelectFile" names no type by itself, so FileType tells which one is meant. DestType
    // "SelectFile" with FileType "csv" ends as "Txt", since CSV in any case is turned into that
    // type below.
    if (result.isEmpty() || result == u"SelectFile")
        result = ini.ReadString(section, QStringLiteral("FileType"), QString());
    if (result.compare(u"CSV", Qt::CaseInsensitive) == 0)
        result = QStringLiteral("Txt");
    return result;
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::CloneWithDefaults() const
{
    // The gaps are filled in a copy, so this object keeps its empty fields. A type already set
    // wins over the one in the combined name.
    auto clone = std::make_unique<TConvertTypeOptions>(*this);
    if (clone->SourceType.isEmpty())
        clone->SourceType = TypeBeforeTo(ConvertType);
    if (clone->DestType.isEmpty())
        clone->DestType = TypeAfterTo(ConvertType);
    return clone;
}

// The three tests exclude each other, but a plain source with a set destination meets none of
// them, so a caller cannot take the last as the opposite of the other two.
bool TConvertTypeOptions::IsOneToOne() const
{
    return !IsSetType(SourceType) && !IsSetType(DestType);
}

bool TConvertTypeOptions::IsManyToOne() const
{
    return IsSetType(SourceType) && !IsSetType(DestType);
}

bool TConvertTypeOptions::IsManyToMany() const
{
    return IsSetType(SourceType) && IsSetType(DestType);
}

QString TConvertTypeOptions::AsText() const
{
    return QStringLiteral("ConvertType: %1, SourceType: %2, DestType: %3, SourceStoreType: %4")
        .arg(ConvertType, SourceType, DestType, SourceStoreType);
}

void TConvertTypeOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TIniFile ini(fileName);
    ini.WriteString(section, ConvertTypeKey, ConvertType);
    ini.WriteString(section, SourceTypeKey, SourceType);
    ini.WriteString(section, DestTypeKey, DestType);
    ini.WriteString(section, SourceStoreTypeKey, SourceStoreType);
}

// Replaces all four fields: a key absent from the section leaves its field empty, not at its
// earlier value.
void TConvertTypeOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    const TMyIniFile ini(ExpandFileName(fileName));
    ConvertType = ini.ReadString(section, ConvertTypeKey, QString());
    SourceType = ini.ReadString(section, SourceTypeKey, QString());
    DestType = ini.ReadString(section, DestTypeKey, QString());
    SourceStoreType = ini.ReadString(section, SourceStoreTypeKey, QString());
}

bool TConvertTypeOptions::IsSame(const TDataConvertModel& other) const
{
    // The comparison is exact, so types that differ only in case count as different, and so does
    // an empty type against the same one filled in by CloneWithDefaults.
    const auto* o = TRttiUtil::CheckedCast<TConvertTypeOptions>(&other);
    return ConvertType == o->ConvertType && SourceType == o->SourceType && DestType == o->DestType &&
           SourceStoreType == o->SourceStoreType;
}
