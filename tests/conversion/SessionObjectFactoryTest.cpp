/*
 * Checks how the session factory turns names into objects: a file extension or ConvertType key
 * into a session, an item type and role into a class, and a convert type into the parts for its
 * source, destination and item map. Expected results are mostly class names, and for bad input the
 * exact error text. The kit supplies the factory with its entries, and each test makes its own
 * kit, so entries one test replaces do not reach another.
 */
#include "conversion/engine/UConvertSessionExecutor.h"
#include "conversion/engine/ULogConvertOutputer.h"
#include "conversion/session/UDestSetOptions.h"
#include "conversion/session/UItemMapOptions.h"
#include "conversion/session/USourceSetOptions.h"
#include "conversion/wizard/maps/UItemMapController.h"
#include "conversion/wizard/pages/UWizardDlg.h"
#include "conversion/wizard/sets/UDestSetController.h"
#include "conversion/wizard/sets/UNItemDestSetUIPackage.h"
#include "conversion/wizard/sets/UNItemSourceSetUIPackage.h"
#include "conversion/wizard/sets/USourceSetController.h"

#include "WizardTestKit.h"

#include <gtest/gtest.h>

using namespace wizard_test;

namespace {

TEST(SessionObjectFactoryTest, ASessionFileIsKnownByItsExactExtensionAndOpensByItWithoutAFamilySection)
{
    TWizardKit kit;
    EXPECT_TRUE(kit.Factory.IsSessionFile(QStringLiteral("/jobs/copy.uld")));
    // Upper case is refused here, and so is a name that has the letters but no dot before them.
    EXPECT_FALSE(kit.Factory.IsSessionFile(QStringLiteral("/jobs/copy.ULD")));
    EXPECT_FALSE(kit.Factory.IsSessionFile(QStringLiteral("/jobs/uld")));
    // The lookup from extension to convert type does ignore case, unlike IsSessionFile above.
    EXPECT_EQ(kit.Factory.GetConvertTypeByExt(QStringLiteral(".ULA")), QStringLiteral("TableSetToTableSet"));

    TestDir dir;
    const QString file = dir.File(QStringLiteral("copy.uld"));
    // The file has only a connection section, so the convert type can come from nowhere but the
    // extension.
    WriteBytes(file, "[SourceDB]\r\nServer=src\r\n");
    auto session = kit.Factory.NewSession(file);
    // The cast pointer only borrows the object; session has to stay alive while convert is used.
    auto* convert = TRttiUtil::CheckedCast<TConvertSession>(session.get());
    EXPECT_EQ(convert->ConvertTypeOptions().ConvertType, QStringLiteral("TableToTable"));
    EXPECT_EQ(convert->SourceSet().ClassName(), QStringLiteral("T1ItemSourceSetOptions"));
    EXPECT_EQ(convert->Section, QStringLiteral("Load")); // the file setting of the type
    EXPECT_EQ(convert->FileName, file);

    // Written by hand without ConvertType: the extension's type, and so its
    // section, reads the keys.
    WriteBytes(file, "[Load]\r\nSourceType=Table\r\nDestType=Table\r\nSkipRows=7\r\n");
    auto handWritten = kit.Factory.NewSession(file);
    // SkipRows would not be 7 if the Load section had not been read, so the value shows that the
    // right section was chosen.
    EXPECT_EQ(TRttiUtil::CheckedCast<TConvertSession>(handWritten.get())->RowsSelect().SkipRows, 7);

    // A family section decides over the extension.
    WriteBytes(file, "[Load]\r\nConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\n");
    auto set = kit.Factory.NewSession(file);
    // The extension stands for TableToTable, but the item map is the N-to-N one, as the
    // ConvertType in the file asks for.
    EXPECT_EQ(TRttiUtil::CheckedCast<TConvertSession>(set.get())->ItemMap().ClassName(),
              QStringLiteral("TNToNItemMapOptions"));

    // The file still holds the table set session written last. Executor and outputer are the
    // general classes for it.
    EXPECT_EQ(kit.Factory.NewSessionExecutor(file)->ClassName(), QStringLiteral("TConvertSessionExecutor"));
    auto outputer = kit.Factory.NewOutputer(file, dir.File(QStringLiteral("run.log")));
    EXPECT_EQ(outputer->ClassName(), QStringLiteral("TLogConvertOutputer"));
    // The log path given to the factory must arrive in the outputer, which does not take it from
    // the session file.
    EXPECT_EQ(outputer->LogFile, dir.File(QStringLiteral("run.log")));
}

TEST(SessionObjectFactoryTest, AnUnknownConvertTypeIsNamedWithTheKnownOnes)
{
    TWizardKit kit;
    TestDir dir;
    const QString file = dir.File(QStringLiteral("copy.uld"));
    // The second name differs from a known one in case alone and is refused as well; the error
    // repeats it just as the file spells it.
    for (const char* type : {"Bogus", "tabletotable"}) {
        WriteBytes(file, QByteArray("[Load]\r\nConvertType=") + type + "\r\nSourceType=Table\r\nDestType=Table\r\n");
        EXPECT_EQ(ErrorOf([&] { kit.Factory.NewSession(file); }),
                  QStringLiteral("session file: ") + file + QStringLiteral(" has the unknown ConvertType \"") +
                      QString::fromLatin1(type) + QStringLiteral("\" (known are TableToTable, TableSetToTableSet)."));
    }
}

TEST(SessionObjectFactoryTest, PartLookupsReadTxtForCsvAndTellAMissingRoleFromAMissingType)
{
    TWizardKit kit;
    // Csv and Tsv are answered with the class entered for text files. The lookup gives the name
    // without its leading T, while ClassName of the object made from it has the T.
    EXPECT_EQ(kit.Factory.GetSourceTypeClass(QStringLiteral("Csv"), QStringLiteral("SourceOptions")),
              QStringLiteral("TestSourceOptions"));
    EXPECT_EQ(kit.Factory.NewSourceOptions(QStringLiteral("Tsv"))->ClassName(), QStringLiteral("TTestSourceOptions"));
    // The two failures read differently. Query and Table_Origin have no class under a role that is
    // asked for, and end in "Result Empty". Table with the role FileExportOptions ends in
    // "TryGetValue False".
    EXPECT_EQ(
        ErrorOf([&] { kit.Factory.GetSourceTypeClass(QStringLiteral("Query"), QStringLiteral("SourceOptions")); }),
        QStringLiteral("TConvertSessionObjectFactory.GetSourceTypeClass Result Empty Error "
                       "SourceType/ClassType: Query/SourceOptions"));
    // The error names GetDestTypeClass, since NewDestUIPackage finds its class through that
    // lookup.
    EXPECT_EQ(ErrorOf([&] { kit.Factory.NewDestUIPackage(QStringLiteral("Table_Origin")); }),
              QStringLiteral("TConvertSessionObjectFactory.GetDestTypeClass Result Empty Error "
                             "DestType/ClassType: Table_Origin/DestUIPackage"));
    EXPECT_EQ(
        ErrorOf([&] { kit.Factory.GetDestTypeClass(QStringLiteral("Table"), QStringLiteral("FileExportOptions")); }),
        QStringLiteral("TConvertSessionObjectFactory.GetDestTypeClass TryGetValue False Error "
                       "DestType/ClassType: Table/FileExportOptions"));

    // Entered again, an item type's class is replaced; a class of the wrong kind fails its check.
    kit.Factory.AddSourceTypeClass(QStringLiteral("table"), QStringLiteral("SourceOptions"),
                                   QStringLiteral("TestDestOptions"));
    // The entry was made as "table" and is found as "Table", so item types ignore case here. The
    // wrong kind of class is noticed when the object is made, not when it is entered.
    EXPECT_EQ(ErrorOf([&] { kit.Factory.NewSourceOptions(QStringLiteral("Table")); }),
              QStringLiteral("Cast Error: TObject to TSourceOptions, Real type: TTestDestOptions"));
    // A name without any class is also accepted at first. On creation it is turned into unit
    // UNowhere and class TNowhere, and that search fails.
    kit.Factory.AddSourceTypeClass(QStringLiteral("Table"), QStringLiteral("SourceOptions"), QStringLiteral("Nowhere"));
    EXPECT_EQ(ErrorOf([&] { kit.Factory.NewSourceOptions(QStringLiteral("Table")); }),
              QStringLiteral("Can not find class type: UNowhere.TNowhere"));
    // The dialog lookup has an error text of its own, with the item type and dialog type it was
    // asked for.
    EXPECT_EQ(ErrorOf([&] { kit.Factory.NewWizardDlg(QStringLiteral("Table"), QStringLiteral("Source")); }),
              QStringLiteral("Error ItemType/DlgType: Table/Source"));
}

// The classes each area builder gives for TableToTable, TableSetToTable and TableSetToTableSet.
TEST(SessionObjectFactoryTest, EachAreaIsBuiltForTheKindOfTheConvertType)
{
    TWizardKit kit;
    TConvertSessionObjectFactory& f = kit.Factory;
    using TBuilder = std::function<QString(const TConvertTypeOptions&)>;
    struct TCase {
        // Serves as the trace label and as the method name in the expected error text, so it must
        // be spelled like the factory method called by Build.
        const char* Name;
        TBuilder Build;
        QStringList Classes; // 1-to-1, N-to-1, N-to-N
    };
    // The destination parts for N-to-1 equal those for 1-to-1, because that kind still writes to a
    // single item. The source parts change as soon as the source is a set. Only the options of the
    // item map differ for all three kinds.
    const TCase cases[] = {
        {"NewSourceAreaUIPackage",
         [&](auto& o) { return f.NewSourceAreaUIPackage(o)->ClassName(); },
         {"TTestSourceUIPackage", "TNItemSourceSetUIPackage", "TNItemSourceSetUIPackage"}},
        {"NewDestAreaUIPackage",
         [&](auto& o) { return f.NewDestAreaUIPackage(o)->ClassName(); },
         {"TTestPartUIPackage", "TTestPartUIPackage", "TNItemDestSetUIPackage"}},
        {"NewSourceSetOptions",
         [&](auto& o) { return f.NewSourceSetOptions(o)->ClassName(); },
         {"T1ItemSourceSetOptions", "TNItemSourceSetOptions", "TNItemSourceSetOptions"}},
        {"NewDestSetOptions",
         [&](auto& o) { return f.NewDestSetOptions(o)->ClassName(); },
         {"T1ItemDestSetOptions", "T1ItemDestSetOptions", "TNItemDestSetOptions"}},
        {"NewSourceSetController",
         [&](auto& o) { return f.NewSourceSetController(o)->ClassName(); },
         {"T1ItemSourceSetController", "TNItemSourceSetController", "TNItemSourceSetController"}},
        {"NewDestSetController",
         [&](auto& o) { return f.NewDestSetController(o)->ClassName(); },
         {"T1ItemDestSetController", "T1ItemDestSetController", "TNItemDestSetController"}},
        {"NewItemMapUIPackage",
         [&](auto& o) { return f.NewItemMapUIPackage(o)->ClassName(); },
         {"TNullItemMapUIPackage", "TNullItemMapUIPackage", "TItemMapUIPackage"}},
        {"NewItemMapOptions",
         [&](auto& o) { return f.NewItemMapOptions(o)->ClassName(); },
         {"T1To1ItemMapOptions", "TNTo1ItemMapOptions", "TNToNItemMapOptions"}},
    };
    // The order has to match the entries of Classes, as the same index k is used for both.
    const char* types[] = {"TableToTable", "TableSetToTable", "TableSetToTableSet"};
    // One table into a table set is a type the kit can describe, but no builder has a class for
    // that kind.
    auto noKind = kit.Type("TableToTableSet");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(c.Build(*kit.Type(types[k])), c.Classes[k]) << types[k];
        // Each builder refuses the kind with its own name and the full options in the text. The
        // store type is empty here, so the message ends after its label.
        EXPECT_EQ(ErrorOf([&] { c.Build(*noKind); }),
                  QStringLiteral("TConvertSessionObjectFactory.") + QString::fromLatin1(c.Name) +
                      QStringLiteral(" Error ConvertTypeOptions: ConvertType: TableToTableSet, SourceType: Table, "
                                     "DestType: TableSet, SourceStoreType: "));
    }
    // The item map controller is tested apart from the table of cases, because for the kind
    // without a class it returns null where the other builders throw. A caller has to check for
    // that.
    EXPECT_EQ(f.NewItemMapController(*kit.Type("TableToTable"))->ClassName(), QStringLiteral("TNullItemMapController"));
    auto setType = kit.Type("TableSetToTableSet");
    EXPECT_EQ(f.NewItemMapController(*setType)->ClassName(), QStringLiteral("TNToNItemMapController"));
    EXPECT_EQ(f.NewItemMapController(*noKind), nullptr);

    // The set parts carry the item type of the set type and the set type.
    auto source = f.NewSourceSetOptions(*kit.Type("TableSetToTable"));
    EXPECT_EQ(source->ItemType, QStringLiteral("Table"));
    // The set type is handed on to the options of the single item inside the set, so those know
    // they are part of an N-to-1 session.
    EXPECT_EQ(source->SourceOptions->SetType, QStringLiteral("SetTypeNTo1"));
}

} // namespace
