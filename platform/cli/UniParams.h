#pragma once

#include "platform/cli/FieldType.h"
#include "platform/cli/SqlTimeStamp.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

// One value of a statement parameter and the field type it is bound as.
// A value never passes through the user's locale: numbers and time stamps
// given as text reach the driver as that text, so every digit and every
// fraction digit is kept.
class TUniValue {
public:
    enum class TKind : std::uint8_t { Null, Text, Integer, Float, Boolean, Bytes, TimeStamp, Stream };

    TFieldType DataType() const { return m_dataType; }
    void SetDataType(TFieldType type) { m_dataType = type; }

    bool IsNull() const { return m_kind == TKind::Null; }
    TKind Kind() const { return m_kind; }

    // NULL, keeping the data type: a typed NULL.
    void Clear();
    void SetNull(TFieldType type);

    // Text. The data type stays when it already is a character or memo type,
    // else becomes ftString (the database-access components' rule).
    void SetAsString(const QString& value);
    void SetAsWideString(const QString& value); // ftWideString
    void SetAsMemo(const QString& value);       // ftMemo
    void SetAsWideMemo(const QString& value);   // ftWideMemo
    // The text bound as a value of `type`, converted by the driver: every
    // digit of a BIGINT or DECIMAL ("-12345678901234567890.123"), a date
    // "yyyy-mm-dd", a time "hh:mm:ss", a time stamp "yyyy-mm-dd
    // hh:mm:ss.ffffff". Use "." as the decimal point.
    void SetValueAs(TFieldType type, const QString& text);

    void SetAsSmallInt(int value);                      // ftSmallint
    void SetAsInteger(int value);                       // ftInteger
    void SetAsLargeInt(qint64 value);                   // ftLargeint
    void SetAsFloat(double value);                      // ftFloat
    void SetAsBoolean(bool value);                      // ftBoolean
    void SetAsDate(const QDate& value);                 // ftDate
    void SetAsTime(const QTime& value);                 // ftTime
    void SetAsDateTime(const QDateTime& value);         // ftDateTime (milliseconds)
    void SetAsSQLTimeStamp(const TSQLTimeStamp& value); // ftTimeStamp (milliseconds)
    void SetAsBytes(const QByteArray& value);           // ftVarBytes
    void SetAsBlob(const QByteArray& value);            // ftBlob

    // Reads the whole stream now. For a binary type the bytes are the value;
    // for ftWideMemo they are UTF-16 text, for other text types UTF-8 text.
    void LoadFromStream(QIODevice& stream, TFieldType type);
    // Streams a binary value (ftBlob, ftVarBytes, ...) to the driver in
    // pieces when the statement runs, from the current position (from the
    // start again for each run when the device can seek). Not for
    // parameter arrays.
    void SetStream(std::shared_ptr<QIODevice> stream, TFieldType type);

    // The value as text: integers in digits, floats in the shortest form
    // that reads back the same, booleans "1"/"0", dates "yyyy-mm-dd", times
    // "hh:mm:ss", time stamps "yyyy-mm-dd hh:mm:ss.ffffff" (nine fraction
    // digits when nanoseconds are set), bytes as Latin-1 (one character a
    // byte); empty for NULL and streams.
    QString AsString() const;
    const QByteArray& Bytes() const;
    qint64 Integer() const;
    double Float() const;
    const QString& Text() const;
    // Year, month, day, hour, minute, second and nanoseconds of a time stamp value.
    struct TStamp {
        int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
        std::uint32_t Nanoseconds = 0;
    };
    const TStamp& Stamp() const;
    QIODevice* Stream() const;

private:
    void SetKind(TKind kind);
    void SetInteger(TFieldType type, qint64 value);
    void SetStamp(TFieldType type, const TStamp& stamp);
    void SetBytes(TFieldType type, const QByteArray& value);

    TFieldType m_dataType = ftUnknown;
    TKind m_kind = TKind::Null;
    // What the kind holds (integers and booleans a qint64), and nothing
    // else: values are copied by the thousand into statements and queues,
    // so they stay small.
    std::variant<std::monostate, QString, QByteArray, qint64, double, TStamp, std::shared_ptr<QIODevice>> m_value;
};

// A named parameter of a statement. It is itself the value of a single
// execution; with ValueCount n > 1 (see TUniParams::SetValueCount) it holds
// one value per row of an array execution, Values(0) being itself.
class TUniParam : public TUniValue {
public:
    explicit TUniParam(QString name) : m_name(std::move(name)) {}

    const QString& Name() const { return m_name; }
    TParamType ParamType() const { return m_paramType; }
    void SetParamType(TParamType type) { m_paramType = type; }

    int ValueCount() const { return 1 + static_cast<int>(m_more.size()); }
    TUniValue& Values(int index);
    const TUniValue& Values(int index) const;
    void SetValueCount(int count);

private:
    QString m_name;
    TParamType m_paramType = ptInput;
    std::vector<TUniValue> m_more;
};

// The parameters of a statement, one per distinct ":name" in its text, in
// the order of their first appearance. Names are exact (letter case counts).
class TUniParams {
public:
    int Count() const { return static_cast<int>(m_params.size()); }
    TUniParam& Items(int index) { return *m_params.at(index); }
    const TUniParam& Items(int index) const { return *m_params.at(index); }
    TUniParam& operator[](int index) { return Items(index); }
    // Raises "Parameter '<name>' not found".
    TUniParam& ParamByName(const QString& name);
    TUniParam* FindParam(const QString& name);
    QStringList Names() const;

    // Rows of the next array execution (1 for a single one); each parameter
    // gets that many values.
    int ValueCount() const { return m_valueCount; }
    void SetValueCount(int count);

    // Makes the list hold exactly these names, keeping the values of names
    // that stay.
    void Assign(const QStringList& names);
    void Clear();

private:
    std::vector<std::unique_ptr<TUniParam>> m_params;
    // Position of each name: a statement of many rows has thousands of
    // parameters, looked up once per marker at every execution.
    QHash<QString, int> m_index;
    int m_valueCount = 1;
};
