#pragma once

#include "core/rtti/UObject.h"
#include "core/system/USystemUtil.h"

#include <QString>

// How a number is written in a source value. nfUndefined is never detected;
// callers use it for a column whose kind is not known yet.
enum TNumberFormat {
    nfUndefined,
    nfNethedland, // "," as the decimal separator and "." between thousands, or a trailing minus
    nfBoolean,    // a yes/no word
    nfHex,        // upper-case hexadecimal digits
    nfDollar,     // an amount with "$"
    nfNumberInt,  // NumberInt(...) of document-database exports
    nfNumberLong, // NumberLong(...)
    nfNormal      // everything else
};

// "nfNethedland" for nfNethedland.
QString NumberFormatName(TNumberFormat format);

// Recognises how a number is written and rewrites it into the plain form
// the target takes: "." as the decimal point and no group separators,
// whatever the user's locale. The user's decimal separator only helps to
// tell a decimal comma from a thousands comma.
class TNumberFormatParser : public TObject {
    LVX_CLASS(TNumberFormatParser)
public:
    static const QString DBTarget; // "DB"

    explicit TNumberFormatParser(QChar decimalSeparator = GetSystemDecimalSeparator());

    QChar DecimalSeparator() const { return m_decimalSeparator; }

    // The first kind whose test holds: nfNethedland, nfBoolean, nfHex,
    // nfDollar, nfNumberInt, nfNumberLong; else nfNormal.
    TNumberFormat Detect(const QString& text) const;
    // The text in the target's form. Every target, the database ("DB")
    // included, gets "." as the decimal point. A hexadecimal text of more
    // than 64 bits raises.
    QString Normalize(const QString& text, TNumberFormat kind, const QString& target) const;

private:
    bool IsNetherlandsText(const QString& text) const;

    QChar m_decimalSeparator;
};
