#pragma once

// A csv file source and a csv file export over the framework's file
// source and file destination, registered in a test factory for the item
// types "Txt" and "Csv" ("Csv" reads the parts of "Txt"), next to the
// table parts of the wizard kit:
//
//     TFileKit kit;                                      // SessionObjectFactory = &kit.Factory
//     auto dest = kit.Factory.NewDestOptions("Csv");     // a TFileDestOptions with a TTestCsvExportOptions

#include "conversion/cmdline/UDBConvertApp.h"
#include "conversion/io/UTxtWriter.h"
#include "conversion/session/UFileExportOptions.h"
#include "conversion/session/UFileSourceOptions.h"
#include "conversion/wizard/sets/UFileExportController.h"
#include "core/text/UFileUtil.h"
#include "core/text/UStringUtil.h"
#include "database/dictionary/UTableStruct.h"

#include "WizardTestKit.h"

#include <QCheckBox>
#include <QPointer>

namespace file_test {

using namespace wizard_test;

// Reads a comma-separated file whose first line names the columns; no
// quoting. Opened, it reads the file named by FileName.
class TTestCsvReader : public TFilterDataReader {
    LVX_CLASS(TTestCsvReader)
public:
    TTestCsvReader() : TFilterDataReader(m_empty) {}

    QString FileName;

    void Open() override
    {
        const QStringList lines = SplitTextLines(ReadTextFileContent(FileName));
        QList<QStringList> rows;
        for (int i = 1; i < lines.size(); ++i)
            rows << lines[i].split(u',');
        m_table = std::make_unique<TMemoryDataReader>(lines.value(0).split(u','), rows);
        m_table->Desc = QStringLiteral("From File: ") + FileName;
        Inner = m_table.get();
        Inner->Open();
    }

private:
    TMemoryDataReader m_empty{QStringList{}, QList<QStringList>{}};
    std::unique_ptr<TMemoryDataReader> m_table;
};

class TTestCsvSourceOptions : public TFileSourceOptions {
    LVX_CLASS(TTestCsvSourceOptions)
public:
    std::unique_ptr<TDataReader> NewDataReader() override { return std::make_unique<TTestCsvReader>(); }
    void ConfigDataReader() override { static_cast<TTestCsvReader&>(Reader()).FileName = SourceFile; }
};

// Takes the named file as the source's data file and reports the change,
// so the destination follows it.
class TTestCsvSourceController : public TSourceController {
    LVX_CLASS(TTestCsvSourceController)
public:
    void SetSourceName(const QString& name) override
    {
        TRttiUtil::CheckedCast<TFileSourceOptions>(Model)->SetDataFile(name);
        NotifyChange(nullptr);
    }
};

// Comma-separated values in double quotes; the session key CsvHeader tells
// whether a header line of the field names comes first.
class TTestCsvExportOptions : public TFileExportOptions {
    LVX_CLASS(TTestCsvExportOptions)
public:
    bool WriteHeader = true;
    // The item names of a folder's files, in order.
    QStringList ItemNames;

    void CopySettings(const TFileExportOptions& other) override
    {
        WriteHeader = TRttiUtil::CheckedCast<TTestCsvExportOptions>(&other)->WriteHeader;
    }
    void NewDataWriter() override { FileWriter = std::make_unique<TTxtWriter>(); }
    void ConfigDataWriter() override
    {
        auto& writer = static_cast<TTxtWriter&>(*FileWriter);
        writer.SetDelimiter(QStringLiteral(","));
        writer.SetQuoteChar(u'"');
        writer.SetWriteHeader(WriteHeader);
        writer.SetFieldNames(TableStruct().FieldNames);
    }
    void SetItemName(const QString& name) override { ItemNames << name; }
    QString GetExportDesc() const override { return QStringLiteral("(csv)"); }
    QString GetFileFormat() const override { return QStringLiteral("csv"); }
    QString GetFileExt() const override { return QStringLiteral("csv"); }

    void SaveToFile(const QString& fileName, const QString& section) override
    {
        TIniFile(fileName).WriteBool(section, QStringLiteral("CsvHeader"), WriteHeader);
    }
    void LoadFromFile(const QString& fileName, const QString& section) override
    {
        WriteHeader = TMyIniFile(fileName).ReadBool(section, QStringLiteral("CsvHeader"), true);
    }
    bool IsSame(const TDataConvertModel& other) const override
    {
        return WriteHeader == TRttiUtil::CheckedCast<TTestCsvExportOptions>(&other)->WriteHeader;
    }
};

// The optional check box "chkCsvHeader" of the format part.
class TTestCsvExportUIPackage : public TPartUIPackage {
    LVX_CLASS(TTestCsvExportUIPackage)
public:
    QPointer<QCheckBox> chkCsvHeader;

