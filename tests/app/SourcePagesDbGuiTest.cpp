/*
 * Drives the table and query source pages with real widgets on the test database. A page is built
 * with the object names its controls go by, bound to options, a UI package and a controller, then
 * worked by setters, keys and clicks. The tests compare widgets, options, dialog messages and the
 * count of change notifications. SQL windows are not opened: a replaced opener records the
 * statement it is handed.
 */
#include "app/sides/USourceSqlWindow.h"

#include "AppTestKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace app_test;

namespace {

// A source page: the table controls, the query editor and, on request, the
// optional buttons.
class TSourcePage : public QWidget {
public:
    // Without the buttons the page holds just the six controls made by the member initialisers,
    // which lets a test show that binding and validation manage without the optional ones.
    explicit TSourcePage(bool withButtons)
    {
        setObjectName(QStringLiteral("SourceDlg"));
        // The controls are created without a parent. Giving them the page as parent makes it their
        // owner, and it has to happen before show(), because a child added to a visible widget
        // stays hidden until it is shown itself.
        for (QWidget* w : std::initializer_list<QWidget*>{SchemaLabel, Schemas, ShowViews, TableLabel, Tables, Sql})
            w->setParent(this);
        SchemaLabel->setObjectName(QStringLiteral("lblSourceSchema"));
        Schemas->setObjectName(QStringLiteral("cbbSourceSchema"));
        ShowViews->setObjectName(QStringLiteral("chkShowViews"));
        TableLabel->setObjectName(QStringLiteral("lblSourceTable"));
        Tables->setObjectName(QStringLiteral("cbbSourceTable"));
        Sql->setObjectName(QStringLiteral("edtSql"));
        // The page has no layout, so the check box gets a fixed place and size for the click that
        // a test sends into it.
        ShowViews->setGeometry(0, 0, 120, 25);
        if (withButtons) {
            for (auto [button, name] :
                 {std::pair<QAbstractButton*, const char*>{new QPushButton(this), "btnShowSourceTableData"},
                  {new QPushButton(this), "btnGetFields"},
                  {new QToolButton(this), "btnRun"}})
                button->setObjectName(QString::fromLatin1(name));
        }
        show();
    }
    // Looks among the page's children by object name and gives null when there is none, as for the
    // buttons of a page built without them.
    template <class T>
    T* Control(const char* name)
    {
        return findChild<T*>(QString::fromLatin1(name));
    }

    QLabel* SchemaLabel = new QLabel;
    QComboBox* Schemas = new QComboBox;
    QCheckBox* ShowViews = new QCheckBox;
    QLabel* TableLabel = new QLabel;
    QComboBox* Tables = new QComboBox;
    QsciScintilla* Sql = new QsciScintilla;
};

class SourcePagesDbGuiTest : public SourcePartDbTest {
protected:
    void SetUp() override
    {
        SourcePartDbTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so the failure has
        // to be asked for here before anything is built on it.
        if (HasFatalFailure())
            return;
        dialogs = std::make_unique<TestDialogs>();
        // The setter hands back the opener that was installed, which TearDown needs to put it
        // back.
        previousOpener = SetSourceSqlWindowOpener([this](const QString& sql) { opened << sql; });
    }
    void TearDown() override
    {
        // The installed lambda captures this fixture, so it has to be replaced before the fixture
        // goes.
        SetSourceSqlWindowOpener(previousOpener);
        dialogs.reset();
        SourcePartDbTest::TearDown();
    }
    // A table source bound to a page; loads nothing.
    void BindTableSource(TSourcePage& page, const QString& setType = QStringLiteral("SetType1To1"))
    {
        tableSource = NewByName<TTableSourceOptions>(QStringLiteral("TTableSourceOptions"));
        tablePackage = NewByName<TTableSourceUIPackage>(QStringLiteral("TTableSourceUIPackage"));
        tablePackage->SetType = setType;
        // The set type is given first, so it is already known when the package takes over the
        // page's controls.
        tablePackage->InitByForm(&page);
        tableController = NewByName<TTableSourceController>(QStringLiteral("TTableSourceController"));
        tableController->SetModel(tableSource.get());
        tableController->SetUIPackage(tablePackage.get());
        // Connected last, so the count holds what happens after the binding and not what the
        // binding itself may raise.
        tableController->OnChange = [this](QObject*) { ++changes; };
    }

