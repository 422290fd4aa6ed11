#pragma once

#include "core/protocols/UOutputer.h"

class TConvertStatus;

// An outputer that follows the engine's status: Bind points the status's
// five events at this outputer's handlers, so every item of a run reports
// through it. The executor calls SetStatus, then Bind.
class TConvertOutputer : public TOutputer {
    LVX_CLASS(TConvertOutputer)
public:
    // Not owned.
    TConvertStatus* Status = nullptr;

    void SetStatus(TConvertStatus* status) { Status = status; }
    // The target, when given, must be a TConvertStatus and becomes Status.
    void Bind(TObject* target) override;

    virtual void OnError(TConvertStatus& sender) = 0;
    virtual void OnMessage(TConvertStatus& sender) = 0;
    virtual void OnStart(TConvertStatus& sender) = 0;
    virtual void OnEnd(TConvertStatus& sender) = 0;
    virtual void OnRecord(TConvertStatus& sender) = 0;
    // After each item, with its result ("Success", "Partly" or "Failed"),
    // also when it raised and its status ended no more.
    virtual void OnItemResult(const QString& /*result*/) {}
};
