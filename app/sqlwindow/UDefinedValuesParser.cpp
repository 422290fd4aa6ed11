/*
 * Collects name=value pairs from the DEFINE lines of an SQL text and puts the values in place of
 * its "&&name" references. CollectDefines must run before ReplaceReferences, which rewrites the
 * caller's own lines; AskValue stands apart and only asks the user.
 */
#include "app/sqlwindow/UDefinedValuesParser.h"

#include "app/sqlwindow/UTokenizer.h"
#include "core/dialogs/UDialogs.h"

#include <QInputDialog>

TDefinedValuesParser::TDefinedValuesParser(TStringList* lines) : m_lines(lines) {}

void TDefinedValuesParser::CollectDefines()
{
    m_values.Clear();
    for (const QString& line : m_lines->Items()) {
        const QRegularExpressionMatch match = m_define.match(line);
        if (!match.hasMatch())
            continue;
        // Starts at the word DEFINE, wherever it stands in the line. "DEFINE a = 1" becomes
        // "DEFINE a=1", so name and value form one token.
        QString definition = match.captured(0);
        definition.replace(QStringLiteral(" ="), QStringLiteral("="));
        definition.replace(QStringLiteral("= "), QStringLiteral("="));
        const int count = TokenCount(definition);
        for (int i = 1; i <= count; ++i)
            m_values.Add(TokenAt(definition, i));
    }
}

void TDefinedValuesParser::ReplaceReferences()
{
    if (m_values.IsEmpty())
        return;
    const QString text = m_lines->Text();
    QString replaced;
    // End of the part of the text already copied. With a=1, "x=&&a;" gives "x=", then "1", then
    // the rest from position 5.
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = m_reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const int index = m_values.IndexOfName(match.captured(1));
        replaced += QStringView(text).mid(done, match.capturedStart() - done);
        replaced += index >= 0 ? m_values.ValueFromIndex(index) : match.captured(0);
        done = match.capturedEnd();
    }
    replaced += QStringView(text).mid(done);
    m_lines->SetText(replaced);
}

std::optional<QString> TDefinedValuesParser::AskValue(const QString& name) const
{
    QInputDialog dialog(DialogParent);
    dialog.setObjectName(QStringLiteral("SetValueDlg"));
    dialog.setWindowTitle(QStringLiteral("Set Value"));
    dialog.setLabelText(QStringLiteral("Enter value for \"") + name + u'"');
    dialog.setInputMode(QInputDialog::TextInput);
    if (Dialogs().ShowModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue().isNull() ? QStringLiteral("") : dialog.textValue();
}
