/*
 * Writes rows of text values to a database table through one parameterised statement, executed
 * once per row. BeforeWork makes the statement, deletes the old rows in a replace load and fills
 * m_bindings, which tie each field to its parameter. For each row the values then go in through
 * SetValue, and Write executes the statement. With transactions in use, Write commits after every
 * m_commitInterval rows and AfterWork commits the rest. Finish rolls back whatever is still open;
 * it runs before a new statement, after the last commit and in the destructor.
 */
#include "database/UUniDBWriter.h"

#include "core/ULog.h"
#include "core/UMathUtil.h"
#include "core/UStringList.h"
#include "core/UStringUtil.h"
#include "database/UDBHelper.h"
#include "database/UDBObjectFactory.h"
#include "database/UDBUtil.h"
#include "database/USqlCreator.h"
#include "platform/Exception.h"
#include "platform/cli/UniConnection.h"
#include "platform/cli/UniQuery.h"

namespace {

const QString DBTarget = QStringLiteral("DB");
// Rows whose failing date values are logged.
constexpr int DateLogRows = 20;

bool IsIntegerType(TFieldType type)
{
    // ftLargeint is not among them: it is bound through 64 bits in a branch of its own.
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc;
}

// Texts a number column takes as NULL: empty, "-", "--", "N/A" (any case),
// and for the non-integer types also "NA".
// The SQL file's list (TSqlCreator, USqlCreator.cpp) differs on purpose.
bool IsNullNumberText(const QString& trimmed, bool integer)
{
    return trimmed.isEmpty() || trimmed == u"-" || trimmed == u"--" ||
           trimmed.compare(u"N/A", Qt::CaseInsensitive) == 0 ||
           (!integer && trimmed.compare(u"NA", Qt::CaseInsensitive) == 0);
}

} // namespace

TUniDBWriter::TUniDBWriter() : m_query(std::make_unique<TUniQuery>()) {}

TUniDBWriter::~TUniDBWriter()
{
    // A run that ended by an error leaves no transaction open on the
    // connection it shares with everything else of its side.
    try {
        // An exception that leaves a destructor ends the program, so a failing rollback is dropped
        // here.
        Finish();
    } catch (const std::exception&) {
    }
}

void TUniDBWriter::SetConnection(TUniConnection* connection)
{
    m_query->SetConnection(connection);
    // The helper belongs to the connection's provider. Without a connection there is none, and
    // Helper() raises.
    m_dbHelper = connection ? TDBObjectFactory::CreateDBHelper(connection->ProviderName()) : nullptr;
}

TUniConnection* TUniDBWriter::Connection() const
{
    return m_query->Connection();
}

TUniConnection& TUniDBWriter::CheckedConnection() const
{
    if (!Connection())
        throw Exception(QStringLiteral("TUniDBWriter: no connection is set."));
    return *Connection();
}

TDBHelper& TUniDBWriter::Helper() const
{
    if (!m_dbHelper)
        throw Exception(QStringLiteral("TUniDBWriter: no connection is set."));
    return *m_dbHelper;
}

QString TUniDBWriter::GetDesc()
{
    return QStringLiteral("To Table: ") + SqlCreator().GetQualifiedTableName();
}

void TUniDBWriter::RaiseStatementError(const QString& sql, const std::exception& error) const
{
    QString text;
    for (const QString& line : SplitTextLines(sql))
        text += line + QStringLiteral("\r\n");
    // The text reads as the statement, a blank line, then the database's message.
    throw Exception(text + QStringLiteral("\r\n") + ExceptionMessage(error));
}

// ---- Before and after the rows ---------------------------------------------------

