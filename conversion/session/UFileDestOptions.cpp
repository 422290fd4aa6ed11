/*
 * Joins a file's name and encoding with the export options of its format, and passes the field
 * list held by the base on to the writer and to the session text. The export options own the
 * writer, while the base is only lent it through UseDataWriter, so both have to let go together in
 * FreeDataWriter. Loading reads the file name first, because the export options are given it
 * before they load their own keys.
 */
#include "conversion/session/UFileDestOptions.h"

#include "conversion/io/UFileWriter.h"
#include "conversion/session/UConvertSession.h"
#include "conversion/session/UDestFileOptions.h"
#include "conversion/session/UFileDateFormatMatcher.h"
#include "conversion/session/UFileExportOptions.h"
#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/text/UMapText.h"
#include "platform/Exception.h"

#include <QFileInfo>

namespace {
const QString FieldsKey = QStringLiteral("Fields");
} // namespace

TFileDestOptions::TFileDestOptions(const QString& destType)
    : DestType(destType), DestFileOptions(std::make_unique<TDestFileOptions>()),
      ExportOptions(GetItemOptionsFactory().NewFileExportOptions(destType)),
      m_dateFormatMatcher(ExportOptions->NewDateFormatMatcher())
{
    // The base gets a plain pointer. The matcher refers to the structure inside ExportOptions,
    // which is declared earlier and is therefore built before the matcher and destroyed after it.
    DateFormatMatcher = m_dateFormatMatcher.get();
}

TFileDestOptions::~TFileDestOptions()
{
    // Runs while ExportOptions still exists; from a destructor the call reaches this class's
    // version, not a subclass's.
    FreeDataWriter();
}

const QString& TFileDestOptions::GetDestFile() const
{
    return DestFileOptions->DestFile;
}

void TFileDestOptions::FreeDataWriter()
{
    // The base goes first, while the writer it was lent still exists.
    TDestOptions::FreeDataWriter();
    ExportOptions->FreeDataWriter();
}

void TFileDestOptions::NewDataWriter()
{
    FreeDataWriter();
    ExportOptions->FileName = GetDestFile();
    ExportOptions->NewDataWriter();
    TFileWriter* writer = ExportOptions->FileWriter.get();
    if (!writer)
        throw Exception(ExportOptions->ClassName() + QStringLiteral(".NewDataWriter made no writer."));
    writer->SetFileName(GetDestFile());
    writer->SetEncoding(DestFileOptions->Encoding);
    // The fields and the shared flag must be in place before ConfigDataWriter, which sets the
    // writer up from the export options' state.
    ExportOptions->SetFields(FieldNames, DateFormats, NullIfs, MarkedFields);
    ExportOptions->SharedWriter = SharedWriter;
    ExportOptions->ConfigDataWriter();
    UseDataWriter(writer);
}

QString TFileDestOptions::GetDestDesc() const
{
    return QStringLiteral("File: ") + GetDestFile() + u' ' + ExportOptions->GetExportDesc();
}

QString TFileDestOptions::GetItemName() const
{
    return QFileInfo(GetDestFile()).fileName();
}

void TFileDestOptions::SaveToFile(const QString& fileName, const QString& section)
{
    DestFileOptions->SaveToFile(fileName, section);
    ExportOptions->SaveToFile(fileName, section);
    QList<QStringList> entries;
    for (int i = 0; i < GetFieldCount(); ++i)
        entries.append({GetFieldName(i), QString(), GetDateFormat(i), GetNullIf(i)});
    // As every key of names: a list that begins and ends with a quote
    // (a quoted name first, a quoted NULLIF text last) reads back whole.
    TIniFile(fileName).WriteExactString(section, FieldsKey, MapText::Join(entries));
}

void TFileDestOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    DestFileOptions->LoadFromFile(fileName, section);
    ExportOptions->FileName = GetDestFile();
    ExportOptions->LoadFromFile(fileName, section);
    const QString fields = TMyIniFile(ExpandFileName(fileName)).ReadString(section, FieldsKey, QString());
    if (fields.isEmpty())
        return;
    const QList<QStringList> entries = MapText::Split(fields);
    // Every entry is checked before ClearFields, so a malformed text raises while the current
    // fields are still whole.
    for (const QStringList& entry : entries) {
        if (entry.size() < 4)
            throw Exception(QStringLiteral("TFileDestOptions.LoadFromFile, Parse Fields Error."));
    }
    ClearFields();
    for (const QStringList& entry : entries)
        AddField({entry[0], entry[2], entry[3], false});
}

bool TFileDestOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TFileDestOptions>(&other);
    return DestFileOptions->IsSame(*o->DestFileOptions) && ExportOptions->IsSame(*o->ExportOptions) &&
           TDestOptions::IsSame(other);
}
