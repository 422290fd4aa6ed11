/*
 * Keeps which columns of one source are read, samples that source and prepares its reader for a
 * run. AfterLoad fills ColumnNames and SampleRows through the reader; the column check, the name
 * lookup and the choice of reader all rest on ColumnNames, so they need a sample read first.
 * PrepareConvert runs these steps in the order they depend on each other. The selection goes to
 * the session file and back as 1-based numbers, while in memory it stays 0-based text. The
 * structure and the reader are made on first use, through virtual methods.
 */
#include "conversion/session/USourceOptions.h"

#include "conversion/io/UPartColumnDataReaderAdapter.h"
#include "core/protocols/UDataReader.h"
#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/ui/UBackgroundReads.h"
#include "database/dictionary/UTableStruct.h"
#include "platform/Exception.h"

namespace {

const QString ColumnsKey = QStringLiteral("Columns");
const QString SelectedFieldsKey = QStringLiteral("SelectedFields");

// The column number of a selection entry, or -1 when it is not a number.
int ColumnNumber(const QString& entry)
{
    bool ok = false;
    const int column = entry.toInt(&ok);
    return ok ? column : -1;
}

// Closes the reader when reading samples fails, so the error leaves no
// open source behind; the error of the read is the one that counts.
class TCloseOnError {
public:
    explicit TCloseOnError(TDataReader& reader) : m_reader(reader) {}
    // An exception that leaves a destructor ends the program, so an error of Close is swallowed
    // here.
    ~TCloseOnError()
    {
        if (!m_dismissed) {
            try {
                m_reader.Close();
            } catch (...) {
            }
        }
    }
    void Dismiss() { m_dismissed = true; }

private:
    TDataReader& m_reader;
    bool m_dismissed = false;
};

} // namespace

TSourceOptions::TSourceOptions()
    : SetType(QStringLiteral("SetType1To1")), m_columnAdapter(std::make_unique<TPartColumnDataReaderAdapter>())
{
}

TSourceOptions::~TSourceOptions() = default;

void TSourceOptions::Initialize()
{
    // Each part is tested by itself: when no reader could be made, a later call keeps the
    // structure and tries the reader again. The two New calls are virtual, so they cannot run in
    // the constructor, where a subclass's overrides are not yet in effect.
    if (!m_tableStruct)
        m_tableStruct = NewTableStruct();
    if (!m_reader) {
        m_reader = NewDataReader();
        if (!m_reader)
            throw Exception(ClassName() + QStringLiteral(".NewDataReader made no reader."));
    }
}

TDataReader& TSourceOptions::Reader()
{
    Initialize();
    return *m_reader;
}

TTableStruct& TSourceOptions::TableStruct()
{
    Initialize();
    return *m_tableStruct;
}

std::unique_ptr<TTableStruct> TSourceOptions::NewTableStruct()
{
    return std::make_unique<TTableStruct>();
}

TDataReader* TSourceOptions::DataReader()
{
    // Only the counts are compared, so ColumnNames must already be filled. With 3 source columns,
    // a selection of 3 gives the reader itself and a selection of 2 goes through the adapter.
    if (SelectedColumnCount() == OriginColumnCount())
        return &Reader();
    return m_columnAdapter->MakeReader(Reader(), SelectedColumns);
}

void TSourceOptions::FillTableStruct()
{
    TableStruct().SetFieldNames(GetSelectedColumnNames());
}

void TSourceOptions::CheckSelectedColumns()
{
    // With 3 source columns the last valid number is 2, so a selection of 0 and 3 is cleared as a
    // whole, the valid 0 included.
    const int last = OriginColumnCount() - 1;
    for (const QString& entry : SelectedColumns) {
        const int column = ColumnNumber(entry);
        if (column < 0 || column > last) {
            SelectedColumns.Clear();
            // The loop must end here, because Clear has just emptied the list it walks.
            return;
        }
    }
}

void TSourceOptions::SaveToFile(const QString& fileName, const QString& section)
{
    // A selection of 0 and 2 is written as "1|3". An entry that is not a number counts as -1 and
    // is written as 0.
    QStringList numbers;
    for (const QString& entry : SelectedColumns)
        numbers << QString::number(ColumnNumber(entry) + 1);
    TIniFile ini(fileName);
    ini.WriteString(section, ColumnsKey, numbers.join(u'|'));
}

void TSourceOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    // Done before the early return, so names from an earlier load go even when the section has no
    // columns.
    StoredNames = {};
    const TMyIniFile ini(ExpandFileName(fileName));
    const QString columns = ini.ReadString(section, ColumnsKey, QString());
    if (columns.isEmpty())
        return;
    SelectedColumns.Clear();
    // An entry that is not a number reads as 0 and so as no column, which
    // CheckSelectedColumns drops before a run.
    for (const QString& entry : columns.split(u'|'))
        SelectedColumns.Add(QString::number(entry.trimmed().toInt() - 1));
}

void TSourceOptions::WriteStoredNames(const QString& fileName, const QString& section, const TStringList& names)
{
    TIniFile(fileName).WriteString(section, SelectedFieldsKey, names.CommaText());
}