void TUniDBWriter::BeforeWork()
{
    // Kept in lower case for the comparison with "sql server" in BindValue.
    m_providerName = CheckedConnection().ProviderName().toLower();
    m_dateLog.clear();
    m_writtenCount = 0;
    SkipPrepare = false;
    m_commitInterval = Helper().GetCommitInterval();
    m_useTransaction = Helper().UseTransaction();
    m_fieldCount = GetFieldNames().Count();
    if (m_fieldCount == 0)
        throw Exception(QStringLiteral("FieldNames is not init."));
    // Runs between the reset of SkipPrepare and its test: if the flag is set by then, no row is
    // deleted and no statement is made.
    BeforeDelete();
    if (SkipPrepare)
        return;
    m_useUnicode = CheckedConnection().UseUnicode();
    if (GetLoadType().toLower() == u"replace") {
        // The statement is checked before any row is gone; the delete runs
        // on its own, before the transaction of the rows.
        PrepareStatement();
        DeleteRows();
        AfterDelete();
        StartWriting();
        return;
    }
    // Called although nothing was deleted, and before the statement is made; in a replace load it
    // comes between PrepareStatement and StartWriting.
    AfterDelete();
    Prepare();
}

void TUniDBWriter::DeleteRows()
{
    const QString sql = SqlCreator().GetDeleteSql();
    try {
        // A query of its own, because m_query already holds the prepared statement for the rows.
        TUniQuery deleteQuery(Connection());
        deleteQuery.SetSQL(sql);
        deleteQuery.Execute();
    } catch (const std::exception& e) {
        RaiseStatementError(sql, e);
    }
}

void TUniDBWriter::Prepare()
{
    PrepareStatement();
    StartWriting();
}

void TUniDBWriter::PrepareStatement()
{
    // Clears what an earlier run left behind: an open transaction is rolled back and the old
    // statement released before the new text is set.
    Finish();
    // A statement that cannot be made (no usable update key, a date format
    // refused) fails with its own message: there is no statement to show.
    const QString sql = SqlCreator().GetSql();
    try {
        m_query->SetSQL(sql);
        // Preparing has the server check the statement; a statement with
        // large-object parameters is checked, then runs unprepared.
        m_query->Prepare();
        if (!CanPrepare())
            m_query->UnPrepare();
    } catch (const std::exception& e) {
        RaiseStatementError(m_query->SQL(), e);
    }
}

void TUniDBWriter::StartWriting()
{
    try {
        if (m_useTransaction)
            CheckedConnection().StartTransaction();
        // Each Param points to a parameter of m_query, so the statement must have been set before
        // this list is built.
        m_bindings.assign(m_fieldCount, TBinding());
        const TSqlCreator& creator = SqlCreator();
        // Fields beyond the creator's columns keep an empty binding, which SetValue refuses.
        for (int i = 0; i < m_fieldCount && i < creator.GetColumnCount(); ++i) {
            TBinding& b = m_bindings[i];
            b.Param = &m_query->ParamByName(creator.GetParamName(i));
            b.FieldType = creator.GetFieldType(i);
            b.DateFunction = creator.UsesDateFunction(i);
            b.FieldName = GetFieldNames()[i];
            // The kind is chosen once per column instead of once per value. A type that matches
            // none of the tests is bound as text.
            const TFieldType t = b.FieldType;
            if (IsTextLobFieldType(t))
                b.Kind = TBindKind::TextLob;
            else if (IsBinaryLobFieldType(t) || t == ftBytes)
                b.Kind = TBindKind::Binary;
            else if (IsIntegerType(t))
                b.Kind = TBindKind::Integer;
            else if (t == ftBoolean)
                b.Kind = TBindKind::Boolean;
            else if (t == ftFloat || t == ftCurrency)
                b.Kind = TBindKind::Float;
            else if (t == ftBCD)
                b.Kind = TBindKind::Decimal;
            else if (t == ftLargeint)
                b.Kind = TBindKind::LargeInt;
            else if (IsDateTimeFieldType(t))
                b.Kind = TBindKind::Date;
            else
                b.Kind = TBindKind::Text;
        }
    } catch (const std::exception& e) {
        RaiseStatementError(m_query->SQL(), e);
    }
}

