#pragma once

#include "database/readwrite/UUniDBReader.h"

#include <memory>

class TDB2RecordCounter;

// The DB2 reader: rows are counted with the record-count option, except on
// servers of version 6, which count with a count query. A count that fails
// is -1 (unknown), so a run never stops before the first row of a source it
// could not count. Made by name ("UDB2Reader.TDB2Reader").
class TDB2Reader : public TUniDBReader {
    LVX_CLASS(TDB2Reader)
public:
    TDB2Reader();
    ~TDB2Reader() override;

    void SetConnection(TUniConnection* connection) override;
    void CountRecords() override;

    TDB2RecordCounter& RecordCounter() const { return *m_recordCounter; }

private:
    std::unique_ptr<TDB2RecordCounter> m_recordCounter;
};