// Call this after LoadFromFile, which empties StoredNames and would discard the names read here.
// Only Names is replaced; the record of missing names is left alone.
void TSourceOptions::ReadStoredNames(const QString& fileName, const QString& section)
{
    TStringList names;
    names.SetCommaText(TMyIniFile(ExpandFileName(fileName)).ReadStringAsWritten(section, SelectedFieldsKey, QString()));
    StoredNames.Names = names.Items();
}

bool TSourceOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TSourceOptions>(&other);
    // The order counts as well: 0 then 2 is not the same selection as 2 then 0.
    return SelectedColumns.Text() == o->SelectedColumns.Text();
}

void TSourceOptions::AfterLoad()
{
    // TakeSample appends to the lists, so without this a second load would hold each column name
    // twice.
    ClearSamples();
    ConfigDataReaderForSample();
    TDataReader& reader = Reader();
    // On a worker when a wizard page's action reads: its window stays painted.
    TBackgroundReads::Run([&] {
        reader.OpenFirst(SampleRowCount);
        TakeSample(reader, true);
        // Reached only when the sample succeeded; after a failed read TakeSample has already
        // closed the reader.
        reader.Close();
    });
}

void TSourceOptions::TakeSample(TDataReader& reader, bool withinRowCount)
{
    TCloseOnError closer(reader);
    // A count of -1 (unknown) or 0 gives no sample.
    const int rowLimit = withinRowCount ? std::min(reader.GetRowCount(), SampleRowCount) : SampleRowCount;
    const int columnCount = reader.GetColumnCount();
    for (int i = 0; i < columnCount; ++i)
        ColumnNames.Add(reader.GetColumnName(i));
    // A reader that ends before the limit ends the sample there.
    for (int i = 0; i < rowLimit && reader.HasNext(); ++i) {
        QStringList row;
        row.reserve(columnCount);
        for (int c = 0; c < columnCount; ++c)
            row << reader.GetValue(c);
        SampleRows << row;
        // The reader is not moved beyond the last row wanted: with a limit of 10, Next runs after
        // rows 0 to 8 but not after row 9.
        if (i < rowLimit - 1)
            reader.Next();
    }
    closer.Dismiss();
}

QString TSourceOptions::GetDescription() const
{
    return TDataConvertModel::GetDescription() + QStringLiteral("\r\nSource:") + GetSourceDesc();
}

// The order matters. AfterLoad gives the current column names, against which the selection is
// checked; a selection found invalid is empty by then and becomes all columns, and only after that
// can the structure take its names.
void TSourceOptions::PrepareConvert()
{
    BeforePrepareConvert();
    AfterLoad();
    CheckSelectedColumns();
    if (SelectedColumns.IsEmpty())
        SelectAllColumns();
    FillTableStruct();
    // AfterLoad left the reader configured for the sample, so the run's full source is set last.
    ConfigDataReader();
}

void TSourceOptions::SelectAllColumns()
{
    SelectedColumns.Clear();
    for (int i = 0; i < OriginColumnCount(); ++i)
        SelectedColumns.Add(QString::number(i));
}

void TSourceOptions::SelectColumn(int column)
{
    SelectedColumns.Add(QString::number(column));
}

int TSourceOptions::IndexOfSelectedColumn(int column) const
{
    // The match is by text, so entries must be plain decimal numbers as SelectColumn writes them;
    // "02" would not be found as column 2.
    return SelectedColumns.IndexOf(QString::number(column));
}

TStringList TSourceOptions::GetSelectedColumnNames() const
{
    TStringList names;
    // Passed-over entries leave no gap, so the result can be shorter than the selection and a
    // position in it need not match the position there.
    for (const QString& entry : SelectedColumns) {
        const int column = ColumnNumber(entry);
        if (column >= 0 && column < OriginColumnCount())
            names.Add(ColumnNames[column]);
    }
    return names;
}

void TSourceOptions::CheckReadColumns(TDataReader& reader) const
{
    // If id and name were mapped and the reader now gives name and id, both positions are
    // reported: column 1 is name, not id, and column 2 is id, not name. Columns the reader gives
    // beyond the mapped ones are not compared.
    const QStringList paired = GetSelectedColumnNames().Items();
    const int readCount = reader.GetColumnCount();
    QStringList differing;
    for (int i = 0; i < paired.size(); ++i) {
        // A null text marks a position the reader does not have, and the message then calls it
        // missing.
        const QString read = i < readCount ? reader.GetColumnName(i) : QString();
        if (read != paired[i])
            differing << QStringLiteral("column %1 is %2, not %3")
                             .arg(i + 1)
                             .arg(read.isNull() ? QStringLiteral("missing") : read, paired[i]);
    }
    if (!differing.isEmpty())
        throw Exception(QStringLiteral("The columns of the source ") + GetItemName() +
                        QStringLiteral(" changed since its fields were mapped: ") +
                        differing.join(QStringLiteral("; ")) +
                        QStringLiteral(". Open the session again, or read its columns again, and check its field "
                                       "map."));
}

TStringList TSourceOptions::GetFieldTypeList()
{
    return TableStruct().GetFieldTypeList();
}

void TSourceOptions::ClearSamples()
{
    ColumnNames.Clear();
    SampleRows.clear();
    TableStruct().Clear();
}
