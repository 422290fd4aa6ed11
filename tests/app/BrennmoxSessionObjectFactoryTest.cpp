/*
 * Checks the product's session object factory, which turns the short type names of a conversion
 * (session type, item type, convert type) into file settings and into the options, controllers and
 * UI packages that serve them. The tests go from lookup to creation: first the class name entered
 * for a type and role, then the object made for it, told by its ClassName. Wrapping parts are
 * opened to see which origin part they hold, and types the product does not serve must raise an
 * error that names the method and the type.
 */
#include "app/product/UBrennmoxSessionObjectFactory.h"
#include "conversion/session/UDestOptions.h"
#include "conversion/session/UItemMapColumnOptions.h"
#include "conversion/wizard/maps/UFieldMapController.h"
#include "conversion/wizard/maps/UItemMapColumnController.h"
#include "conversion/wizard/maps/UPreviewController.h"
#include "conversion/wizard/mvc/UDataConvertController.h"
#include "conversion/wizard/sets/UDestController.h"
#include "conversion/wizard/sets/UDestSetContainController.h"
#include "conversion/wizard/sets/UShowDataSourceController.h"
#include "conversion/wizard/sets/UShowDataSourceUIPackage.h"
#include "conversion/wizard/sets/USourceController.h"
#include "conversion/wizard/wizards/UConvertSessionObjectFactory.h"
#include "core/protocols/UConvertTypeOptions.h"
#include "core/ui/UFileNameEdit.h"
#include "database/db2/UDB2Classes.h"
#include "database/logon/UDBObjectFactory.h"
#include "database/readwrite/UDBReader.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

class BrennmoxFactoryTest : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so a change one test makes to its
    // factory cannot reach the next.
    std::unique_ptr<TBrennmoxSessionObjectFactory> factory =
        TConvertSessionObjectFactory::New<TBrennmoxSessionObjectFactory>();
};

TEST_F(BrennmoxFactoryTest, FourSessionTypesByExactExtensionWithTheirFileSettings)
{
    // Items holds extension=type pairs and is compared as a whole, so the order counts and an
    // added session type fails here. The outer parentheses keep the commas of the braced list from
    // splitting the macro's arguments.
    EXPECT_EQ(factory->SessionTypes.Items(), (QStringList{".uld=TableToTable", ".ulq=QueryToTable",
                                                          ".uls=TableSetToTable", ".ula=TableSetToTableSet"}));
    EXPECT_TRUE(factory->IsSessionFile(QStringLiteral("/jobs/a.ulq")));
    // The case of the extension counts: a.ULQ is refused although .ulq is entered.
    EXPECT_FALSE(factory->IsSessionFile(QStringLiteral("/jobs/a.ULQ")));
    EXPECT_FALSE(factory->IsSessionFile(QStringLiteral("/jobs/a.ulx")));

    const TSessionFileSetting query = factory->GetSessionFileSetting(QStringLiteral("QueryToTable"));
    EXPECT_EQ(query.RecentSubKey, QStringLiteral("QuerySessions"));
    // The stored filter has the form title|pattern, as the raw text of the TableSetToTable setting
    // below shows; QtFileFilter turns it into the form Qt's file dialogs take, here the title with
    // its pattern in brackets.
    EXPECT_EQ(QtFileFilter(query.Filter), QStringLiteral("Import From Query Session(*.ulq)"));
    EXPECT_EQ(query.DefaultExt, QStringLiteral("ulq"));
    EXPECT_EQ(query.Section, QStringLiteral("Load"));
    const TSessionFileSetting similar = factory->GetSessionFileSetting(QStringLiteral("TableSetToTable"));
    EXPECT_EQ(similar.RecentSubKey, QStringLiteral("SimilarTablesSessions"));
    EXPECT_EQ(similar.Filter, QStringLiteral("Similar Tables To 1 Table Import Session(*.uls)|*.uls"));
    EXPECT_EQ(factory->GetSessionFileSetting(QStringLiteral("TableSetToTableSet")).RecentSubKey,
              QStringLiteral("AllSessions"));
    EXPECT_EQ(factory->GetSessionFileSetting(QStringLiteral("TableToTable")).DefaultExt, QStringLiteral("uld"));
}

