/*
 * Looks up a provider by its name, trimmed and without regard to case, in one function-local
 * instance shared by every caller.
 */
#include "platform/cli/UniProvider.h"

#include "platform/Exception.h"
#include "platform/cli/DB2UniProvider.h"

const TUniProvider& TUniProvider::Find(const QString& providerName)
{
    static const TDB2UniProvider db2;
    if (providerName.trimmed().compare(db2.GetProviderName(), Qt::CaseInsensitive) == 0)
        return db2;
    throw Exception(QStringLiteral("Provider is not registered: ") + providerName);
}
