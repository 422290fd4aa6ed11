#pragma once

// Sessions of tables held in memory, for tests of the conversion engine,
// the session and the executor: no database is needed.
//
//     TTestSessionFactory factory;
//     auto session = factory.NewSession(QStringLiteral("TableSetToTable"));
//     TestSource(*session).AddTable("ORDERS", {"ID", "NAME"}, {{"1", "Ann"}});
//     TestDest(*session).SetFields({"ID", "NAME"});
//
// Every writer made by the destination records what happened to it in the
// destination's Events ("BeforeWork #1", "Row #1: 1|Ann", "AfterWork #1"),
// so the effect of several items on one shared writer stays visible after
// the writers are gone.

#include "conversion/engine/UConvertOutputer.h"
#include "conversion/engine/UConvertStatus.h"
#include "conversion/io/UFilterDataReader.h"
#include "conversion/session/UConvertMiscOptions.h"
#include "conversion/session/UConvertRowsSelectOptions.h"
#include "conversion/session/UConvertSession.h"
#include "conversion/session/UDestOptions.h"
#include "conversion/session/UDestSetOptions.h"
#include "conversion/session/UItemMapOptions.h"
#include "conversion/session/USourceOptions.h"
#include "conversion/session/USourceSetOptions.h"
#include "core/log/ULog.h"
#include "core/log/UMemoryLogAppender.h"
#include "core/protocols/UConvertTypeOptions.h"
#include "core/protocols/UConvertTypes.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/text/UStringList.h"
#include "platform/Exception.h"

#include "MemoryDataReader.h"
#include "MemoryDataWriter.h"
#include "TestUtil.h"

#include <QMap>
#include <QPair>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace convert_test {

inline QList<QStringList> NumberedRows(int count, int columns)
{
    return TMemoryDataReader::NumberedRows(count, columns);
}

// The memory reader of the selected table, with values that fail only when
// the engine reads them (FilteredValue); the raw values stay readable, as
// with a value a database reader cannot convert.
class TTestReader : public TFilterDataReader {
    LVX_CLASS(TTestReader)
public:
    using TFilterDataReader::TFilterDataReader;

    // (row, column) of the current table -> message.
    QMap<QPair<int, int>, QString>* Failures = nullptr;

    QString FilteredValue(int column) override
    {
        if (Failures) {
            auto failure = Failures->constFind({GetRowIndex(), column});
            if (failure != Failures->constEnd())
                throw Exception(*failure);
        }
        return TFilterDataReader::FilteredValue(column);
    }
};

struct TTestTable {
    QString Name;
    std::unique_ptr<TMemoryDataReader> Reader;
    QMap<QPair<int, int>, QString> FilteredFailures;
};

// Source items: one or several tables in memory, one selected at a time.
class TTestSourceOptions : public TSourceOptions {
    LVX_CLASS(TTestSourceOptions)
public:
    std::vector<std::unique_ptr<TTestTable>> Tables;
    int Current = 0;
    // Where rejected-row files go; empty means the documents folder.
    QString BadFileFolder;

    TTestTable& AddTable(const QString& name, const QStringList& columns, const QList<QStringList>& rows)
    {
        auto table = std::make_unique<TTestTable>();
        table->Name = name;
        table->Reader = std::make_unique<TMemoryDataReader>(columns, rows);
        table->Reader->Desc = QStringLiteral("From Table: ") + name;
        table->Reader->BadFileName = BadFileFolder + u'/' + name.toLower() + QStringLiteral("_bad.csv");
        Tables.push_back(std::move(table));
        return *Tables.back();
    }
    TTestTable& Table(int i) { return *Tables.at(i); }
    TMemoryDataReader& MemoryReader(int i) { return *Tables.at(i)->Reader; }
    void FailRead(int table, int row, int column, const QString& message)
    {
        Table(table).FilteredFailures.insert({row, column}, message);
    }

