#pragma once

#include "core/protocols/UDataWriter.h"
#include "core/text/UStringList.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>

// A destination held in memory, so that tests of anything that writes rows
// need no database. The written rows can be inspected (QString() is NULL):
//
//     TMemoryDataWriter writer({"ID", "NAME"});
//     writer.FailSetValue(2, 1, "too long");   // record 2, column 1 is refused
//     writer.FailWrite(3, "duplicate key");    // record 3 cannot be written
//     ... run ...
//     EXPECT_EQ(writer.Rows, (QList<QStringList>{{"1", "Ann"}}));
//
// Records count from 1 with each BeginRecord.
class TMemoryDataWriter : public TDataWriter {
    LVX_CLASS(TMemoryDataWriter)
public:
    explicit TMemoryDataWriter(const QStringList& fieldNames);

    // --- Settings
    QString Desc = QStringLiteral("To Memory");
    bool NeedTableStruct = true;
    bool NeedSample = false;
    // When not empty, BeforeWork raises it.
    QString BeforeWorkError;
    void FailSetValue(int record, int column, const QString& message = QStringLiteral("Set value failed"));
    void FailWrite(int record, const QString& message = QStringLiteral("Write failed"));

    // --- What happened
    // The rows written, in order.
    QList<QStringList> Rows;
    // The values of the record being built.
    QStringList CurrentRow;
    int RecordCount = 0;
    int BeforeWorkCount = 0;
    int AfterWorkCount = 0;
    // The structure given to InitBySourceTableStruct (not owned), and the
    // sample rows given to ReadSourceSample.
    const TTableStruct* SourceTableStruct = nullptr;
    TSampleRows SampleRows;
    int SampleReadCount = 0;

    // --- TDataWriter
    const TStringList& GetFieldNames() override { return m_fieldNames; }
    void BeforeWork() override;
    void AfterWork() override { ++AfterWorkCount; }
    void BeginRecord() override;
    void SetValue(int columnIndex, const QString& value) override;
    void Write() override;
    QString GetDesc() override { return Desc; }
    bool NeedInitBySourceTableStruct() override { return NeedTableStruct; }
    void InitBySourceTableStruct(const TTableStruct& tableStruct) override { SourceTableStruct = &tableStruct; }
    bool NeedReadSourceSample() override { return NeedSample; }
    void ReadSourceSample(const TSampleRows& rows) override;

private:
    TStringList m_fieldNames;
    QMap<QPair<int, int>, QString> m_setValueFailures;
    QMap<int, QString> m_writeFailures;
};
