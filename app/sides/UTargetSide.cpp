#include "app/sides/UTargetSide.h"

#include "database/UDBConvertObjectFactory.h"
#include "database/UDBObjectFactory.h"
#include "platform/Exception.h"

namespace {

[[noreturn]] void RaiseNoTarget()
{
    throw Exception(QStringLiteral("There is no target database."));
}

} // namespace

TDBObjectFactory& TargetDBSide()
{
    if (!TargetDBObjectFactory)
        RaiseNoTarget();
    return *TargetDBObjectFactory;
}

TDBConvertObjectFactory& TargetConvertSide()
{
    if (!TargetConvertObjectFactory)
        RaiseNoTarget();
    return *TargetConvertObjectFactory;
}
