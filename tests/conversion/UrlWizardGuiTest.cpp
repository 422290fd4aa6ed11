/*
 * Drives the wizard's windows as a user would, from entering an address to the finished csv copy,
 * and also through a window closed during a download. The factory defined here supplies the csv
 * pages, and the fixture installs it before a wizard is built. A test queues a driver function in
 * the dialogs' list and then starts the wizard; the driver runs once the window is open and finds
 * controls by their object names. When the wizard returns, the test checks the pages seen, the
 * messages shown and the files on disk.
 */
#include "conversion/session/UConvertSession.h"
#include "conversion/session/UFileDestOptions.h"
#include "conversion/wizard/maps/UFieldMapController.h"
#include "conversion/wizard/pages/UConvertDlg.h"
#include "conversion/wizard/pages/UOpenUrlDlg.h"
#include "conversion/wizard/pages/USummaryDlg.h"
#include "conversion/wizard/pages/UWizardImage.h"
#include "conversion/wizard/pages/UWizardWindow.h"
#include "conversion/wizard/wizards/UConvertWizard.h"
#include "core/system/USystemUtil.h"
#include "core/ui/UFileComboEdit.h"
#include "core/ui/UFileNameEdit.h"
#include "core/ui/UGridDelegates.h"

#include "FileTestKit.h"
#include "HttpTestServer.h"
#include "TestDialogs.h"
#include "TestUtil.h"
#include "WizardDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace file_test;
using namespace wizard_driver;

