/*
 * Drives the file and folder destination pages, their recent-name combos and the file viewer as a
 * user would, and checks the names, encodings and messages that result. The controller tests take
 * options, controller and page package from the test kit's factory, bind them to a small page and
 * then move values with LoadSessionOptions and SaveSessionOptions. Notifications to the product's
 * side are read from the shared Calls() log, and modal dialogs are answered and recorded by
 * TestDialogs, so no test waits for a user. File names are built in a test folder or the documents
 * folder.
 */
#include "conversion/session/UDestFileOptions.h"
#include "conversion/session/UFileDestOptions.h"
#include "conversion/session/UFolderContainOptions.h"
#include "conversion/wizard/pages/UFileViewerForm.h"
#include "conversion/wizard/sets/UDestFileView.h"
#include "conversion/wizard/sets/UFileDestController.h"
#include "conversion/wizard/sets/UFileDestUIPackage.h"
#include "conversion/wizard/sets/UFolderContainController.h"
#include "core/system/USystemUtil.h"
#include "core/ui/UFileComboEdit.h"
#include "core/ui/UHyperLink.h"

#include "FileTestKit.h"
#include "TestDialogs.h"
#include "TestUtil.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace file_test;

namespace {

// A destination page of a csv file, or of a folder of them.
class TFilePage : public QWidget {
public:
    // Creates one of the two name controls and leaves the other pointer null, so a test must use
    // the one that matches its argument. The object names are set here, before the page is given
    // to InitByForm.
    explicit TFilePage(bool folder)
    {
        auto* layout = new QFormLayout(this);
        if (folder) {
            Folder = new TDirectoryComboEdit(this);
            Folder->setObjectName(QStringLiteral("edtDataFolder"));
            layout->addRow(QStringLiteral("Folder:"), Folder);
        } else {
            File = new TFilenameComboEdit(this);
            File->setObjectName(QStringLiteral("edtDataFile"));
            layout->addRow(QStringLiteral("File:"), File);
        }
        Encoding = new QComboBox(this);
        Encoding->setObjectName(QStringLiteral("cbbEncoding"));
        layout->addRow(QStringLiteral("Encoding:"), Encoding);
        show();
    }
    TFilenameComboEdit* File = nullptr;
    TDirectoryComboEdit* Folder = nullptr;
    QComboBox* Encoding = nullptr;
};

// A modal handler that chooses the name in the file dialog.
TestDialogs::ModalHandler Choose(const QString& name)
{
    // The name is captured by value because the handler runs later, when the dialog opens. The
    // cast is unchecked, so the handler may be queued for file dialogs alone.
    return [name](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(name);
        return int(QDialog::Accepted);
    };
}

TEST(FileComboEdits, TheRecentListHoldsTheNamesTheUserChoseMostRecentFirst)
{
    TestDialogs dialogs;
    const QString key = QStringLiteral("Software\\Quillmar\\Lantrovex\\TestFileList");
    // A second view of the list under the same key: it sets up the names before the combo reads
    // them and later shows what the combo stored.
    TMruList recent(key);
    recent.AddString(QStringLiteral("/data/old.csv"));
    recent.AddString(QStringLiteral("/data/new.csv"));
    TFilePage page(false);
    TFilenameComboEdit& edit = *page.File;
    // Watches from before the first name is set, so that this change is counted too.
    QSignalSpy changes(&edit, &TMruComboEdit::EditChange);

    // Set before the key, so that filling the list happens with a text already in the box. The
    // name must survive that and must not enter the list.
    edit.SetFileName(QStringLiteral("/data/typed-by-program.csv"));
    edit.SetRegKey(key);
    const auto items = [&] {
        QStringList list;
        for (int i = 0; i < edit.Combo()->count(); ++i)
            list << edit.Combo()->itemText(i);
        return list;
    };
    EXPECT_EQ(items(), (QStringList{"/data/new.csv", "/data/old.csv"}));
    EXPECT_EQ(edit.FileName(), QStringLiteral("/data/typed-by-program.csv")) << "refilling keeps the text";
    EXPECT_EQ(changes.count(), 1) << "the program's name is a change; refilling is none";

    // Typed and left: recent; the program's name alone never was.
    QLineEdit& line = *edit.Combo()->lineEdit();
    // Selected so that the typed name replaces the program's name instead of being added to it.
    line.selectAll();
    QTest::keyClicks(&line, QStringLiteral("/data/typed.csv"));
    // Return ends the input. The finished name goes to the front as one entry, with none for the
    // partly typed names.
    QTest::keyClick(&line, Qt::Key_Return);
    EXPECT_EQ(recent.Items(), (QStringList{"/data/typed.csv", "/data/new.csv", "/data/old.csv"}));
    EXPECT_EQ(items().first(), QStringLiteral("/data/typed.csv"));
    // One change came from the program's name; typing must add at least two more.
    EXPECT_GT(changes.count(), 2);

    // Picked from the list: to the top, and the text.
    emit edit.Combo()->textActivated(QStringLiteral("/data/old.csv"));
    edit.Combo()->setCurrentIndex(2);
    EXPECT_EQ(edit.FileName(), QStringLiteral("/data/old.csv"));
    // Qt emits textActivated for a user's choice but not for setCurrentIndex, so the test emits it
    // itself.
    emit edit.Combo()->textActivated(edit.FileName());
    EXPECT_EQ(recent.Items().first(), QStringLiteral("/data/old.csv"));

    // Browsed to, through the dialog interface with the control's filter.
    edit.Filter = QStringLiteral("CSV file (*.csv)");
    edit.DefaultExt = QStringLiteral("csv");
    // One handler for two clicks: the first dialog takes it and the second finds none left, which
    // counts as a cancel.
    dialogs.Modals.push_back(Choose(QStringLiteral("/data/browsed.csv")));
    edit.BrowseButton()->click();
    EXPECT_EQ(edit.FileName(), QStringLiteral("/data/browsed.csv"));
    EXPECT_EQ(recent.Items().first(), QStringLiteral("/data/browsed.csv"));
    edit.BrowseButton()->click(); // cancelled: nothing changes
    EXPECT_EQ(edit.FileName(), QStringLiteral("/data/browsed.csv"));
    // Both clicks opened a dialog, the cancelled one included.
    EXPECT_EQ(dialogs.ModalTitles.size(), 2);

    // Another combo on the same key sees the list.
    TFilePage other(true);
    TDirectoryComboEdit& folder = *other.Folder;
    folder.SetRegKey(key);
    EXPECT_EQ(folder.Combo()->itemText(0), QStringLiteral("/data/browsed.csv"));
    // Without direct input the text can no longer be typed.
    edit.SetDirectInput(false);
    EXPECT_TRUE(line.isReadOnly());
}

// A file destination of the csv export bound to its page as a wizard binds it.
class FileDestControllerTest : public ::testing::Test {
protected:
    // The kit is declared first, so its factory is ready for these initializers. The model is set
    // before the package, so the controller has its options when the page is bound.
    FileDestControllerTest()
        : options(kit.Factory.NewDestOptions(QStringLiteral("Csv"))),
          controller(kit.Factory.NewDestController(QStringLiteral("Csv"))),
          package(kit.Factory.NewDestUIPackage(QStringLiteral("Csv")))
    {
        package->InitByForm(&page);
        controller->SetModel(options.get());
        controller->SetUIPackage(package.get());
    }
    // The casts here and below are unchecked and hold because the factory was asked for the Csv
    // parts.
    TFileDestOptions& Options() { return static_cast<TFileDestOptions&>(*options); }
    TFileDestController& Controller() { return static_cast<TFileDestController&>(*controller); }
    TDestFileView& View() { return Controller().DestFileController->FileView(); }

