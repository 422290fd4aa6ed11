/*
 * Identifies a program file by comparing its path with that of the running executable, and cuts
 * dotted version texts into parts. GetMajorMinorVersion chains the two steps, so a file other than
 * the running program gives "x.x".
 */
#include "core/system/UVersionUtil.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ApplicationFilePath()
{
    // Qt knows the path only once an application object exists; before that, the system's link to
    // the running executable gives it.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString GetFileVersionText(const QString& file)
{
    // Canonical paths resolve links and "..", so another spelling of the same executable still
    // matches.
    if (!file.isEmpty() && QFileInfo(file).canonicalFilePath() == QFileInfo(ApplicationFilePath()).canonicalFilePath())
        return QStringLiteral(LVX_VERSION_TEXT);
    return QStringLiteral("x.x.x.x");
}

TVersionParts SplitVersionText(const QString& version)
{
    QString rest = version;
    auto take = [&rest]() {
        const qsizetype dot = rest.indexOf(u'.');
        QString part = dot < 0 ? rest : rest.left(dot);
        rest = dot < 0 ? QString() : rest.mid(dot + 1);
        return part.isEmpty() ? QStringLiteral("x") : part;
    };
    TVersionParts parts;
    parts.Major = take();
    parts.Minor = take();
    parts.Release = take();
    parts.Build = rest;
    return parts;
}

QString GetMajorMinorVersion(const QString& file)
{
    const TVersionParts parts = SplitVersionText(GetFileVersionText(file));
    return parts.Major + u'.' + parts.Minor;
}
