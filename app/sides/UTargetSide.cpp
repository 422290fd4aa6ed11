/*
 * Hands out the process's two target factories by reference and turns a pointer that is still null
 * into an exception, so callers need no null test of their own.
 */
#include "app/sides/UTargetSide.h"

#include "database/logon/UDBObjectFactory.h"
#include "database/readwrite/UDBConvertObjectFactory.h"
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
