#include "app/sides/UPageControls.h"

#include "core/text/UStringUtil.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBObjectFactory.h"

#include <QComboBox>

int FindComboEntry(const QComboBox& combo, const QString& name)
{
    if (name.isEmpty())
        return -1;
    QStringList entries;
    entries.reserve(combo.count());
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return IndexOfExactFirst(entries, name);
}

bool ChooseComboEntry(QComboBox& combo, const QString& name)
{
    const int index = FindComboEntry(combo, name);
    combo.setCurrentIndex(index);
    return index >= 0;
}

QString TableItemDesc(const TDBObjectFactory& side, const QString& schema, const QString& table)
{
    const QString s = schema.trimmed();
    const QString t = table.trimmed();
    return QStringLiteral("DB: ") + side.GetDBLogon()->GetConnectionDescription() + QStringLiteral(", Table: ") +
           (s.isEmpty() ? t : s + u'.' + t);
}
