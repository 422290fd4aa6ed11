#include "core/formats/UNumberFormatParser.h"

#include "core/text/UMathUtil.h"
#include "core/text/UStringUtil.h"
#include "platform/Exception.h"

namespace {

bool IsTrueWord(const QString& word)
{
    return word == u"true" || word == u"y" || word == u"yes" || word == QStringLiteral("是");
}

bool IsBooleanWord(const QString& word)
{
    return IsTrueWord(word) || word == u"false" || word == u"n" || word == u"no" || word == QStringLiteral("否");
}

QString BooleanWord(const QString& text)
{
    return TrimControls(text).toLower();
}

QString ConvertNetherlands(const QString& text)
{
    QString result = text.endsWith(u'-') ? u'-' + TextBefore(text, QStringLiteral("-")) : text;
    result.remove(u'.');
    result.replace(u',', u'.');
    return result;
}

// The exact decimal value: a 64-bit number keeps every digit.
QString ConvertHex(const QString& text)
{
    bool ok = false;
    const qulonglong number = text.toULongLong(&ok, 16);
    if (!ok)
        throw Exception(QStringLiteral("'$%1' is not a valid integer value").arg(text));
    return QString::number(number);
}

QString ConvertWrapped(const QString& text, const QString& opening)
{
    QString inner = TextAfter(text, opening);
    if (inner.endsWith(u')'))
        inner.chop(1);
    return inner;
}

// No group comma, no enclosing quote and no control character or blank at
// either end: a text that normalising in the plain form leaves as it is.
bool IsPlainText(const QString& text)
{
    if (text.isEmpty() || text.front() == u'\'' || text.front() == u'"' || text.front().unicode() <= 32 ||
        text.back().unicode() <= 32)
        return false;
    return !text.contains(u',');
}

} // namespace

const QString TNumberFormatParser::DBTarget = QStringLiteral("DB");

QString NumberFormatName(TNumberFormat format)
{
    switch (format) {
    case nfUndefined: return QStringLiteral("nfUndefined");
    case nfNethedland: return QStringLiteral("nfNethedland");
    case nfBoolean: return QStringLiteral("nfBoolean");
    case nfHex: return QStringLiteral("nfHex");
    case nfDollar: return QStringLiteral("nfDollar");
    case nfNumberInt: return QStringLiteral("nfNumberInt");
    case nfNumberLong: return QStringLiteral("nfNumberLong");
    case nfNormal: return QStringLiteral("nfNormal");
    }
    return QString();
}

TNumberFormatParser::TNumberFormatParser(QChar decimalSeparator) : m_decimalSeparator(decimalSeparator) {}

bool TNumberFormatParser::IsNetherlandsText(const QString& text) const
{
    if (text.endsWith(u'-'))
        return true;
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return false;
    const QStringView before = QStringView(text).left(comma);
    const QStringView after = QStringView(text).mid(comma + 1);
    if (after.isEmpty())
        return false;
    // A decimal comma is never followed by a decimal point: "1,234.56" is
    // written with a thousands comma.
    if (after.contains(u'.'))
        return false;
    if (after.size() == 3)
        return before == u"0" || m_decimalSeparator == u',';
    return !after.contains(u',');
}

TNumberFormat TNumberFormatParser::Detect(const QString& text) const
{
    if (IsNetherlandsText(text))
        return nfNethedland;
    if (IsBooleanWord(BooleanWord(text)))
        return nfBoolean;
    // "1E20" is a decimal float, not hexadecimal 1E20: a float column must
    // never be read as hexadecimal numbers.
    if (IsHexNumberText(text) && !IsDecimalNumberText(text))
        return nfHex;
    const QString trimmed = TrimControls(text);
    if (trimmed.startsWith(u'$'))
        return nfDollar;
    if (trimmed.startsWith(u"NumberInt"))
        return nfNumberInt;
    if (trimmed.startsWith(u"NumberLong"))
        return nfNumberLong;
    return nfNormal;
}

QString TNumberFormatParser::Normalize(const QString& text, TNumberFormat kind, const QString& target) const
{
    // Values bound to a database never depend on the user's locale, so the
    // database target takes the same plain form as every other target.
    Q_UNUSED(target);
    QString result;
    switch (kind) {
    case nfNethedland: result = ConvertNetherlands(text); break;
    case nfBoolean: result = IsTrueWord(BooleanWord(text)) ? QStringLiteral("1") : QStringLiteral("0"); break;
    case nfHex: result = ConvertHex(text); break;
    case nfDollar: result = TextAfter(text, QStringLiteral("$")); break;
    case nfNumberInt: result = ConvertWrapped(text, QStringLiteral("NumberInt(")); break;
    case nfNumberLong: result = ConvertWrapped(text, QStringLiteral("NumberLong(")); break;
    case nfNormal:
    case nfUndefined:
        // The plain numbers a database gives ("-12.50") come out as they
        // are: nothing to remove, dequote or trim.
        if (IsPlainText(text))
            return text;
        result = text;
        result.remove(u',');
        break;
    }
    return TrimControls(DequoteEnclosedText(DequoteEnclosedText(result, u'\''), u'"'));
}