    std::unique_ptr<TDataReader> NewDataReader() override { return std::make_unique<TTestReader>(m_noTable); }
    // Points the reader at the selected table (an empty one when none is).
    void ConfigDataReader() override
    {
        auto& reader = static_cast<TTestReader&>(Reader());
        reader.Inner = HasCurrent() ? Tables.at(Current)->Reader.get() : &m_noTable;
        reader.Failures = HasCurrent() ? &Tables.at(Current)->FilteredFailures : nullptr;
    }
    bool HasCurrent() const { return Current >= 0 && Current < int(Tables.size()); }
    QString GetSourceDesc() const override
    {
        return HasCurrent() ? QStringLiteral("DB: SRC, Table: ") + Tables.at(Current)->Name : QString();
    }
    QString GetItemName() const override { return HasCurrent() ? Tables.at(Current)->Name : QString(); }
    void SetItemName(const QString& name) override
    {
        for (size_t i = 0; i < Tables.size(); ++i) {
            if (Tables[i]->Name == name)
                Current = int(i);
        }
    }
    void SetParam(const QString&, const QString&) override {}
    QString GetParam(const QString&) const override { return QString(); }

private:
    TMemoryDataReader m_noTable{QStringList{}, QList<QStringList>{}};
};

// A memory writer whose every step is also told to the destination's
// event list, and whose AfterWork (the final commit) can fail.
class TTestWriter : public TMemoryDataWriter {
    LVX_CLASS(TTestWriter)
public:
    TTestWriter(const QStringList& fields, QStringList& events, int number)
        : TMemoryDataWriter(fields), m_events(events), m_number(number)
    {
    }

    QString AfterWorkError;

    void BeforeWork() override
    {
        m_events << QStringLiteral("BeforeWork #%1").arg(m_number);
        TMemoryDataWriter::BeforeWork();
    }
    void AfterWork() override
    {
        m_events << QStringLiteral("AfterWork #%1").arg(m_number);
        TMemoryDataWriter::AfterWork();
        if (!AfterWorkError.isEmpty())
            throw Exception(AfterWorkError);
    }
    void Write() override
    {
        TMemoryDataWriter::Write();
        m_events << QStringLiteral("Row #%1: %2").arg(m_number).arg(CurrentRow.join(u'|'));
    }

private:
    QStringList& m_events;
    int m_number;
};

// One destination table; every prepared item gets a new writer, numbered
// from 1, set up by SetupWriter.
class TTestDestOptions : public TDestOptions {
    LVX_CLASS(TTestDestOptions)
public:
    QString TableName = QStringLiteral("TARGET");
    bool StructOnly = false;
    QStringList Events;
    int WritersMade = 0;
    TTestWriter* LastWriter = nullptr;
    std::function<void(TTestWriter&)> SetupWriter;

    void SetFields(const QStringList& names)
    {
        ClearFields();
        for (const QString& name : names)
            AddField({name, QString(), QString(), false});
    }

    void InitDest() override {}
    void NewDataWriter() override
    {
        auto writer = std::make_unique<TTestWriter>(FieldNames.Items(), Events, ++WritersMade);
        writer->Desc = QStringLiteral("To Table: ") + TableName;
        if (SetupWriter)
            SetupWriter(*writer);
        LastWriter = writer.get();
        SetDataWriter(std::move(writer));
    }
    bool NeedConvert() override { return !StructOnly; }
    QString GetDestDesc() const override { return QStringLiteral("DB: DST, Table: ") + TableName; }
    QString GetItemName() const override { return TableName; }
    void FillAutoDetectFields() override {}
    void SaveToFile(const QString& fileName, const QString& section) override
    {
        TIniFile(fileName).WriteString(section, QStringLiteral("TargetTable"), TableName);
    }
    void LoadFromFile(const QString& fileName, const QString& section) override
    {
        TableName = TMyIniFile(fileName).ReadString(section, QStringLiteral("TargetTable"), TableName);
    }
};

// The source side: every table of the source options is an item.
class TTestSourceSet : public TSourceSetOptions {
    LVX_CLASS(TTestSourceSet)
public:
    using TSourceSetOptions::TSourceSetOptions;

