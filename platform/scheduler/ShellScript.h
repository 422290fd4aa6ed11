#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace ShellScript {

// The text as one word for /bin/sh: in single quotes, each "'" as "'\''".
QString Quote(const QString& text);
// The text of one word made by Quote; none when the word is not of that form.
std::optional<QString> Unquote(const QString& word);
// Writes "#!/bin/sh" and the lines, UTF-8 with LF line ends, replacing any
// file of that name; the script is made readable, writable and runnable by
// the user only, since its command line may name logons. Raises on failure.
void Write(const QString& path, const QStringList& lines);

} // namespace ShellScript