bool TUniDBWriter::CanPrepare()
{
    return !SqlCreator().HasLobColumns();
}

void TUniDBWriter::Commit()
{
    if (m_useTransaction)
        CheckedConnection().Commit();
    // A statement with large-object columns was already unprepared in PrepareStatement.
    if (CanPrepare())
        m_query->UnPrepare();
}

void TUniDBWriter::Finish()
{
    TUniConnection* connection = Connection();
    // After a normal Commit no transaction is open, so this undoes only the rows of a run that was
    // cut short, back to the last committed group.
    if (m_useTransaction && connection && connection->Connected() && connection->InTransaction())
        connection->Rollback();
    if (m_query->Prepared())
        m_query->UnPrepare();
}

void TUniDBWriter::AfterWork()
{
    // The order matters: Finish rolls back an open transaction, so calling it first would lose the
    // rows written since the last group was committed.
    Commit();
    Finish();
    m_dateLog.clear();
}

// ---- Rows ----------------------------------------------------------------------

void TUniDBWriter::SetValue(int columnIndex, const QString& value)
{
    if (columnIndex < 0 || columnIndex >= static_cast<int>(m_bindings.size()) || !m_bindings[columnIndex].Param)
        throw Exception(QStringLiteral("Set value to field ") + QString::number(columnIndex) +
                        QStringLiteral("\r\nThe writer has no such field."));
    const TBinding& binding = m_bindings[columnIndex];
    try {
        BindValue(columnIndex, binding, value);
    } catch (const std::exception& e) {
        // Conversion errors name only the bad value; the field name is added here.
        throw Exception(QStringLiteral("Set value to field ") + binding.FieldName + QStringLiteral("\r\n") +
                        ExceptionMessage(e));
    }
}

QString TUniDBWriter::NumberText(int columnIndex, const QString& trimmed)
{
    // With a bracket in the text only the part inside counts: "abc (12)" passes "12" on to
    // ParseNumber.
    const QString number =
        trimmed.contains(u'(') ? TextBetween(trimmed, QStringLiteral("("), QStringLiteral(")")) : trimmed;
    return SqlCreator().ParseNumber(columnIndex, number, DBTarget);
}

