#include "core/system/UBadFileUtil.h"

#include "core/system/USystemUtil.h"
#include "core/text/UFileUtil.h"

#include <QLocale>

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
