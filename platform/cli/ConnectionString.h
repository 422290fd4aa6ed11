#pragma once

#include <QString>

// An ODBC connection string built attribute by attribute. A value holding
// ";", "{", "}", "=" or blanks at either end is enclosed in braces with
// each "}" doubled, so no value can end its attribute early or add one;
// other values stay bare, which some drivers need.
class TConnectionString {
public:
    // Adds KEY=value; an empty value adds nothing.
    void Add(const QString& key, const QString& value);
    QString Text() const { return m_text; }

    static QString QuoteValue(const QString& value);

private:
    QString m_text;
};
