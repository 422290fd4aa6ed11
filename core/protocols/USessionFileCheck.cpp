/*
 * Checks a file in steps and returns at the first obstacle, so each later step can rely on the
 * earlier ones.
 */
#include "core/protocols/USessionFileCheck.h"

#include "core/protocols/UConvertTypeOptions.h"

#include <QFile>
#include <QFileInfo>

QString SessionFileProblem(const QString& fileName, const QString& section)
{
    const QString named = QStringLiteral("session file: ") + fileName;
    const QFileInfo info(fileName);
    // A folder also exists, so testing it first gives it its own message.
    if (info.isDir())
        return named + QStringLiteral(" is a folder, not a session file.");
    if (!info.exists())
        return named + QStringLiteral(" not exists.");
    // A pipe or a device is never opened: reading one could wait for ever.
    if (!info.isFile())
        return named + QStringLiteral(" is not a session file.");
    // Opening the file here yields the system's reason as text, before SessionSection, which
    // raises on an unreadable file.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return named + QStringLiteral(" can not be read: ") + file.errorString() + u'.';
    // With section "Load", a file holding only [Export] still passes.
    if (!TConvertTypeOptions::SessionSection(fileName).isEmpty())
        return QString();
    if (section.isEmpty())
        return named + QStringLiteral(" is not a session file.");
    return named + QStringLiteral(" is not a session file: it has no section [") + section + QStringLiteral("].");
}