    std::unique_ptr<TestDialogs> dialogs;
    QStringList opened;
    int changes = 0;
    TSourceSqlWindowOpener previousOpener;
    // Members are destroyed in reverse order, so the controller goes before the package and the
    // options whose plain pointers it was given.
    std::unique_ptr<TTableSourceOptions> tableSource;
    std::unique_ptr<TTableSourceUIPackage> tablePackage;
    std::unique_ptr<TTableSourceController> tableController;
};

TEST_F(SourcePagesDbGuiTest, AStoredSchemaOrTableThatIsGoneIsReportedAndLeavesNoChoice)
{
    const QString table = CreateTable(QStringLiteral("page"), QStringLiteral("\"ID\" integer"));
    TSourcePage page(true);
    BindTableSource(page);
    EXPECT_EQ(page.Schemas->currentText(), QStringLiteral("LVX"));
    EXPECT_GE(page.Tables->findText(table), 0);

    tableSource->SetSchemaName(QStringLiteral("GONE"));
    tableSource->SetTableName(QStringLiteral("GONE_TOO"));
    tableController->LoadSessionOptions();
    // Both missing names are reported in one load, the schema first, and neither combo box falls
    // back to another entry: index -1 leaves them without a choice.
    EXPECT_EQ(dialogs->Messages,
              (QStringList{"Source DB Schema: \"GONE\" not exists.", "Source DB Table: \"GONE_TOO\" not exists."}));
    EXPECT_EQ(page.Schemas->currentIndex(), -1);
    EXPECT_EQ(page.Tables->currentIndex(), -1);
    EXPECT_EQ(changes, 0);

    dialogs->Messages.clear();
    // Validation stops at the first thing missing. With neither chosen only the schema is named;
    // once LVX is set the table is next.
    EXPECT_FALSE(tableController->Validate());
    EXPECT_EQ(dialogs->Messages, QStringList{"choice or input schema name"});
    page.Schemas->setCurrentText(QStringLiteral("LVX"));
    EXPECT_FALSE(tableController->Validate());
    EXPECT_EQ(dialogs->Messages.last(), QStringLiteral("choice or input table name"));
}

TEST_F(SourcePagesDbGuiTest, LoadingASessionRaisesNoChangeAndPickingATableReadsItsSample)
{
    const QString table = CreateTable(QStringLiteral("pick"), QStringLiteral("\"ID\" integer, \"NAME\" varchar(9)"));
    // Two rows and two columns, which are the sample size and the column names expected once the
    // table has been picked.
    ExecSql(QStringLiteral("insert into ") + Quoted(table) + QStringLiteral(" values (1, 'a'), (2, 'b')"));
    // A neighbour in the list, whatever other tests have made or dropped.
    CreateTable(QStringLiteral("pick_next"), QStringLiteral("\"ID\" integer"));
    TSourcePage page(true);
    BindTableSource(page);
    tableSource->SetTableName(table);
    tableController->LoadSessionOptions();
    EXPECT_EQ(page.Tables->currentText(), table);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(tableSource->ColumnNames.IsEmpty()); // no sample read

    // The user moves to the table from its neighbour in the list: source name, sample, change.
    const int index = page.Tables->findText(table);
    ASSERT_GT(page.Tables->count(), 1);
    // The neighbour above is used where there is one, else the one below, and the key then moves
    // back. QComboBox emits activated for the key and not for setCurrentIndex, and a single change
    // is expected from the two moves together.
    page.Tables->setCurrentIndex(index > 0 ? index - 1 : index + 1);
    QTest::keyClick(page.Tables, index > 0 ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(page.Tables->currentText(), table);
    EXPECT_EQ(tableSource->GetTableName(), table);
    EXPECT_EQ(tableSource->BaseName, table);
    EXPECT_EQ(tableSource->ColumnNames.Items(), (QStringList{"ID", "NAME"}));
    EXPECT_EQ(tableSource->SampleRows.size(), 2);
    EXPECT_EQ(changes, 1);

    QTest::mouseClick(page.Control<QPushButton>("btnShowSourceTableData"), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{QStringLiteral("select * from \"LVX\".") + Quoted(table)});
}

TEST_F(SourcePagesDbGuiTest, ShowViewsListsTheViewsAndKeepsTheChosenTable)
{
    const QString table = CreateTable(QStringLiteral("kept"), QStringLiteral("\"ID\" integer"));
    const QString view = UniqueName(QStringLiteral("kept_view"));
    ExecSql(QStringLiteral("create view ") + Quoted(view) + QStringLiteral(" as select * from ") + Quoted(table));
    TSourcePage page(false);
    BindTableSource(page);
    tableController->SetSourceName(table);
    EXPECT_EQ(tableSource->BaseName, table);
    EXPECT_LT(page.Tables->findText(view), 0);

    // A check box reacts to clicks on its indicator and label, not on its whole width. This one
    // has no text and is 120 wide, so a click in its middle would miss; x = 6 hits the box.
    QTest::mouseClick(page.ShowViews, Qt::LeftButton, {}, QPoint(6, page.ShowViews->height() / 2));
    EXPECT_TRUE(tableSource->SchemaOptions->ShowViews);
    EXPECT_GE(page.Tables->findText(view), 0);
    EXPECT_EQ(page.Tables->currentText(), table);
    // Listing the tables again must not report the chosen one as gone.
    EXPECT_TRUE(dialogs->Messages.isEmpty());
}

TEST_F(SourcePagesDbGuiTest, ATableOfASetCannotBeChosenOnItsPage)
{
    TSourcePage page(false);
    // In a set the tables are chosen elsewhere, so the page shows its combo boxes disabled and
    // takes the view switch away.
    BindTableSource(page, QStringLiteral("SetTypeNTo1"));
    EXPECT_FALSE(page.Schemas->isEnabled());
    EXPECT_FALSE(page.Tables->isEnabled());
    EXPECT_TRUE(page.ShowViews->isHidden());
}

TEST_F(SourcePagesDbGuiTest, TheQueryPageKeepsTheQueryAsTypedAndRefusesAnEmptyOne)
{
    for (bool withButtons : {false, true}) {
        SCOPED_TRACE(withButtons);
        TSourcePage page(withButtons);
        auto source = NewByName<TQuerySourceOptions>(QStringLiteral("TQuerySourceOptions"));
        auto package = NewByName<TQuerySourceUIPackage>(QStringLiteral("TQuerySourceUIPackage"));
        package->InitByForm(&page);
        auto controller = NewByName<TQuerySourceController>(QStringLiteral("TQuerySourceController"));
        controller->SetModel(source.get());
        controller->SetUIPackage(package.get());
        // The query controller is local to each round, so it counts into its own variable and not
        // into the fixture's.
        int notified = 0;
        controller->OnChange = [&](QObject*) { ++notified; };

        dialogs->Messages.clear();
        EXPECT_FALSE(controller->Validate());
        EXPECT_EQ(dialogs->Messages, QStringList{"Please input query."});

        source->QueryOptions->Sql = QStringLiteral("select \"X\"\r\nfrom sysibm.sysdummy1");
        controller->LoadSessionOptions();
        EXPECT_EQ(page.Sql->text(), source->QueryOptions->Sql);
        EXPECT_EQ(notified, 0);
        // Line and column count from zero: "from sysibm.sysdummy1" has 21 characters, so this is
        // the end of the second line, and Return adds a line break after the whole query.
        page.Sql->setCursorPosition(1, 21);
        QTest::keyClick(page.Sql->viewport(), Qt::Key_Return);
        controller->SaveSessionOptions();
        // The added break is kept, neither trimmed nor turned into a bare line feed, so the saved
        // query is the typed one to the last character.
        EXPECT_EQ(source->QueryOptions->Sql, QStringLiteral("select \"X\"\r\nfrom sysibm.sysdummy1\r\n"));
        EXPECT_TRUE(controller->Validate());
        if (withButtons) {
            QTest::mouseClick(page.Control<QToolButton>("btnRun"), Qt::LeftButton);
            // The list is not cleared between rounds; it holds one entry because the first round
            // has no Run button to click.
            EXPECT_EQ(opened.size(), 1);
        }
    }
}

} // namespace
