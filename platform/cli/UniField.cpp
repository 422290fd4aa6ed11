/*
 * Turns the text or bytes of a data set's current cell into the type a caller asks for. A field
 * holds no value itself: the accessors go through Cell, which asks the data set by column index,
 * so the same field object gives new results once the data set moves to another record. NULL is
 * tested first, because a cell's other members mean nothing then, and comes back as an empty or
 * zero value. Text that cannot be read as the number or time stamp asked for raises an Exception,
 * while AsBoolean answers false.
 */
#include "platform/cli/UniField.h"

#include "platform/Exception.h"
#include "platform/cli/FieldTypeMap.h"
#include "platform/cli/UniDataSet.h"

#include <QRegularExpression>

TUniField::TUniField(const TUniDataSet* dataSet, int index, TUniColumnInfo info)
    : m_dataSet(dataSet), m_index(index), m_info(std::move(info))
{
}

const TUniCell& TUniField::Cell() const
{
    return m_dataSet->CurrentCell(m_index);
}

bool TUniField::IsNull() const
{
    return Cell().Null;
}

QString TUniField::AsString() const
{
    const TUniCell& cell = Cell();
    if (cell.Null)
        return {};
    // An empty value is an empty text, never a null one.
    QString text = IsBinaryFieldType(m_info.DataType) ? QString::fromLatin1(cell.Bytes) : cell.Text;
    // A default-constructed Text, or Latin-1 text made from a null byte array, is a null QString,
    // which callers would take for NULL.
    if (text.isNull())
        text = QStringLiteral("");
    return text;
}

QByteArray TUniField::AsBytes() const
{
    const TUniCell& cell = Cell();
    if (cell.Null)
        return {};
    return IsBinaryFieldType(m_info.DataType) ? cell.Bytes : cell.Text.toUtf8();
}

qint64 TUniField::AsLargeInt() const
{
    const TUniCell& cell = Cell();
    if (cell.Null)
        return 0;
    bool ok = false;
    const qint64 value = cell.Text.trimmed().toLongLong(&ok);
    if (!ok) {
        // A decimal without fraction digits ("12.000") is still a whole number.
        const QString text = cell.Text.trimmed();
        const qsizetype dot = text.indexOf(u'.');
        // Every character after the point must be a zero: "12.000" has size 6 and its point at 2,
        // so its 3 zeros equal 6 - 2 - 1. "12.5" fails this and raises.
        if (dot > 0 && QStringView(text).mid(dot + 1).count(u'0') == text.size() - dot - 1) {
            const qint64 whole = text.left(dot).toLongLong(&ok);
            if (ok)
                return whole;
        }
        throw Exception(QStringLiteral("'") + cell.Text + QStringLiteral("' is not a valid integer value"));
    }
    return value;
}

int TUniField::AsInteger() const
{
    const qint64 value = AsLargeInt();
    if (value < INT32_MIN || value > INT32_MAX)
        throw Exception(QStringLiteral("'") + Cell().Text + QStringLiteral("' is not a valid integer value"));
    return static_cast<int>(value);
}

double TUniField::AsFloat() const
{
    const TUniCell& cell = Cell();
    if (cell.Null)
        return 0;
    bool ok = false;
    const double value = cell.Text.trimmed().toDouble(&ok); // C locale, whatever the user's
    if (!ok)
        throw Exception(QStringLiteral("'") + cell.Text + QStringLiteral("' is not a valid floating point value"));
    return value;
}

bool TUniField::AsBoolean() const
{
    const TUniCell& cell = Cell();
    if (cell.Null)
        return false;
    const QString text = cell.Text.trimmed();
    if (text.compare(u"True", Qt::CaseInsensitive) == 0 || text.compare(u"T", Qt::CaseInsensitive) == 0 ||
        text.compare(u"Y", Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double n = text.toDouble(&ok);
    return ok && n != 0;
}

TSQLTimeStamp TUniField::AsSQLTimeStamp() const
{
    TSQLTimeStamp ts;
    const TUniCell& cell = Cell();
    if (cell.Null)
        return ts;
    static const QRegularExpression kStamp(QStringLiteral(
        R"(^\s*(?:(\d{1,4})-(\d{1,2})-(\d{1,2}))?[ T-]?(?:(\d{1,2})[:.](\d{1,2})[:.](\d{1,2})(?:\.(\d+))?)?\s*$)"));
    const QRegularExpressionMatch m = kStamp.match(cell.Text);
    // Both halves of the pattern are optional, so blank text matches it too and has to be turned
    // away separately.
    if (!m.hasMatch() || cell.Text.trimmed().isEmpty())
        throw Exception(QStringLiteral("'") + cell.Text + QStringLiteral("' is not a valid date and time"));
    ts.Year = static_cast<std::int16_t>(m.captured(1).toInt());
    ts.Month = static_cast<std::uint16_t>(m.captured(2).toUInt());
    ts.Day = static_cast<std::uint16_t>(m.captured(3).toUInt());
    ts.Hour = static_cast<std::uint16_t>(m.captured(4).toUInt());
    ts.Minute = static_cast<std::uint16_t>(m.captured(5).toUInt());
    ts.Second = static_cast<std::uint16_t>(m.captured(6).toUInt());
    // Padded and then cut to three digits, which gives milliseconds: "5" becomes "500", and
    // "123456" becomes "123" without rounding.
    const QString fraction = (m.captured(7) + QStringLiteral("000")).left(3);
    ts.Fractions = fraction.toUInt();
    return ts;
}

QDateTime TUniField::AsDateTime() const
{
    if (IsNull())
        return {};
    const TSQLTimeStamp ts = AsSQLTimeStamp();
    // A time alone leaves Year at 0, because an unmatched group converts to 0, and QDate has no
    // year 0; a fixed day carries the time instead.
    const QDate date = ts.Year == 0 ? QDate(1899, 12, 30) : QDate(ts.Year, ts.Month, ts.Day);
    return QDateTime(date, QTime(ts.Hour, ts.Minute, ts.Second, static_cast<int>(ts.Fractions)));
}
