#include "app/sides/UPageControls.h"

#include "database/logon/UDBLogon.h"
#include "database/logon/UDBObjectFactory.h"

#include <QComboBox>

bool ChooseComboEntry(QComboBox& combo, const QString& name)
{
    const int index = name.isEmpty() ? -1 : combo.findText(name, Qt::MatchFixedString);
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