    // Item index -> message raised when the item is selected.
    QMap<int, QString> SelectFailures;
    QStringList ConvertedItems;

    TTestSourceOptions& Source() { return static_cast<TTestSourceOptions&>(*SourceOptions); }

    void SaveToFile(const QString& fileName, const QString& section) override
    {
        SourceOptions->SaveToFile(fileName, section);
    }
    void LoadFromFile(const QString& fileName, const QString& section) override
    {
        SourceOptions->LoadFromFile(fileName, section);
    }
    bool IsSame(const TDataConvertModel& other) const override
    {
        return SourceOptions->IsSame(*static_cast<const TTestSourceSet&>(other).SourceOptions);
    }
    void AfterLoad() override { SourceOptions->AfterLoad(); }
    void SetConvertedItems(const TStringList& items) override { ConvertedItems = items.Items(); }
    void SelectItem(int index) override
    {
        if (SelectFailures.contains(index)) {
            Source().Current = -1; // nothing selected
            throw Exception(SelectFailures.value(index));
        }
        Source().Current = index;
    }
    int GetItemCount() override { return int(Source().Tables.size()); }
    // The schema of a set, the table of a single item.
    QString GetItemName() override
    {
        return GetItemCount() > 1 ? QStringLiteral("SRC") : SourceOptions->GetSourceDesc();
    }
};

class TTestDestSet : public TDestSetOptions {
    LVX_CLASS(TTestDestSet)
public:
    using TDestSetOptions::TDestSetOptions;

    TTestDestOptions& Dest() { return static_cast<TTestDestOptions&>(*DestOptions); }

    void SaveToFile(const QString& fileName, const QString& section) override
    {
        DestOptions->SaveToFile(fileName, section);
    }
    void LoadFromFile(const QString& fileName, const QString& section) override
    {
        DestOptions->LoadFromFile(fileName, section);
    }
    bool IsSame(const TDataConvertModel& other) const override
    {
        return static_cast<const TTestDestSet&>(other).DestOptions->GetDestDesc() == DestOptions->GetDestDesc();
    }
    void SelectItem(const QString&) override {}
    QString GetDestDesc() override { return DestOptions->GetDestDesc(); }
};

// Selects item i of the source set; with Shared, all items go through one
// writer as the many-to-one item map makes them.
class TTestItemMap : public TItemMapOptions {
    LVX_CLASS(TTestItemMap)
public:
    bool Shared = false;
    // Items whose destination takes the structure only.
    QList<int> StructOnlyItems;
    QList<int> AfterConvertCalls;

    void SaveToFile(const QString&, const QString&) override {}
    void LoadFromFile(const QString&, const QString&) override {}
    bool IsSame(const TDataConvertModel&) const override { return true; }
    void SelectItem(int index) override
    {
        SourceSet->SelectItem(index);
        TDestOptions& dest = *DestSet->DestOptions;
        dest.SharedWriter = Shared;
        dest.IsFirstItem = Shared && index == 0;
        dest.IsLastItem = Shared && index + 1 == GetItemCount();
        static_cast<TTestDestOptions&>(dest).StructOnly = StructOnlyItems.contains(index);
    }
    void AfterConvertItem(int index) override { AfterConvertCalls << index; }
};

// Makes sessions of memory tables. A many-to-one convert type gets the
// shared-writer item map.
class TTestSessionFactory : public IConvertSessionFactory {
public:
    QString BadFileFolder;
    QMap<QString, QString> ConvertTypesByExt{{QStringLiteral(".uld"), QStringLiteral("TableToTable")},
                                             {QStringLiteral(".ulq"), QStringLiteral("QueryToTable")},
                                             {QStringLiteral(".uls"), QStringLiteral("TableSetToTable")}};

