/*
 * Reads a locale's morning and afternoon designators and its short month names once, at
 * construction, and rewrites text that holds them into English. The translating methods rely on
 * the order in which the lists are filled: morning before afternoon, and months at the same
 * positions as in EnglishMonths. The tests and the translations search the same lists, and text
 * without a local name comes back unchanged.
 */
#include "core/formats/UDateLocaleTranslator.h"

#include <QDate>
#include <QTime>

namespace {

bool ContainsAny(const QString& value, const QStringList& names)
{
    // An empty string is found in every text, so without the isEmpty test a locale lacking a name
    // would match any value.
    for (const QString& name : names)
        if (!name.isEmpty() && value.contains(name))
            return true;
    return false;
}

void ReplaceFirst(QString& value, const QString& from, const QString& to)
{
    // An empty search text would be found at position 0 and put the English word in front of the
    // value.
    if (from.isEmpty())
        return;
    const qsizetype pos = value.indexOf(from);
    if (pos >= 0)
        value.replace(pos, from.size(), to);
}

} // namespace

TDateLocaleTranslator::TDateLocaleTranslator(const QLocale& locale)
{
    // As the locale writes them, without changing their case.
    m_localAmPm << locale.toString(QTime(11, 0), QStringLiteral("Ap"))
                << locale.toString(QTime(13, 0), QStringLiteral("Ap"));
    for (int month = 1; month <= 12; ++month)
        m_localMonths << locale.toString(QDate(2014, month, 1), QStringLiteral("MMM"));
}

const QStringList& TDateLocaleTranslator::EnglishMonths()
{
    static const QStringList months{QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                    QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                    QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                    QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    return months;
}

bool TDateLocaleTranslator::ContainsLocalAmPm(const QString& value) const
{
    return ContainsAny(value, m_localAmPm);
}

QString TDateLocaleTranslator::TranslateAmPm(const QString& value) const
{
    QString result = value;
    ReplaceFirst(result, m_localAmPm[0], QStringLiteral("AM"));
    ReplaceFirst(result, m_localAmPm[1], QStringLiteral("PM"));
    return result;
}

bool TDateLocaleTranslator::ContainsLocalMonth(const QString& value) const
{
    return ContainsAny(value, m_localMonths);
}

QString TDateLocaleTranslator::TranslateMonths(const QString& value) const
{
    QString result = value;
    // With "janv." as the first local name, "5 janv. 2014" becomes "5 jan 2014".
    for (int month = 0; month < 12; ++month)
        ReplaceFirst(result, m_localMonths[month], EnglishMonths()[month]);
    return result;
}
