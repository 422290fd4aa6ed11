#include "core/system/UBadFileUtil.h"

#include "core/system/USystemUtil.h"
#include "core/text/UFileUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <filesystem>
#include <system_error>

QString GetTableBadFileName(const QString& tableName)
{
    const QString base = tableName.isEmpty() ? QString() : CleanPathPart(tableName.toLower());
    return GetProductDocumentsDir() + base + QStringLiteral("_bad.csv");
}

QString KeptBadFileName(const QString& badFileName, const QDateTime& madeAt, int number)
{
    // Digits and separators of no locale's: the name is the same wherever it runs.
    QString mark = u'_' + QLocale::c().toString(madeAt, QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    if (number > 1)
        mark += u'_' + QString::number(number);
    // The extension of the file's own name, never a "." of its folders.
    const qsizetype nameStart = badFileName.lastIndexOf(u'/') + 1;
    const qsizetype dot = badFileName.lastIndexOf(u'.');
    const qsizetype at = dot > nameStart ? dot : badFileName.size();
    return badFileName.left(at) + mark + badFileName.mid(at);
}

QString PrepareBadFileFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(folder);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error || !QFileInfo(path).isDir()) {
        const QString reason = error ? QString::fromLocal8Bit(error.message()) : QStringLiteral("Not a directory");
        return QStringLiteral("Cannot create folder \"%1\". %2").arg(path, reason);
    }
    // A name no rejected-row file has, of this process alone.
    const QString probe = path + QStringLiteral("/.write-test-%1.tmp").arg(QCoreApplication::applicationPid());
    const QString reason = CanWriteFile(probe);
    if (!reason.isEmpty())
        return QStringLiteral("Cannot create a file in folder \"%1\". %2").arg(path, reason);
    return QString();
}
