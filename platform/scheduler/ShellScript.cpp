/*
 * Turns text into a single-quoted shell word and back, and writes script files. Unquote accepts
 * just the form Quote produces, so a caller can tell such a word from any other command.
 */
#include "platform/scheduler/ShellScript.h"

#include "platform/Exception.h"

#include <QSaveFile>

namespace ShellScript {

QString Quote(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

std::optional<QString> Unquote(const QString& word)
{
    if (!word.startsWith(u'\''))
        return std::nullopt;
    QString text;
    qsizetype at = 1;
    // Traced for 'a'\''b': takes a, finds \'' after the closing quote, adds a quote and skips
    // three characters, then takes b and ends at the word's end with a'b.
    for (;;) {
        const qsizetype close = word.indexOf(u'\'', at);
        if (close < 0)
            return std::nullopt;
        text += QStringView(word).mid(at, close - at);
        at = close + 1;
        if (at == word.size())
            return text;
        if (QStringView(word).mid(at, 3) != QStringLiteral("\\''"))
            return std::nullopt;
        text += u'\'';
        at += 3;
    }
}

void Write(const QString& path, const QStringList& lines)
{
    QByteArray bytes = "#!/bin/sh\n";
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    // The bytes go to a temporary file that commit renames into place, so a failure leaves an
    // existing script as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
        file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

} // namespace ShellScript