    std::unique_ptr<TSourceSetOptions> NewSourceSetOptions(const TConvertTypeOptions& options) override
    {
        auto set = std::make_unique<TTestSourceSet>(IsSetType(options.SourceType) ? GetItemType(options.SourceType)
                                                                                  : options.SourceType);
        auto source = std::make_unique<TTestSourceOptions>();
        source->BadFileFolder = BadFileFolder;
        set->SourceOptions = std::move(source);
        return set;
    }
    std::unique_ptr<TDestSetOptions> NewDestSetOptions(const TConvertTypeOptions& options) override
    {
        auto set = std::make_unique<TTestDestSet>(options.DestType);
        set->DestOptions = std::make_unique<TTestDestOptions>();
        return set;
    }
    std::unique_ptr<TItemMapOptions> NewItemMapOptions(const TConvertTypeOptions& options) override
    {
        auto map = std::make_unique<TTestItemMap>();
        map->Shared = options.IsManyToOne();
        return map;
    }
    std::unique_ptr<TConvertSession> NewConvertSession(std::unique_ptr<TConvertTypeOptions> options) override
    {
        auto session = std::make_unique<TConvertSession>(std::move(options), *this);
        session->SetSessionFileSetting({QString(), QString(), QStringLiteral("uld"), QStringLiteral("Load")});
        return session;
    }
    QString GetConvertTypeByExt(const QString& extension) override { return ConvertTypesByExt.value(extension); }

    std::unique_ptr<TConvertSession> NewSession(const QString& convertType)
    {
        return NewConvertSession(TConvertTypeOptions::CreateFromConvertType(convertType));
    }
};

inline TTestSourceSet& TestSourceSet(TConvertSession& session)
{
    return static_cast<TTestSourceSet&>(session.SourceSet());
}
inline TTestSourceOptions& TestSource(TConvertSession& session)
{
    return TestSourceSet(session).Source();
}
inline TTestDestOptions& TestDest(TConvertSession& session)
{
    return static_cast<TTestDestSet&>(session.DestSet()).Dest();
}
inline TTestItemMap& TestItemMap(TConvertSession& session)
{
    return static_cast<TTestItemMap&>(session.ItemMap());
}

// An outputer that records the status events and the printed lines.
class TRecordingOutputer : public TConvertOutputer {
    LVX_CLASS(TRecordingOutputer)
public:
    QStringList Events;
    QStringList Lines;

    void Print(const QString& text) override
    {
        Lines << text;
        TConvertOutputer::Print(text);
    }
    void OnError(TConvertStatus& s) override { Events << QStringLiteral("Error: ") + s.ErrorMessage; }
    void OnMessage(TConvertStatus& s) override { Events << QStringLiteral("Message: ") + s.Message; }
    void OnStart(TConvertStatus& s) override { Events << QStringLiteral("Start %1").arg(s.TotalRows); }
    void OnEnd(TConvertStatus& s) override
    {
        Events << QStringLiteral("End %1/%2, %3 failed").arg(s.ConvertedRows).arg(s.TotalRows).arg(s.ErrorCount);
    }
    void OnRecord(TConvertStatus& s) override { Events << QStringLiteral("Record %1").arg(s.ConvertedRows); }
};

// The lines of the "Global" logger while it lives, by level.
class TLogCapture {
public:
    TLogCapture() { TLog::GetGlobalLogger()->AddAppender(&m_appender); }
    ~TLogCapture() { TLog::GetGlobalLogger()->RemoveAppender(&m_appender); }
    TLogCapture(const TLogCapture&) = delete;
    TLogCapture& operator=(const TLogCapture&) = delete;

    // The texts logged at the level ("error", "debug", "info").
    QStringList Texts(const QString& level) const
    {
        const QString prefix = u'[' + level + QStringLiteral("]\t");
        QStringList texts;
        for (const QString& line : m_appender.Lines) {
            const QString entry = line.mid(line.indexOf(u'\t') + 1);
            if (entry.startsWith(prefix))
                texts << entry.mid(prefix.size());
        }
        return texts;
    }

private:
    TMemoryLogAppender m_appender;
};

} // namespace convert_test