    TFileKit kit;
    TestDialogs dialogs;
    TestDir dir;
    TFilePage page{false};
    std::unique_ptr<TDestOptions> options;
    std::unique_ptr<TDestController> controller;
    std::unique_ptr<TPartUIPackage> package;
};

// Binding alone already names the file, both on the page and in the options, and reports it to the
// log.
TEST_F(FileDestControllerTest, ANewDestinationIsNamedQueryWithTheFormatsExtensionAndFollowsItsSource)
{
    const QString query = QDir(GetDocumentsDir()).filePath(QStringLiteral("query.csv"));
    EXPECT_EQ(page.File->FileName(), query);
    EXPECT_EQ(Options().GetDestFile(), query);
    EXPECT_EQ(page.File->DefaultExt, QStringLiteral("csv"));
    EXPECT_EQ(page.File->Filter, QStringLiteral("CSV file (*.csv)"));
    EXPECT_EQ(page.Encoding->count(), 5);
    EXPECT_TRUE(Calls().contains(QStringLiteral("DataFileChanged ") + query)) << Calls().join(u'\n').toStdString();

    // A table source names the file in the current folder.
    TTestSourceOptions table;
    table.BaseName = QStringLiteral("Sales/2020*Q1");
    // Written straight into the options, then loaded, so that the page's current folder becomes
    // the test folder.
    Options().DestFileOptions->DestFile = dir.File(QStringLiteral("old.csv"));
    controller->LoadSessionOptions();
    // Emptied so that the last entry can be put down to the change of source.
    Calls().clear();
    controller->SetSourceOptions(&table);
    controller->SourceChanged();
    // The name is put in lower case and the characters "/" and "*" become underscores. The log
    // still gets the source's name unchanged.
    EXPECT_EQ(Options().GetDestFile(), dir.File(QStringLiteral("sales_2020_q1.csv")));
    EXPECT_EQ(Calls().last(), QStringLiteral("SourceChanged Sales/2020*Q1"));

    // A file source in the same folder is never overwritten by its copy.
    TTestCsvSourceOptions file;
    // The plain result would be orders.csv in the same folder, which is the source itself, so a
    // number is added: orders_1.csv.
    file.SetDataFile(dir.File(QStringLiteral("orders.csv")));
    controller->SetSourceOptions(&file);
    controller->SourceChanged();
    EXPECT_EQ(Options().GetDestFile(), dir.File(QStringLiteral("orders_1.csv")));
    EXPECT_TRUE(Calls().contains(QStringLiteral("DataFileChanged ") + dir.File(QStringLiteral("orders_1.csv"))));
}

TEST_F(FileDestControllerTest, TheFormatChangesOnlyTheFileNamesExtensionAndTheDefaultNameIsCleaned)
{
    // The format's text decides the extension: "xls (excel)" gives .xls and "sql loader file"
    // gives .ctl. The dot in my.dir belongs to the folder, so report has no extension to change
    // and gets none. An empty name stays empty.
    const struct {
        const char* before;
        const char* format;
        const char* after;
    } cases[] = {
        {"/out/a.csv", "xls (excel)", "/out/a.xls"},
        {"/out/my.dir/report", "csv", "/out/my.dir/report"},
        {"/out/my.dir/report.txt", "sql loader file", "/out/my.dir/report.ctl"},
        {"", "csv", ""},
    };
    for (const auto& c : cases) {
        View().SetDataFile(QString::fromLatin1(c.before));
        Controller().DestFileController->SetFileFormat(QString::fromLatin1(c.format));
        EXPECT_EQ(View().GetDataFile(), QString::fromLatin1(c.after)) << c.before;
        // The options follow at once, without a save.
        EXPECT_EQ(Options().GetDestFile(), QString::fromLatin1(c.after)) << c.before;
    }
    View().SetDataFile(QStringLiteral("bare.xls"));
    View().SetDefaultFileName(QStringLiteral("A \"B\"|C\\D"));
    // Quotes are dropped, "|" and the backslash become underscores, letters go to lower case and
    // the space stays. As bare.xls names no folder, the documents folder is used, and its .xls
    // gives way to the csv format set last.
    EXPECT_EQ(View().GetDataFile(), QDir(GetDocumentsDir()).filePath(QStringLiteral("a b_c_d.csv")));
}

TEST_F(FileDestControllerTest, LoadAndSaveCarryTheFileAndEncodingAndTheCheckKeepsThePage)
{
    Options().DestFileOptions->DestFile = dir.File(QStringLiteral("copy.csv"));
    // Stored in lower case but shown as the list spells it, so the encoding is matched without
    // regard to case.
    Options().DestFileOptions->Encoding = QStringLiteral("utf-8 + bom");
    controller->LoadSessionOptions();
    EXPECT_EQ(page.File->FileName(), dir.File(QStringLiteral("copy.csv")));
    EXPECT_EQ(page.Encoding->currentText(), QStringLiteral("UTF-8 + BOM"));
    page.Encoding->setCurrentText(QStringLiteral("Unicode"));
    page.File->SetFileName(dir.File(QStringLiteral("other.csv")));
    controller->SaveSessionOptions();
    EXPECT_EQ(Options().DestFileOptions->Encoding, QStringLiteral("Unicode"));
    EXPECT_EQ(Options().GetDestFile(), dir.File(QStringLiteral("other.csv")));

    EXPECT_TRUE(controller->Validate());
    EXPECT_FALSE(QFileInfo::exists(Options().GetDestFile())) << "the check leaves no file behind";
    page.File->SetFileName(QString());
    EXPECT_FALSE(controller->Validate());
    // The folder "missing" does not exist, so the file cannot be created. The empty name before it
    // fails with a different message.
    page.File->SetFileName(dir.File(QStringLiteral("missing/x.csv")));
    EXPECT_FALSE(controller->Validate());
    // Stops the test unless both messages are there, as they are read by index next.
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[0], QStringLiteral("Please input data file name."));
    // Compares the start alone, because the text after the colon gives a reason that the test does
    // not fix.
    EXPECT_TRUE(dialogs.Messages[1].startsWith(QStringLiteral("Can not create data file \"") +
                                               dir.File(QStringLiteral("missing/x.csv")) + QStringLiteral("\" : ")))
        << dialogs.Messages[1].toStdString();
}

