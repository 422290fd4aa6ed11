/*
 * Checks how a convert type name such as "TableSetToTable" is split into source and destination
 * types, and how the options holding them are classified, cloned, saved, loaded and compared.
 * Further tests read session files, where the options or an unload destination come from the
 * sections and keys present. File tests write exact bytes into a temporary directory, so section
 * names, key order and line ends are part of what is checked.
 */
#include "core/protocols/UConvertTypeOptions.h"
#include "core/protocols/UConvertTypes.h"
#include "platform/Exception.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

// A sibling model for the failing cast in IsSame. Its own IsSame returns true, so the expected
// error can only come from the options' side of the comparison.
class TOtherModel : public TDataConvertModel {
    LVX_CLASS(TOtherModel)
public:
    void SaveToFile(const QString&, const QString&) override {}
    void LoadFromFile(const QString&, const QString&) override {}
    bool IsSame(const TDataConvertModel&) const override { return true; }
};

TEST(ConvertTypesTest, SetTypeRules)
{
    struct Case {
        QString type;
        bool isSet;
        QString itemType;
        QString itemsWord;
    };
    // A set type gives its name without "Set" as item type, and a type that is no set gives an
    // empty one. The items word follows the set type too: "TableSet" gives "tables", but plain
    // "Table" falls back to "files".
    const Case cases[] = {
        {"TableSet", true, "Table", "tables"},
        {"Table", false, "", "files"},
        {"tableset", false, "", "files"}, // the search is case-sensitive
        {"MongoCollectionSet", true, "MongoCollection", "collections"},
        {"FileSet", true, "File", "files"},
        {"Query", false, "", "files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        EXPECT_EQ(IsSetType(c.type), c.isSet);
        EXPECT_EQ(GetItemType(c.type), c.itemType);
        EXPECT_EQ(GetItemsWord(c.type), c.itemsWord);
    }
}

TEST(ConvertTypeOptionsTest, SplitsTheConvertTypeAtTheFirstTo)
{
    struct Case {
        QString name, source, dest;
        bool oneToOne, manyToOne, manyToMany;
    };
    // Whether each side is a set decides the class. "TableToTableSet" goes from one to many and
    // satisfies none of the three tests. "Nothing" contains no "To", so both types stay empty, and
    // two sides that are no sets count as one to one.
    const Case cases[] = {
        {"TableToTable", "Table", "Table", true, false, false},
        {"QueryToTable", "Query", "Table", true, false, false},
        {"TableSetToTable", "TableSet", "Table", false, true, false},
        {"TableSetToTableSet", "TableSet", "TableSet", false, false, true},
        {"TableToTableSet", "Table", "TableSet", false, false, false},
        {"Nothing", "", "", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto options = TConvertTypeOptions::CreateFromConvertType(c.name);
        EXPECT_EQ(options->ConvertType, c.name);
        EXPECT_EQ(options->SourceType, c.source);
        EXPECT_EQ(options->DestType, c.dest);
        EXPECT_TRUE(options->SourceStoreType.isEmpty());
        EXPECT_EQ(options->IsOneToOne(), c.oneToOne);
        EXPECT_EQ(options->IsManyToOne(), c.manyToOne);
        EXPECT_EQ(options->IsManyToMany(), c.manyToMany);
    }
}

TEST(ConvertTypeOptionsTest, CloneFillsOnlyEmptyTypes)
{
    TConvertTypeOptions options;
    options.ConvertType = QStringLiteral("TableSetToTable");
    options.DestType = QStringLiteral("Other");
    options.SourceStoreType = QStringLiteral("Store");
    // The empty SourceType is filled from the name as "TableSet", while DestType keeps "Other"
    // although the name says "Table".
    auto clone = options.CloneWithDefaults();
    EXPECT_EQ(clone->SourceType, QStringLiteral("TableSet"));
    EXPECT_EQ(clone->DestType, QStringLiteral("Other"));
    EXPECT_EQ(clone->SourceStoreType, QStringLiteral("Store"));
    EXPECT_EQ(
        clone->AsText(),
        QStringLiteral("ConvertType: TableSetToTable, SourceType: TableSet, DestType: Other, SourceStoreType: Store"));
}

TEST(ConvertTypeOptionsTest, SavesLoadsAndCompares)
{
    TestDir dir;
    const QString file = dir.File(QStringLiteral("job.uld"));
    auto saved = TConvertTypeOptions::CreateFromConvertType(QStringLiteral("QueryToTable"));
    saved->SaveToFile(file, QStringLiteral("Load"));
    // The empty SourceStoreType is still written as a key with nothing after the equals sign.
    EXPECT_EQ(
        ReadFileBytes(file),
        QByteArray("[Load]\r\nConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\nSourceStoreType=\r\n"));

    TConvertTypeOptions loaded;
    loaded.LoadFromFile(file, QStringLiteral("Load"));
    EXPECT_TRUE(loaded.IsSame(*saved));
    // A difference in letter case alone, "table" against "Table", makes two options unequal.
    loaded.DestType = QStringLiteral("table");
    EXPECT_FALSE(loaded.IsSame(*saved));

    // Loading from a file that does not exist raises nothing but still overwrites: the preset "x"
    // becomes empty. CreateFromSessionFile differs and throws for a missing file.
    TConvertTypeOptions missing;
    missing.ConvertType = QStringLiteral("x");
    missing.LoadFromFile(dir.File(QStringLiteral("none.uld")), QStringLiteral("Load"));
    EXPECT_TRUE(missing.ConvertType.isEmpty());

    TOtherModel other;
    try {
        loaded.IsSame(other);
        FAIL() << "no cast error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Cast Error: TDataConvertModel to TConvertTypeOptions, Real type: TOtherModel"));
    }
    EXPECT_EQ(loaded.GetDescription(), QStringLiteral("DataConvertModel class TConvertTypeOptions"));
}