namespace {

// The csv source's page; the data file comes from the URL page.
class TCsvSourcePage : public TWizardDlg {
public:
    TCsvSourcePage()
    {
        // The tests recognise the page by this name when they list the pages they passed.
        setObjectName(QStringLiteral("CsvSourcePage"));
        SetGridPanel({30, 0}, {0});
        WorkGrid()->addWidget(NewLabel("lblSource", QStringLiteral("The downloaded file is read as it is.")), 0, 0);
        AddNavigationButtons();
    }
};

// A csv file destination's page: the file, its encoding, the header line
// and the field map.
class TCsvDestPage : public TWizardDlg {
public:
    TCsvDestPage()
    {
        setObjectName(QStringLiteral("CsvDestPage"));
        // The first list has an entry for each of the five grid rows used below, the second for
        // each of the two columns. A new row of controls needs another entry.
        SetGridPanel({30, 30, 30, 30, 0}, {90, 0});
        QGridLayout* grid = WorkGrid();
        grid->addWidget(NewLabel("lblDataFile", QStringLiteral("Data File:")), 0, 0);
        // The object names are what the test looks controls up by, so renaming one here breaks the
        // lookups there.
        grid->addWidget(Named(new TFilenameComboEdit, "edtDataFile"), 0, 1);
        grid->addWidget(NewLabel("lblEncoding", QStringLiteral("Encoding:")), 1, 0);
        grid->addWidget(Named(new QComboBox, "cbbEncoding"), 1, 1);
        grid->addWidget(Named(new QCheckBox(QStringLiteral("Header line")), "chkCsvHeader"), 2, 1);
        // These receive the two buttons but do not own them, so the buttons remain when the
        // pointers go out of scope.
        QPointer<QPushButton> selectAll;
        QPointer<QPushButton> selectNone;
        grid->addLayout(NewSelectButtons(selectAll, selectNone), 3, 0, 1, 2);
        grid->addWidget(Named(new QTableView, "grdFields"), 4, 0, 1, 2);
        AddNavigationButtons();
    }

protected:
    // Fitting waits until the page is shown, because the grid is still empty in the constructor.
    // The lookup result is used without a null check, so it relies on the name grdFields given
    // above.
    void showEvent(QShowEvent* event) override
    {
        TWizardDlg::showEvent(event);
        FitColumnsToCaptions(*findChild<QTableView*>(QStringLiteral("grdFields")));
    }
};

// The file factory with csv pages; a file has no field map of its own.
class TUrlWizardFactory : public TFileTestFactory {
    LVX_CLASS(TUrlWizardFactory)
public:
    // The item type plays no part for the two csv pages; other dialog types go to the base factory
    // with both arguments unchanged.
    std::unique_ptr<TWizardDlg> NewWizardDlg(const QString& itemType, const QString& dlgType) override
    {
        if (dlgType == u"Source")
            return std::make_unique<TCsvSourcePage>();
        if (dlgType == u"Dest")
            return std::make_unique<TCsvDestPage>();
        return TFileTestFactory::NewWizardDlg(itemType, dlgType);
    }
    std::unique_ptr<TFieldMapController> NewFieldMapController(const TConvertTypeOptions&) override
    {
        return std::make_unique<TNullFieldMapController>();
    }
};

class UrlWizardGuiTest : public ::testing::Test {
protected:
    UrlWizardGuiTest()
    {
        // Has to be set before Initialize, so that the application starts with the factory that
        // knows the csv pages.
        app.MakeFactory = [] { return TConvertSessionObjectFactory::New<TUrlWizardFactory>(); };
        app.Initialize();
        app.GuiMode = true;
        Calls().clear();
        // Two records below a header line, which is where the count of 2 in the conversion output
        // comes from.
        server.Serve("/exports/orders.csv", HttpTestReply::Text("ID,NAME\r\n1,Ann\r\n2,Bob\r\n"));
    }
    // A csv copy whose source comes from an address.
    static std::unique_ptr<TConvertTypeOptions> UrlType()
    {
        auto options = TConvertTypeOptions::CreateFromConvertType(QStringLiteral("CsvToCsv"));
        // The convert type just says csv to csv; it is this store type that puts the URL page in
        // front.
        options->SourceStoreType = QStringLiteral("Url");
        return options;
    }
    TestDialogs dialogs;
    TFileApp app;
    HttpTestServer server;
    TestDir dir;
};

TEST_F(UrlWizardGuiTest, TheUrlPageComesFirstAndADownloadedFileIsCopiedAsTheSource)
{
    // The wizard takes over ownership of the options.
    auto wizard = TConvertWizard::New<T1To1Wizard>(UrlType());
    QStringList steps;
    for (const TWizardImage::TItem& item : wizard->Pages[0]->wimg1->Items())
        steps << item.Caption + u'/' + item.Comment;
    EXPECT_EQ(steps, (QStringList{"Url/Open Url", "Source/Config Source", "Target/Set Target", "Summary/Summary",
                                  "Convert/Convert Data"}));
    // No window is open yet, so isVisible would be false for both buttons. isHidden tells a button
    // that was hidden explicitly from one that merely has not been shown.
    EXPECT_TRUE(wizard->UrlPage->btnBack->isHidden());
    EXPECT_FALSE(wizard->SourcePage->findChild<QPushButton*>(QStringLiteral("btnBack"))->isHidden());

    const QString url = server.Url(QStringLiteral("/exports/orders.csv"));
    const QString copy = dir.File(QStringLiteral("copy.csv"));
    QStringList pages;
    // The driver is queued here and runs during Execute below. It captures local variables by
    // reference, so they have to outlive that call.
    dialogs.Modals.push_back(Driver([&](TWizardWindow& window) {
        pages << PageName(window);
        // This click and the next Next click are refused. Each leaves a message, checked in the
        // same order after the run, and the page does not change.
        Click(window, "btnNext"); // no address yet
        Control<QLineEdit>(window, "edtUrl")->setText(url);
        Click(window, "btnNext"); // nothing downloaded yet
        // The click returns after the download has ended, so Next can follow at once.
        Click(window, "btnSaveFile");
        Click(window, "btnNext");
        pages << PageName(window);
        Click(window, "btnNext");
        pages << PageName(window);
        // The target is named after the downloaded file until the user names it.
        EXPECT_EQ(Control<TFilenameComboEdit>(window, "edtDataFile")->FileName(),
                  QDir(GetDocumentsDir()).filePath(QStringLiteral("orders.csv")));
        QLineEdit& file = *Control<TFilenameComboEdit>(window, "edtDataFile")->Combo()->lineEdit();
        // Selecting the suggested name first makes the typed path replace it instead of being
        // added to it. Real key events are used because setText does not emit Qt's textEdited
        // signal.
        file.selectAll();
        QTest::keyClicks(&file, copy);
        EXPECT_TRUE(Control<QCheckBox>(window, "chkCsvHeader")->isChecked());
        // Turns the header line off, so the copy begins with the first record.
        Click(window, "chkCsvHeader");
        Click(window, "btnNext");
        pages << PageName(window);
        // The summary names the address as the source, not the local file it was saved to.
        EXPECT_EQ(Control<QPlainTextEdit>(window, "memSummary")->toPlainText(),
                  QStringLiteral("From : ") + url + QStringLiteral("\nTo : File: ") + copy + QStringLiteral(" (csv)"));
        // Runs the conversion; its output is complete when the click returns.
        Click(window, "btnNext");
        pages << PageName(window);
        const QString output = Control<QPlainTextEdit>(window, "memOutput")->toPlainText();
        EXPECT_TRUE(output.contains(QStringLiteral("Total Convert Records: 2"))) << output.toStdString();
        Click(window, "btnClose");
    }));
    wizard->Execute();

    // Next was clicked six times and refused twice, so four moves lead through five pages.
    EXPECT_EQ(pages, (QStringList{"OpenUrlDlg", "CsvSourcePage", "CsvDestPage", "SimpleSummaryDlg", "OutputDlg"}));
    // More than two messages are allowed, since later steps may show their own; the order of the
    // first two is what counts.
    ASSERT_GE(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages.mid(0, 2), (QStringList{QStringLiteral("Please enter URL."),
                                                       QStringLiteral("File ") + wizard->UrlPage->GetSaveToFile() +
                                                           QStringLiteral(" not exists.")}));
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
    // Values are written in quotes, the number included, and lines end in CR LF.
    EXPECT_EQ(ReadFileBytes(copy), QByteArray("\"1\",\"Ann\"\r\n\"2\",\"Bob\"\r\n")) << "no header line";
    EXPECT_EQ(server.Requests().size(), 1) << "the window mode's run reads the file the page fetched";
    const TSourceOptions& source = *wizard->Session->SourceOptions();
    EXPECT_EQ(source.GetParam(QStringLiteral("Url")), url);
    EXPECT_EQ(source.GetParam(QStringLiteral("DataFile")), wizard->UrlPage->GetSaveToFile());
}

TEST_F(UrlWizardGuiTest, ASavedUrlSessionOpensOnItsUrlPageAndClosingDuringADownloadStopsIt)
{
    const QString session = dir.File(QStringLiteral("orders.ulx"));
    const QString saved = dir.File(QStringLiteral("saved.csv"));
    // An earlier download at the save-to path, which the stopped transfer must leave untouched.
    WriteBytes(saved, "kept\r\n");
    // The three values are filled in by a single arg call, which replaces the markers in one pass.
    // A percent sign inside an address or path is therefore not mistaken for another marker, as it
    // could be with chained calls.
    WriteBytes(session, QStringLiteral("[Load]\r\nConvertType=CsvToCsv\r\nSourceType=Csv\r\nDestType=Csv\r\n"
                                       "SourceStoreType=Url\r\nSourceUrl=%1\r\nSourceFile=%2\r\n"
                                       "DestFile=%3\r\nEncoding=UTF-8\r\n")
                            .arg(server.Url(QStringLiteral("/slow.csv")), saved, dir.File(QStringLiteral("c.csv")))
                            .toUtf8());
    server.Serve("/slow.csv", HttpTestReply::Chunked(QByteArray(600, 's'), 4, 10));

    dialogs.Modals.push_back(Driver([&](TWizardWindow& window) {
        EXPECT_EQ(PageName(window), QStringLiteral("OpenUrlDlg"));
        EXPECT_EQ(Control<QLineEdit>(window, "edtUrl")->text(), server.Url(QStringLiteral("/slow.csv")));
        EXPECT_EQ(Control<TFileNameEdit>(window, "edtSaveToFileName")->FileName(), saved);
        // Must be started before the click, because the click does not return until the download
        // is over. The close event then arrives while data is still coming in.
        QTimer::singleShot(150, &window, &QWidget::close);
        Click(window, "btnSaveFile");
        // The closed window still exists here, so its label can be read after the stop.
        EXPECT_EQ(Control<QLabel>(window, "lblMessage")->text(), QStringLiteral("Download Stopped."));
    }));
    // Closing the window counts as a rejected dialog, not as an error, and the report list stays
    // empty.
    EXPECT_EQ(RunSessionWizard(session), int(QDialog::Rejected));
    EXPECT_EQ(ReadFileBytes(saved), QByteArray("kept\r\n"));
    EXPECT_TRUE(dialogs.ExceptionReports.isEmpty()) << dialogs.ExceptionReports.join(u'\n').toStdString();
}

} // namespace