    void InitByForm(QWidget* form) override
    {
        chkCsvHeader = FindOptionalControl<QCheckBox>(form, QStringLiteral("chkCsvHeader"));
    }
};

// Binds the header check box, where the page has it, and records what the
// destination tells its format part.
class TTestCsvExportController : public TFileExportController {
    LVX_CLASS(TTestCsvExportController)
public:
    QPointer<QCheckBox> Header;

    void InitUI(TPartUIPackage* package) override
    {
        Header = TRttiUtil::CheckedCast<TTestCsvExportUIPackage>(package)->chkCsvHeader;
        if (!Header)
            return;
        DoLoadSessionOptions();
        QObject::connect(Header, &QCheckBox::clicked, Header, [this] { ViewChanged(Header); });
    }
    void DoLoadSessionOptions() override
    {
        if (Header)
            Header->setChecked(Options().WriteHeader);
    }
    void DoSaveSessionOptions() override
    {
        if (Header)
            Options().WriteHeader = Header->isChecked();
    }
    TTestCsvExportOptions& Options() const { return *TRttiUtil::CheckedCast<TTestCsvExportOptions>(Model); }
    void DataFileChanged(const QString& fileName) override { Calls() << QStringLiteral("DataFileChanged ") + fileName; }
    void SourceChanged(TSourceOptions* sourceOptions) override
    {
        Calls() << QStringLiteral("SourceChanged ") + (sourceOptions ? sourceOptions->BaseName : QStringLiteral("-"));
    }
};

// The wizard kit's factory with csv files for "Txt" (and so "Csv"): a file
// source, a file destination and a folder of files.
class TFileTestFactory : public TTestWizardFactory {
    LVX_CLASS(TFileTestFactory)
protected:
    // Also ".ulx", a csv file copied into a csv file.
    void InitSessionTypes() override
    {
        TTestWizardFactory::InitSessionTypes();
        SessionTypes.Add(QStringLiteral(".ulx=CsvToCsv"));
    }
    void InitSessionFileSettings() override
    {
        TTestWizardFactory::InitSessionFileSettings();
        SessionFileSettings.insert(QStringLiteral("CsvToCsv"), {QStringLiteral("CsvSessions"), QString(),
                                                                QStringLiteral("ulx"), QStringLiteral("Load")});
    }
    void InitPartClasses() override
    {
        TTestWizardFactory::InitPartClasses();
        TRttiUtil::GetType<TTestCsvSourceOptions>();
        TRttiUtil::GetType<TTestCsvSourceController>();
        TRttiUtil::GetType<TTestCsvExportOptions>();
        TRttiUtil::GetType<TTestCsvExportUIPackage>();
        TRttiUtil::GetType<TTestCsvExportController>();
        const QString txt = QStringLiteral("Txt");
        AddSourceTypeClass(txt, QStringLiteral("SourceOptions"), QStringLiteral("TestCsvSourceOptions"));
        AddSourceTypeClass(txt, QStringLiteral("SourceController"), QStringLiteral("TestCsvSourceController"));
        AddDestTypeClass(txt, QStringLiteral("DestOptions"), QStringLiteral("FileDestOptions"));
        AddDestTypeClass(txt, QStringLiteral("DestController"), QStringLiteral("FileDestController"));
        AddDestTypeClass(txt, QStringLiteral("DestUIPackage"), QStringLiteral("FileDestUIPackage"));
        AddDestTypeClass(txt, QStringLiteral("DestSetContainOptions"), QStringLiteral("FolderContainOptions"));
        AddDestTypeClass(txt, QStringLiteral("DestSetContainController"), QStringLiteral("FolderContainController"));
        AddDestTypeClass(txt, QStringLiteral("DestSetContainUIPackage"), QStringLiteral("FolderContainUIPackage"));
        AddDestTypeClass(txt, QStringLiteral("FileExportOptions"), QStringLiteral("TestCsvExportOptions"));
        AddDestTypeClass(txt, QStringLiteral("FileExportController"), QStringLiteral("TestCsvExportController"));
        AddDestTypeClass(txt, QStringLiteral("FileExportUIPackage"), QStringLiteral("TestCsvExportUIPackage"));
    }
};

// The program without database sides, over a factory of the file parts
// (the file factory unless MakeFactory says otherwise):
//
//     TFileApp app;
//     app.Initialize();      // SessionObjectFactory, AppSessionManager...
//     app.Run();             // the command line of SetProcessArguments
class TFileApp : public TDBConvertApp {
    LVX_CLASS(TFileApp)
public:
    std::function<std::unique_ptr<TConvertSessionObjectFactory>()> MakeFactory = [] {
        return TConvertSessionObjectFactory::New<TFileTestFactory>();
    };

    void RunGui() override {}
    TConvertSessionObjectFactory* CreateSessionObjectFactory() override
    {
        SessionFactory = MakeFactory();
        return SessionFactory.get();
    }
    void SetSourceDbKind() override {}
    void SetTargetDbKind() override {}
};

// The file factory as the process's factory while the kit lives.
using TFileKit = wizard_test::TFactoryKit<TFileTestFactory>;

} // namespace file_test
