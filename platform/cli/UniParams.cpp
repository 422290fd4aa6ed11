/*
 * Holds parameter values, each as a variant with a kind, telling what is stored, and a field type.
 * The typed setters change kind, type and variant together, and the typed readers return a neutral
 * value instead of raising when the variant holds something else. A parameter is itself its first
 * value and keeps further ones in m_more. TUniParams keeps the parameters in order, with a hash
 * from name to position; Assign rebuilds both while carrying over the parameters whose names
 * remain.
 */
#include "platform/cli/UniParams.h"

#include "platform/Exception.h"
#include "platform/cli/FieldTypeMap.h"

#include <charconv>

namespace {

QString ShortestFloatText(double value)
{
    // Without a precision, to_chars writes the fewest digits that read back to the same double, so
    // 0.1 gives "0.1". It adds no terminating zero, so the length comes from result.ptr.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// What a value not of the kind asked for gives.
const QString EmptyText;
// Text, Bytes and Stamp return references, so the fallbacks must be objects that outlive the call,
// not temporaries.
const QByteArray EmptyBytes;
constexpr qint64 NoInteger = 0;
constexpr double NoFloat = 0;
const TUniValue::TStamp NoStamp;

// The variant's T, or `otherwise` when it holds another kind.
template <typename T, typename V>
const T& HeldOr(const V& value, const T& otherwise)
{
    const T* held = std::get_if<T>(&value);
    return held ? *held : otherwise;
}

} // namespace

const QString& TUniValue::Text() const
{
    return HeldOr(m_value, EmptyText);
}

const QByteArray& TUniValue::Bytes() const
{
    return HeldOr(m_value, EmptyBytes);
}

qint64 TUniValue::Integer() const
{
    return HeldOr(m_value, NoInteger);
}

double TUniValue::Float() const
{
    return HeldOr(m_value, NoFloat);
}

const TUniValue::TStamp& TUniValue::Stamp() const
{
    return HeldOr(m_value, NoStamp);
}

QIODevice* TUniValue::Stream() const
{
    const auto* stream = std::get_if<std::shared_ptr<QIODevice>>(&m_value);
    return stream ? stream->get() : nullptr;
}

void TUniValue::SetKind(TKind kind)
{
    m_kind = kind;
    m_value = std::monostate();
}

void TUniValue::Clear()
{
    SetKind(TKind::Null);
}

void TUniValue::SetNull(TFieldType type)
{
    SetKind(TKind::Null);
    m_dataType = type;
}

void TUniValue::SetAsString(const QString& value)
{
    // A character type set beforehand is kept, so text can be given without losing it; any other
    // type gives way to ftString.
    if (!IsCharacterFieldType(m_dataType))
        m_dataType = ftString;
    m_kind = TKind::Text;
    m_value = value;
}

void TUniValue::SetAsWideString(const QString& value)
{
    SetValueAs(ftWideString, value);
}

void TUniValue::SetAsMemo(const QString& value)
{
    SetValueAs(ftMemo, value);
}

void TUniValue::SetAsWideMemo(const QString& value)
{
    SetValueAs(ftWideMemo, value);
}

void TUniValue::SetValueAs(TFieldType type, const QString& text)
{
    m_kind = TKind::Text;
    m_dataType = type;
    m_value = text;
}

void TUniValue::SetInteger(TFieldType type, qint64 value)
{
    m_kind = TKind::Integer;
    m_dataType = type;
    m_value = value;
}

void TUniValue::SetAsSmallInt(int value)
{
    SetInteger(ftSmallint, value);
}

void TUniValue::SetAsInteger(int value)
{
    SetInteger(ftInteger, value);
}

void TUniValue::SetAsLargeInt(qint64 value)
{
    SetInteger(ftLargeint, value);
}

void TUniValue::SetAsFloat(double value)
{
    m_kind = TKind::Float;
    m_dataType = ftFloat;
    m_value = value;
}

void TUniValue::SetAsBoolean(bool value)
{
    SetInteger(ftBoolean, value ? 1 : 0);
    // SetInteger has just set the kind to Integer, so this must come after it. The variant still
    // holds a qint64, which is why Integer() also reads booleans.
    m_kind = TKind::Boolean;
}

void TUniValue::SetStamp(TFieldType type, const TStamp& stamp)
{
    m_kind = TKind::TimeStamp;
    m_dataType = type;
    m_value = stamp;
}

void TUniValue::SetAsDate(const QDate& value)
{
    SetStamp(ftDate, {value.year(), value.month(), value.day(), 0, 0, 0, 0});
}

void TUniValue::SetAsTime(const QTime& value)
{
    // The date is only a filler, as AsString prints just the time for ftTime. Milliseconds become
    // nanoseconds: 250 gives 250000000, and the largest, 999, still fits 32 bits.
    SetStamp(ftTime, {1970, 1, 1, value.hour(), value.minute(), value.second(),
                      static_cast<std::uint32_t>(value.msec()) * 1000000u});
}

void TUniValue::SetAsDateTime(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    SetStamp(ftDateTime, {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(),
                          static_cast<std::uint32_t>(t.msec()) * 1000000u});
}

void TUniValue::SetAsSQLTimeStamp(const TSQLTimeStamp& value)
{
    SetStamp(ftTimeStamp,
             {value.Year, value.Month, value.Day, value.Hour, value.Minute, value.Second, value.Fractions * 1000000u});
}

void TUniValue::SetBytes(TFieldType type, const QByteArray& value)
{
    m_kind = TKind::Bytes;
    m_dataType = type;
    m_value = value;
}

void TUniValue::SetAsBytes(const QByteArray& value)
{
    SetBytes(ftVarBytes, value);
}

void TUniValue::SetAsBlob(const QByteArray& value)
{
    SetBytes(ftBlob, value);
}

void TUniValue::LoadFromStream(QIODevice& stream, TFieldType type)
{
    const QByteArray bytes = stream.readAll();
    if (IsBinaryFieldType(type) || !IsCharacterFieldType(type)) {
        SetBytes(type, bytes);
        return;
    }
    // Wide types are read as UTF-16, two bytes a unit, so an odd last byte is dropped: 7 bytes
    // give 3 units. The other character types are read as UTF-8.
    const QString text =
        type == ftWideMemo || type == ftWideString || type == ftFixedWideChar
            ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
            : QString::fromUtf8(bytes);
    SetValueAs(type, text);
}

// Nothing is read here: the value takes a share in the stream, which keeps the device alive as
// long as the value holds it. A refused type or stream leaves the earlier value untouched.
void TUniValue::SetStream(std::shared_ptr<QIODevice> stream, TFieldType type)
{
    if (!IsBinaryFieldType(type))
        throw Exception(QStringLiteral("Only binary values can be streamed: ") + FieldTypeName(type));
    if (!stream || !stream->isReadable())
        throw Exception(QStringLiteral("The stream of a parameter is not readable"));
    m_kind = TKind::Stream;
    m_dataType = type;
    m_value = std::move(stream);
}

QString TUniValue::AsString() const
{
    switch (m_kind) {
    case TKind::Null:
    case TKind::Stream: return {};
    case TKind::Text: return Text();
    case TKind::Integer:
    case TKind::Boolean: return QString::number(Integer());
    case TKind::Float: return ShortestFloatText(Float());
    case TKind::Bytes: return QString::fromLatin1(Bytes());
    case TKind::TimeStamp: {
        const TStamp& s = Stamp();
        if (m_dataType == ftDate)
            return QString::asprintf("%04d-%02d-%02d", s.Year, s.Month, s.Day);
        if (m_dataType == ftTime)
            return QString::asprintf("%02d:%02d:%02d", s.Hour, s.Minute, s.Second);
        QString text =
            QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", s.Year, s.Month, s.Day, s.Hour, s.Minute, s.Second);
        // Six digits are enough for whole microseconds, nine are used otherwise: 50000000 ns gives
        // ".050000", 1500 ns gives ".000001500".
        if (s.Nanoseconds % 1000 == 0)
            text += QString::asprintf(".%06u", s.Nanoseconds / 1000);
        else
            text += QString::asprintf(".%09u", s.Nanoseconds);
        return text;
    }
    }
    return {};
}

TUniValue& TUniParam::Values(int index)
{
    if (index == 0)
        return *this;
    return m_more.at(index - 1);
}

const TUniValue& TUniParam::Values(int index) const
{
    if (index == 0)
        return *this;
    return m_more.at(index - 1);
}

void TUniParam::SetValueCount(int count)
{
    // The parameter itself is value 0, so a count of 5 needs 4 more. Added values take over the
    // parameter's type; one that already has a type keeps it.
    m_more.resize(count > 1 ? count - 1 : 0);
    for (TUniValue& value : m_more)
        if (value.DataType() == ftUnknown)
            value.SetDataType(DataType());
}

TUniParam& TUniParams::ParamByName(const QString& name)
{
    if (TUniParam* param = FindParam(name))
        return *param;
    throw Exception(QStringLiteral("Parameter '") + name + QStringLiteral("' not found"));
}

TUniParam* TUniParams::FindParam(const QString& name)
{
    const auto at = m_index.constFind(name);
    return at == m_index.cend() ? nullptr : m_params[*at].get();
}

QStringList TUniParams::Names() const
{
    QStringList names;
    for (const auto& param : m_params)
        names.append(param->Name());
    return names;
}

void TUniParams::SetValueCount(int count)
{
    // Remembered so that Assign can give parameters created later the same count.
    m_valueCount = count < 1 ? 1 : count;
    for (const auto& param : m_params)
        param->SetValueCount(m_valueCount);
}

void TUniParams::Assign(const QStringList& names)
{
    std::vector<std::unique_ptr<TUniParam>> params;
    QHash<QString, int> index;
    for (const QString& name : names) {
        // A repeated name shares one parameter at its first place: A, B, A gives A at 0 and B at
        // 1. Otherwise the second A would find its old parameter already moved away and become a
        // new one without its value.
        if (index.contains(name))
            continue;
        std::unique_ptr<TUniParam> param;
        const auto old = m_index.constFind(name);
        if (old != m_index.cend())
            param = std::move(m_params[*old]);
        if (!param)
            param = std::make_unique<TUniParam>(name);
        param->SetValueCount(m_valueCount);
        index.insert(name, static_cast<int>(params.size()));
        params.push_back(std::move(param));
    }
    // Replaced only now, since the lookups above need the old list and index to match. Parameters
    // whose names were not listed are destroyed here.
    m_params = std::move(params);
    m_index = std::move(index);
}

void TUniParams::Clear()
{
    m_params.clear();
    m_index.clear();
}
