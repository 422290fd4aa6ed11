#pragma once

#include "core/rtti/UObject.h"

#include <QLocale>
#include <QStringList>

// Knows a locale's AM/PM designators and short month names and turns them
// into the English forms the date format names assume. The locale is the
// user's by default; tests and callers may pass any other.
class TDateLocaleTranslator : public TObject {
    LVX_CLASS(TDateLocaleTranslator)
public:
    explicit TDateLocaleTranslator(const QLocale& locale = QLocale());

    // The designators of 11:00 and 13:00.
    const QStringList& LocalAmPm() const { return m_localAmPm; }
    // The short month names of January to December, as "MMM" prints them.
    const QStringList& LocalMonths() const { return m_localMonths; }
    // "jan" to "dec".
    static const QStringList& EnglishMonths();

    // All tests and replacements are case-sensitive; an empty local name
    // never counts.
    bool ContainsLocalAmPm(const QString& value) const;
    // The first local morning designator becomes "AM", then the first local
    // afternoon designator "PM".
    QString TranslateAmPm(const QString& value) const;
    bool ContainsLocalMonth(const QString& value) const;
    // For January to December in turn, the first occurrence of the local
    // short name becomes the English abbreviation.
    QString TranslateMonths(const QString& value) const;

private:
    QStringList m_localAmPm;
    QStringList m_localMonths;
};
