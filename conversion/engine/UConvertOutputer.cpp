/*
 * Forwards the five events of a conversion status to the bound outputer's own virtual handlers.
 */
#include "conversion/engine/UConvertOutputer.h"

#include "conversion/engine/UConvertStatus.h"
#include "core/rtti/URttiUtil.h"
#include "platform/Exception.h"

void TConvertOutputer::Bind(TObject* target)
{
    if (target)
        Status = TRttiUtil::CheckedCast<TConvertStatus>(target);
    if (!Status)
        throw Exception(QStringLiteral("TConvertOutputer.Bind: no status."));
    // Each handler holds a bare pointer to this outputer, so the events must be cleared before it
    // is freed.
    Status->OnError = [this](TConvertStatus& s) { OnError(s); };
    Status->OnMessage = [this](TConvertStatus& s) { OnMessage(s); };
    Status->OnStart = [this](TConvertStatus& s) { OnStart(s); };
    Status->OnEnd = [this](TConvertStatus& s) { OnEnd(s); };
    Status->OnRecord = [this](TConvertStatus& s) { OnRecord(s); };
}
