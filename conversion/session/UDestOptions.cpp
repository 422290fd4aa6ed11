/*
 * Keeps a destination's fields as one ordered name list plus values looked up by name, and manages
 * the writer of a run. An index is first turned into a name through FieldNames, and that name then
 * finds the date format, NULL text or mark. For a run, PrepareConvert initializes, refreshes the
 * options and has the subclass choose a writer, which DataWriter then hands out.
 */
#include "conversion/session/UDestOptions.h"

#include "conversion/session/UDateFormatMatcher.h"
#include "core/protocols/UDataWriter.h"
#include "core/rtti/URttiUtil.h"

TDestOptions::TDestOptions()
{
    // Column names of the catalog: "d" and "D" are two columns.
    for (TStringList* names : {&FieldNames, &DateFormats, &NullIfs, &MarkedFields})
        names->CaseSensitive = true;
}
TDestOptions::~TDestOptions() = default;

void TDestOptions::Initialize()
{
    if (m_initialized)
        return;
    // Set before InitDest, so a call from there back into Initialize, for example through
    // AddField, returns at once instead of recursing.
    m_initialized = true;
    InitDest();
}

TDataWriter* TDestOptions::DataWriter()
{
    Initialize();
    return m_dataWriter;
}

void TDestOptions::FreeDataWriter()
{
    // Also drops a writer given through UseDataWriter, which is only forgotten here; its owner
    // frees it.
    m_dataWriter = nullptr;
    m_ownedWriter.reset();
}

void TDestOptions::SetDataWriter(std::unique_ptr<TDataWriter> writer)
{
    m_ownedWriter = std::move(writer);
    m_dataWriter = m_ownedWriter.get();
}

bool TDestOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TDestOptions>(&other);
    return FieldNames.Text() == o->FieldNames.Text() && DateFormats.Text() == o->DateFormats.Text() &&
           NullIfs.Text() == o->NullIfs.Text();
}

void TDestOptions::ClearFields()
{
    FieldNames.Clear();
    DateFormats.Clear();
    NullIfs.Clear();
    MarkedFields.Clear();
}

void TDestOptions::AddField(const TDestItemInfo& info)
{
    Initialize();
    FieldNames.Add(info.FieldName);
    // KnowsField is asked first: for an unknown field, a false IsDateField alone would lose the
    // saved format.
    if (!info.FieldName.isEmpty() && DateFormatMatcher &&
        (!DateFormatMatcher->KnowsField(info.FieldName) || DateFormatMatcher->IsDateField(info.FieldName)))
        DateFormats.SetValue(info.FieldName, info.DateFormat);
    AddFieldCommon(info);
}

void TDestOptions::AddFieldFromFile(const TDestItemInfo& info)
{
    // Unlike AddField, this does not call Initialize, so adding fields from a file does not itself
    // trigger InitDest.
    FieldNames.Add(info.FieldName);
    if (!info.FieldName.isEmpty() && !info.DateFormat.isEmpty())
        DateFormats.SetValue(info.FieldName, info.DateFormat);
    AddFieldCommon(info);
}

void TDestOptions::AddFieldCommon(const TDestItemInfo& info)
{
    if (!info.NullIf.isEmpty())
        NullIfs.SetValue(info.FieldName, info.NullIf);
    if (info.Marked)
        MarkedFields.Add(info.FieldName);
}

QString TDestOptions::GetFieldName(int index) const
{
    return index >= 0 && index < FieldNames.Count() ? FieldNames[index] : QString();
}

QString TDestOptions::GetDateFormat(int index) const
{
    const QString name = GetFieldName(index);
    // The lookup is by name, so two fields of the same name share one format.
    return name.isEmpty() ? QString() : DateFormats.Values(name);
}

QString TDestOptions::GetNullIf(int index) const
{
    const QString name = GetFieldName(index);
    return name.isEmpty() ? QString() : NullIfs.Values(name);
}

bool TDestOptions::IsFieldMarked(int index) const
{
    const QString name = GetFieldName(index);
    return !name.isEmpty() && MarkedFields.IndexOf(name) >= 0;
}

void TDestOptions::PrepareConvert()
{
    Initialize();
    AfterLoad();
    NewDataWriter();
}