TEST(ConvertTypeOptionsTest, FindsTheConvertTypeOfASessionFile)
{
    struct Case {
        const char* name;
        QByteArray content;
        QString expected; // empty: no convert type
    };
    // Sections are chosen by rank, not by place in the file: [Load] wins although [Convert] stands
    // above it, and [Unload] wins over an earlier [Export]. The types come from the SourceType and
    // DestType keys. With SourceType absent the result is null, even if ConvertType holds a name
    // that could be split.
    const Case cases[] = {
        {"load below convert",
         "[Convert]\r\nSourceType=Query\r\nDestType=Query\r\n[Load]\r\nConvertType=TableToTable\r\n"
         "SourceType=Table\r\nDestType=Table\r\n",
         "Table>Table"},
        {"upper-case header", "[LOAD]\r\nSourceType=TableSet\r\nDestType=Table\r\n", "TableSet>Table"},
        {"unload before export", "[Export]\r\nSourceType=A\r\nDestType=B\r\n[Unload]\r\nSourceType=C\r\nDestType=D\r\n",
         "C>D"},
        {"import", "[Import]\r\nSourceType=A\r\nDestType=B\r\n", "A>B"},
        {"convert", "[Convert]\r\nSourceType=A\r\nDestType=B\r\n", "A>B"},
        {"no source type", "[Load]\r\nConvertType=TableToTable\r\nDestType=Table\r\n", ""},
        {"no known section", "[SourceDB]\r\nSourceType=A\r\nDestType=B\r\n", ""},
        {"empty file", "", ""},
    };
    TestDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same path, so a result remembered from the previous content
        // would fail the next case.
        const QString file = dir.File(QStringLiteral("s.uld"));
        WriteBytes(file, c.content);
        auto options = TConvertTypeOptions::CreateFromSessionFile(file);
        if (c.expected.isEmpty()) {
            EXPECT_EQ(options, nullptr);
        } else {
            ASSERT_NE(options, nullptr);
            EXPECT_EQ(options->SourceType + u'>' + options->DestType, c.expected);
        }
    }
    // An empty ConvertType alone is accepted.
    WriteBytes(dir.File(QStringLiteral("t.uld")), "[Load]\r\nSourceType=Table\r\nDestType=Table\r\n");
    auto options = TConvertTypeOptions::CreateFromSessionFile(dir.File(QStringLiteral("t.uld")));
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->ConvertType.isEmpty());

    EXPECT_THROW(TConvertTypeOptions::CreateFromSessionFile(dir.File(QStringLiteral("missing.uld"))), Exception);
}

TEST(ConvertTypeOptionsTest, UnloadDestType)
{
    // The three spellings of csv all become "Txt". "SelectFile" is no type itself but defers to
    // FileType, as does an absent DestType: SelectFile with FileType=Csv gives "Txt", and
    // SelectFile alone gives an empty text.
    const std::pair<QByteArray, QString> cases[] = {
        {"DestType=csv", "Txt"},
        {"DestType=Csv", "Txt"},
        {"DestType=CSV", "Txt"},
        {"DestType=Excel", "Excel"},
        {"DestType=SelectFile\r\nFileType=Csv", "Txt"},
        {"FileType=Xml", "Xml"},
        {"DestType=SelectFile", ""},
    };
    TestDir dir;
    const QString file = dir.File(QStringLiteral("u.ulx"));
    for (const auto& [body, expected] : cases) {
        SCOPED_TRACE(body.toStdString());
        WriteBytes(file, "[Unload]\r\n" + body + "\r\n");
        EXPECT_EQ(TConvertTypeOptions::GetUnloadDestType(file), expected);
    }
}

} // namespace