void TUniDBWriter::BindValue(int columnIndex, const TBinding& binding, const QString& value)
{
    TUniParam& p = *binding.Param;
    const TFieldType type = binding.FieldType;
    TSqlCreator& creator = SqlCreator();
    // A typed NULL: of the column's type, or of text where the parameter is
    // the text argument of a date function.
    const TFieldType nullType = binding.DateFunction ? (m_useUnicode ? ftWideString : ftString) : type;
    // A SQL NULL of the source stays NULL; texts are values, whatever they say.
    if (value.isNull() || creator.IsNullValue(columnIndex, value)) {
        p.SetNull(nullType);
        return;
    }
    switch (binding.Kind) {
    case TBindKind::Integer: {
        const QString trimmed = value.trimmed();
        if (IsNullNumberText(trimmed, true)) {
            p.SetNull(type);
            return;
        }
        const QString number = NumberText(columnIndex, trimmed);
        // Up to nine characters always fit, as 999999999 is below 2147483647, so toInt fails below
        // only for text that is no whole number. A sign counts as a character: "-123456789" has
        // ten and goes to the server as text.
        if (number.size() > 9) {
            // Too long for an integer of 32 bits: the server converts the digits.
            p.SetValueAs(type, number);
            return;
        }
        bool ok = false;
        const int n = number.toInt(&ok);
        if (!ok)
            throw Exception(u'\'' + number + QStringLiteral("' is not a valid integer value"));
        p.SetAsInteger(n);
        return;
    }
    case TBindKind::Boolean: {
        if (value.isEmpty() || value.compare(u"N/A", Qt::CaseInsensitive) == 0)
            p.SetNull(type);
        else
            p.SetAsBoolean(TextToBool(value));
        return;
    }
    case TBindKind::Float:
    case TBindKind::Decimal:
    case TBindKind::LargeInt: {
        const QString trimmed = value.trimmed();
        if (IsNullNumberText(trimmed, false)) {
            p.SetNull(type);
            return;
        }
        const QString number = NumberText(columnIndex, trimmed);
        if (binding.Kind == TBindKind::LargeInt) {
            bool ok = false;
            // A text refused here, such as "12.5" or a number above 9223372036854775807, goes on
            // to the check below and is bound as decimal text if it passes.
            const qint64 n = number.toLongLong(&ok);
            if (ok) {
                p.SetAsLargeInt(n);
                return;
            }
        }
        if (!IsDecimalNumberText(number))
            throw Exception(u'\'' + number + QStringLiteral("' is not a valid floating point value"));
        if (binding.Kind == TBindKind::Float)
            p.SetAsFloat(number.toDouble());
        else
            // Every digit as text: no floating-point number on the way.
            p.SetValueAs(ftBCD, number);
        return;
    }
    case TBindKind::Date: {
        // Write counts a row only after its values are set, so 0 to 19 here are the rows that
        // Write sees as 1 to 20.
        if (m_writtenCount < DateLogRows)
            m_dateLog += binding.FieldName + QStringLiteral("=>\"") + value + QStringLiteral("\"    ");
        if (TSqlCreator::IsNullLike(value)) {
            p.SetNull(nullType);
            return;
        }
        // Dates travel as text in the form the creator gives them, not as date values.
        BindText(p, creator.FormatDateValue(columnIndex, value));
        return;
    }
    case TBindKind::TextLob:
        p.SetParamType(ptInput);
        p.SetValueAs(type, value);
        return;
    case TBindKind::Binary: {
        bool ok = false;
        // Two digits make a byte: "4A6F" becomes the bytes 4A and 6F.
        const QByteArray bytes = HexToBytes(value, &ok);
        if (!ok)
            throw Exception(QStringLiteral("The value of a binary column must be hexadecimal digits, two a byte."));
        p.SetParamType(ptInput);
        // ftVarBytes is excepted from the large objects, so it is bound as plain bytes, like
        // ftBytes.
        if (IsBinaryLobFieldType(type) && type != ftVarBytes)
            p.SetAsBlob(bytes);
        else
            p.SetAsBytes(bytes);
        return;
    }
    case TBindKind::Text:
        // For SQL Server only the first 4000 UTF-16 units of a longer text are bound; other
        // providers get the whole text.
        BindText(p, m_providerName == u"sql server" && value.size() > 4000 ? value.left(4000) : value);
        return;
    }
}

void TUniDBWriter::BindText(TUniParam& param, const QString& text) const
{
    // The same flag picks the type of a NULL passed to a date function, so values and NULLs of
    // such a parameter agree.
    if (m_useUnicode)
        param.SetAsWideString(text);
    else
        param.SetAsString(text);
}

void TUniDBWriter::Write()
{
    // Counted before the statement runs, so the number includes a row that fails.
    ++m_writtenCount;
    try {
        m_query->Execute();
        // With an interval of 500, rows 500, 1000 and so on close a group, and a new transaction
        // opens at once for the rows that follow. The interval is a divisor here and must not be
        // 0.
        if (m_useTransaction && m_writtenCount % m_commitInterval == 0) {
            TUniConnection& connection = CheckedConnection();
            connection.Commit();
            connection.StartTransaction();
        }
    } catch (const std::exception& e) {
        // Only the first rows collect date values, so a later failure has nothing to log.
        if (m_writtenCount <= DateLogRows && !m_dateLog.isEmpty()) {
            LogError(QStringLiteral("In TUniDBWriter.Write, All Date: ") + m_dateLog);
            m_dateLog.clear();
        }
        RaiseStatementError(m_query->SQL(), e);
    }
    // The log covers one row at a time; without this a later error would list the dates of rows
    // that went in.
    m_dateLog.clear();
}