TEST_F(FileDestControllerTest, ViewShowsTheWrittenFileAndASpreadsheetOpensInTheUsersProgram)
{
    const QString written = dir.File(QStringLiteral("copy.sql"));
    WriteBytes(written, "insert into T values (1);\r\n");
    Options().DestFileOptions->DestFile = written;
    controller->ShowDestData();
    EXPECT_EQ(dialogs.ModalTitles, QStringList{written});

    QStringList opened;
    // Takes the place of the system's opener, so no program starts. It writes to a local list by
    // reference and is therefore reset before the test ends.
    THyperLink::SetUrlOpener([&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    kit.Factory.AddDestTypeClass(QStringLiteral("Excel"), QStringLiteral("FileExportController"),
                                 QStringLiteral("TestCsvExportController"));
    TFileDestController excel(QStringLiteral("Excel"), kit.Factory);
    // The same options and the same .sql file are used, so it is the controller's Excel type, not
    // the extension, that sends the file outside.
    excel.SetModel(options.get());
    excel.ShowDestData();
    THyperLink::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, QStringList{written});
    // Still the one viewer from the first call.
    EXPECT_EQ(dialogs.ModalTitles.size(), 1);
}

TEST(FolderContainController, TheFolderStartsInTheDocumentsAndTheFolderAndEncodingAreBound)
{
    TFileKit kit;
    TestDir dir;
    TFilePage page(true);
    auto options = kit.Factory.NewDestSetContainOptions(QStringLiteral("Csv"));
    auto controller = kit.Factory.NewDestSetContainController(QStringLiteral("Csv"));
    auto package = kit.Factory.NewDestSetContainUIPackage(QStringLiteral("Csv"));
    package->InitByForm(&page);
    controller->SetModel(options.get());
    controller->SetUIPackage(package.get());
    const QString start = QDir(GetDocumentsDir()).filePath(QStringLiteral("export_tables"));
    EXPECT_EQ(page.Folder->Directory(), start);
    // Binding creates the default folder on disk as well as naming it.
    EXPECT_TRUE(QFileInfo(start).isDir());

    auto& folder = static_cast<TFolderContainOptions&>(*options);
    folder.FolderOptions->DestFolder = dir.Path();
    folder.FolderOptions->Encoding = QStringLiteral("ANSI");
    controller->LoadSessionOptions();
    EXPECT_EQ(page.Folder->Directory(), dir.Path());
    EXPECT_EQ(page.Encoding->currentText(), QStringLiteral("ANSI"));
    // The folder is named but not created here; saving carries the name over as it stands.
    page.Folder->SetDirectory(dir.File(QStringLiteral("sub")));
    controller->SaveSessionOptions();
    EXPECT_EQ(folder.GetSetName(), dir.File(QStringLiteral("sub")));

    TTestSourceOptions source;
    source.BaseName = QStringLiteral("ORDERS");
    controller->SourceChanged(&source);
    EXPECT_EQ(Calls().last(), QStringLiteral("SourceChanged ORDERS"));
}

TEST(FileViewerForm, TheFileIsShownReadOnlyHighlightedByItsExtension)
{
    TestDir dir;
    TFileViewerForm viewer;
    const struct {
        // The mixed-case entries show that case does not matter. The csv entry comes last, after a
        // lexer has been set, so null proves that the old highlighting is removed.
        const char* ext;
        QsciLexer* lexer;
    } cases[] = {
        {".xml", viewer.synXML}, {".JSON", viewer.synJS}, {".sql", viewer.synSQL},
        {".Ini", viewer.synINI}, {".bat", viewer.synBat}, {".csv", nullptr},
    };
    for (const auto& c : cases) {
        viewer.SelectHighlighter(QString::fromLatin1(c.ext));
        EXPECT_EQ(viewer.edtFileContent->lexer(), c.lexer) << c.ext;
    }
    const QString file = dir.File(QStringLiteral("orders.xml"));
    // The first three bytes are the UTF-8 mark and must not show up in the text. C3 AB is one
    // character, ë, and the line end must stay CR LF.
    WriteBytes(file, "\xEF\xBB\xBF<rows><row id=\"1\">Zo\xC3\xAB</row></rows>\r\n");
    viewer.LoadFile(file);
    EXPECT_EQ(viewer.windowTitle(), file);
    EXPECT_EQ(viewer.edtFileContent->text(), QStringLiteral(u"<rows><row id=\"1\">Zoë</row></rows>\r\n"));
    // The loop above ended without a lexer, so this one was chosen by LoadFile from the name.
    EXPECT_EQ(viewer.edtFileContent->lexer(), viewer.synXML);
    EXPECT_TRUE(viewer.edtFileContent->isReadOnly());
}

} // namespace
