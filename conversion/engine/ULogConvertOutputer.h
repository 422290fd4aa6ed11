#pragma once

#include "conversion/engine/UConvertOutputer.h"

#include <QStringList>

// The outputer of the command-line mode: every line goes to the run's log
// file only. Each item shows its source and destination, each error text
// as it happens, and its "records    Elapsed: " line.
class TLogConvertOutputer : public TConvertOutputer {
    LVX_CLASS(TLogConvertOutputer)
public:
    void OnError(TConvertStatus& sender) override;
    void OnMessage(TConvertStatus& sender) override;
    void OnStart(TConvertStatus&) override {}
    void OnEnd(TConvertStatus& sender) override;
    void OnRecord(TConvertStatus&) override {}

    // The lines printed at the end of an item: the source and destination
    // names (when both are set), then the count line.
    static QStringList EndOfItemLines(const TConvertStatus& status);
};
