/*
 * Makes item names free of path separators; "a/b" and "a_b" both become "a_b".
 */
#include "conversion/session/UDestSetContainOptions.h"

QString TDestSetContainOptions::CleanItemName(const QString& name)
{
    QString cleaned = name;
    cleaned.replace(u'\\', u'_').replace(u'/', u'_');
    return cleaned;
}