TEST_F(BrennmoxFactoryTest, OneToOneSourcesWrapTheirOriginPartsAndTablesServeBothSetKinds)
{
    // The _Origin item types give the table or query parts themselves, the plain ones the
    // show-data wrappers. Options are not wrapped: Query gives QuerySourceOptions although its
    // controller is ShowDataSourceController.
    const struct {
        bool source;
        const char* itemType;
        const char* role;
        const char* className;
    } cases[] = {
        {true, "Table_Origin", "SourceOptions", "TableSourceOptions"},
        {true, "Query_Origin", "SourceController", "QuerySourceController"},
        {true, "Table", "SourceUIPackage", "ShowDataSourceUIPackage"},
        {true, "Query", "SourceOptions", "QuerySourceOptions"},
        {true, "Query", "SourceController", "ShowDataSourceController"},
        {true, "Table", "SourceSetChoiceOptions", "SchemaChoiceOptions"},
        {false, "Table", "DestController", "TableDestController"},
        {false, "Table", "DestSetContainUIPackage", "SchemaContainUIPackage"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message; without it the one EXPECT line would not tell
        // directly which of the eight cases broke.
        SCOPED_TRACE(c.className);
        const QString itemType = QString::fromLatin1(c.itemType);
        const QString role = QString::fromLatin1(c.role);
        // The lookup gives names without the leading T, as in TableSourceOptions, whereas
        // ClassName on a made object has it, as in TTableSourceController.
        EXPECT_EQ(c.source ? factory->GetSourceTypeClass(itemType, role) : factory->GetDestTypeClass(itemType, role),
                  QLatin1String(c.className));
    }
    // A part added to or taken from the product's list changes this count, which must then be
    // changed with it.
    EXPECT_EQ(TBrennmoxSessionObjectFactory::PartClasses().size(), 21u);

    // Entered and registered: made by name.
    EXPECT_EQ(factory->NewSourceController(QStringLiteral("Table_Origin"))->ClassName(),
              QStringLiteral("TTableSourceController"));
    EXPECT_EQ(factory->NewSourceController(QStringLiteral("Query_Origin"))->ClassName(),
              QStringLiteral("TQuerySourceController"));
    EXPECT_EQ(factory->NewDestController(QStringLiteral("Table"))->ClassName(), QStringLiteral("TTableDestController"));
    EXPECT_EQ(factory->NewDestSetContainController(QStringLiteral("Table"))->ClassName(),
              QStringLiteral("TSchemaContainController"));
    EXPECT_EQ(factory->NewSourceSetChoiceController(QStringLiteral("Table"))->ClassName(),
              QStringLiteral("TSchemaChoiceController"));
    // The show-data parts wrap the origin parts of their item type.
    for (const char* type : {"Table", "Query"}) {
        const auto controller = factory->NewSourceController(QString::fromLatin1(type));
        ASSERT_EQ(controller->ClassName(), QStringLiteral("TShowDataSourceController"));
        // The downcast is not checked at run time; it holds only because the ASSERT above has
        // ended the test for any other class. For Table the expected origin name is put together
        // as T + Table + SourceController.
        EXPECT_EQ(static_cast<TShowDataSourceController&>(*controller).OriginController->ClassName(),
                  u'T' + QString::fromLatin1(type) + QStringLiteral("SourceController"));
        const auto package = factory->NewSourceUIPackage(QString::fromLatin1(type));
        ASSERT_EQ(package->ClassName(), QStringLiteral("TShowDataSourceUIPackage"));
        EXPECT_EQ(static_cast<TShowDataSourceUIPackage&>(*package).OriginPackage->ClassName(),
                  u'T' + QString::fromLatin1(type) + QStringLiteral("SourceUIPackage"));
    }
}

TEST_F(BrennmoxFactoryTest, TableCopiesGetTheTableFieldMapAndAGridPreviewTheManyTablesCopyNeither)
{
    struct Case {
        const char* convertType;
        const char* fieldMap;
        const char* preview;
        const char* previewPackage;
    };
    // TableSetToTableSet gets null-object controllers for field map and preview, not null
    // pointers, and the plain TPartUIPackage for the preview, so ClassName can be called on every
    // result below.
    const Case cases[] = {
        {"TableToTable", "TTableFieldMapController", "TGridPreviewController", "TGridPreviewUIPackage"},
        {"QueryToTable", "TTableFieldMapController", "TGridPreviewController", "TGridPreviewUIPackage"},
        {"TableSetToTable", "TTableFieldMapController", "TGridPreviewController", "TGridPreviewUIPackage"},
        {"TableSetToTableSet", "TNullFieldMapController", "TNullPreviewController", "TPartUIPackage"},
    };
    for (const Case& c : cases) {
        const auto options = TConvertTypeOptions::CreateFromConvertType(QString::fromLatin1(c.convertType));
        EXPECT_EQ(factory->NewFieldMapController(*options)->ClassName(), QString::fromLatin1(c.fieldMap));
        EXPECT_EQ(factory->NewPreviewController(*options)->ClassName(), QString::fromLatin1(c.preview));
        EXPECT_EQ(factory->NewPreviewUIPackage(*options)->ClassName(), QString::fromLatin1(c.previewPackage));
        // The field map's UI package is one class for all four convert types, even where the
        // controller is the null one.
        EXPECT_EQ(factory->NewFieldMapUIPackage(*options)->ClassName(), QStringLiteral("TFieldMapUIPackage"));
    }
    EXPECT_EQ(factory->NewItemMapSourceColumnOptions(QStringLiteral("TableSet"))->ClassName(),
              QStringLiteral("TTableItemMapSourceColumnOptions"));
    EXPECT_EQ(factory->NewItemMapSourceColumnController(QStringLiteral("TableSet"))->ClassName(),
              QStringLiteral("TTableItemMapSourceColumnController"));
    EXPECT_EQ(factory->NewItemMapDestColumnController(QStringLiteral("TableSet"))->ClassName(),
              QStringLiteral("TTableItemMapDestColumnController"));
}

TEST_F(BrennmoxFactoryTest, ItemMapColumnsServeTableSetsOnlyAndPagesNotOfTheProductAreTheFrameworks)
{
    // Table is a good destination type for the other parts but is refused here, where only
    // TableSet is served. The source methods name SourceType in their message, the destination
    // ones DestType.
    EXPECT_EQ(ErrorOf([&] { factory->NewItemMapSourceColumnOptions(QStringLiteral("Txt")); }),
              QStringLiteral("TBrennmoxSessionObjectFactory.NewItemMapSourceColumnOptions Error SourceType: Txt"));
    EXPECT_EQ(ErrorOf([&] { factory->NewItemMapDestColumnOptions(QStringLiteral("Table")); }),
              QStringLiteral("TBrennmoxSessionObjectFactory.NewItemMapDestColumnOptions Error DestType: Table"));
    EXPECT_EQ(ErrorOf([&] { factory->NewItemMapSourceColumnController(QStringLiteral("Query")); }),
              QStringLiteral("TBrennmoxSessionObjectFactory.NewItemMapSourceColumnController Error SourceType: Query"));
    // An empty type is refused as well; the message then ends in the blank after the colon.
    EXPECT_EQ(ErrorOf([&] { factory->NewItemMapDestColumnController(QString()); }),
              QStringLiteral("TBrennmoxSessionObjectFactory.NewItemMapDestColumnController Error DestType: "));
    EXPECT_EQ(
        ErrorOf([&] { factory->NewItemMapFiledsConfigColumnController(QStringLiteral("Txt")); }),
        QStringLiteral("TBrennmoxSessionObjectFactory.NewItemMapFiledsConfigColumnController Error DestType: Txt"));
    EXPECT_FALSE(factory->ShowNullIfColumn());
}

} // namespace
