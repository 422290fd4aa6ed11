/*
 * Hands out the process's source-side factories as references, testing the global pointer on each
 * call so that use before it is set raises an exception instead of dereferencing null.
 */
#include "app/sides/USourceSide.h"

#include "database/logon/UDBObjectFactory.h"
#include "database/readwrite/UDBConvertObjectFactory.h"
#include "platform/Exception.h"

namespace {

[[noreturn]] void RaiseNoSource()
{
    throw Exception(QStringLiteral("There is no source database."));
}

} // namespace

TDBObjectFactory& SourceDBSide()
{
    if (!SourceDBObjectFactory)
        RaiseNoSource();
    return *SourceDBObjectFactory;
}

TDBConvertObjectFactory& SourceConvertSide()
{
    if (!SourceConvertObjectFactory)
        RaiseNoSource();
    return *SourceConvertObjectFactory;
}
