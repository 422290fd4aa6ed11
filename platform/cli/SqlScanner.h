#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Reading SQL text the way the server does: string literals ('...'),
// delimited identifiers ("..."), line comments (-- to the end of the line)
// and block comments (/* ... */) are passed over as a whole, so a ":", ";"
// or "&" inside them is never taken for a parameter, a statement end or a
// macro. One scanner serves the three uses below.

// Calls `code` for each stretch of plain SQL (outside literals, delimited
// identifiers and comments) with its start and length in `sql`, and
// `other` for each literal, identifier or comment. Together the calls
// cover the text in order. An unterminated literal or comment runs to the
// end of the text.
void ScanSql(const QString& sql, const std::function<void(qsizetype start, qsizetype length)>& code,
             const std::function<void(qsizetype start, qsizetype length)>& other);

// A statement's named parameters turned into the "?" markers of ODBC.
struct TParsedParams {
    QString Sql;             // the text with each ":name" replaced by "?"
    QStringList MarkerNames; // the name of each "?" in order (a name used twice appears twice)
};

// ":name" (a letter, digit or "_" after the colon, then letters, digits,
// "_", "$" and "#") becomes "?". Names keep their exact letter case. "::"
// (a cast) and a colon followed by anything else stay as they are.
TParsedParams ParseParamMarkers(const QString& sql);

// One statement of a script: its text and where it stands in the script,
// [Start, End).
struct TSqlStatementSpan {
    QString Sql;
    qsizetype Start = 0;
    qsizetype End = 0;
};

// Splits a script into its statements at each ";" in plain SQL. Statements
// are trimmed and lose the comments before them; those holding nothing but
// blanks and comments are dropped.
QList<TSqlStatementSpan> SplitSqlStatementSpans(const QString& script);
QStringList SplitSqlStatements(const QString& script);

// Where positions of `changed` stand in `original`, when `changed` is
// `original` with text replaced inside its lines (macros, defined values)
// and as many lines. Within a line the text before and after the replaced
// part maps exactly; a position inside a replacement maps to its start.
// A position past the lines of `original` maps to its end. Positions asked
// in increasing order are mapped in one pass over both texts, which must
// outlive the map.
class TPositionMap {
public:
    TPositionMap(const QString& original, const QString& changed);
    qsizetype Original(qsizetype position);

private:
    const QString& m_original;
    const QString& m_changed;
    bool m_same;
    // The starts of the line reached in both texts.
    qsizetype m_changedLine = 0;
    qsizetype m_originalLine = 0;
};

// One position mapped as TPositionMap does.
qsizetype MapToOriginalPosition(const QString& original, const QString& changed, qsizetype position);

// The names of the macros "&name" in plain SQL, each once, in the order
// they first appear.
QStringList FindSqlMacros(const QString& sql);
// The text with each macro "&name" in plain SQL replaced by its value;
// `value` answers whether it knows the name (macros it does not know stay).
QString ExpandSqlMacros(const QString& sql, const std::function<bool(const QString& name, QString& value)>& value);
