/*
 * Sorts convert-type names by plain, case-sensitive text matching, with no table of known set
 * types.
 */
#include "core/protocols/UConvertTypes.h"

#include <QStringList>

bool IsSetType(const QString& typeName)
{
    return typeName.contains(QStringLiteral("Set"), Qt::CaseSensitive);
}

QString GetItemType(const QString& setTypeName)
{
    // A name that begins with "Set" gives an empty item type too, since nothing stands before the
    // match at 0.
    const qsizetype at = setTypeName.indexOf(QStringLiteral("Set"), 0, Qt::CaseSensitive);
    return at < 0 ? QString() : setTypeName.left(at);
}

QString GetItemsWord(const QString& setTypeName)
{
    if (setTypeName == u"TableSet")
        return QStringLiteral("tables");
    if (setTypeName == u"MongoCollectionSet")
        return QStringLiteral("collections");
    return QStringLiteral("files");
}

bool IsFileItemType(const QString& itemType)
{
    static const QStringList fileTypes{"Txt", "Csv", "Tsv", "Ini", "Excel", "Xml", "Json", "Rdf"};
    return fileTypes.contains(itemType);
}
