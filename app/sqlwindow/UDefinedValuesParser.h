#pragma once

#include "core/text/UStringList.h"

#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <optional>

// The defined values of an SQL text: a line holding DEFINE (upper case)
// defines each "name=value" token after it (blanks around "=" are taken
// out once: "a = 1" defines a, "a  =  1" defines nothing), and "&&name" in
// the text is the value of that name.
class TDefinedValuesParser {
public:
    // `lines` are the SQL lines it works on (not owned).
    explicit TDefinedValuesParser(TStringList* lines);

    // The value list anew from the DEFINE lines.
    void CollectDefines();
    // Each "&&name" whose whole name has a value (names without regard to
    // case) becomes that value, in one pass over the text: a value is never
    // read again as a reference, and "&&ab" is not "&&a" followed by "b".
    // Other references stay.
    void ReplaceReferences();
    // "Set Value": asks for the value of a name (through the dialog
    // interface): the text entered (OK with nothing entered: the empty
    // text); none when the question was cancelled, which calls off the run
    // it was asked for.
    std::optional<QString> AskValue(const QString& name) const;

    const TStringList& Values() const { return m_values; }
    // The window the question belongs to.
    QPointer<QWidget> DialogParent;

private:
    TStringList* m_lines; // not owned
    TStringList m_values;
    const QRegularExpression m_define{QStringLiteral("DEFINE.*")};
    const QRegularExpression m_reference{QStringLiteral("&&([\\d|\\w]+)")};
};
