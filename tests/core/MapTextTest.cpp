/*
 * Checks the text form of mapping entries in both directions: entries are joined to text and split
 * back, while texts of older forms are only split. Each test walks a table of cases and shares
 * nothing with the others, so a new rule can be pinned by adding a row. The later tests cover the
 * outer list that carries such texts as items, and the reading of an entry's flag with the errors
 * for malformed entries.
 */
#include "core/text/UMapText.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace {

using Entries = QList<QStringList>;

TEST(MapTextTest, EveryNameSurvivesAndPlainNamesAreWrittenAsTheyStand)
{
    struct Case {
        Entries entries;
        const char* written; // nullptr: only the round trip is checked
    };
    // Quotes appear around a part only where it holds a delimiter or a quote, or begins or ends
    // with a blank; quotes inside are doubled. ORDER# and the inner blanks of "mon dd, yyyy"
    // therefore stay bare.
    const Case cases[] = {
        {{{"-1", "ID", "ID", "", "0"}, {"0", "NAME", "", "", "0"}}, "-1;ID;ID;;0|0;NAME;;;0"},
        {{{"-1", "A;B", "A|B", "", "0"}}, "-1;\"A;B\";\"A|B\";;0"},
        {{{"-1", "SAY \"HI\"", "\"Q\"", "", "0"}}, "-1;\"SAY \"\"HI\"\"\";\"\"\"Q\"\"\";;0"},
        {{{"-1", " LEAD", "TRAIL ", "", "0"}}, "-1;\" LEAD\";\"TRAIL \";;0"},
        {{{"-1", "D", "D", "mon dd, yyyy", "0"}}, "-1;D;D;mon dd, yyyy;0"},
        {{{"-1", "ORDER#", "A*B", "", "0"}}, "-1;ORDER#;A*B;;0"},
        {{{"-1", "\"", "\"\"", "|", "0"}, {"0", ";", "", "", "0"}}, nullptr},
        {{{"-1", "ONLY", "\"END\""}}, nullptr},
    };
    for (const Case& c : cases) {
        const QString text = MapText::Join(c.entries);
        if (c.written) {
            EXPECT_EQ(text, QString::fromUtf8(c.written));
        }
        EXPECT_EQ(MapText::Split(text), c.entries) << text.toStdString();
    }
    EXPECT_TRUE(MapText::Split(QString()).isEmpty());
}

TEST(MapTextTest, TextsOfTheOlderFormsReadAsBefore)
{
    // Without a ";" the text is cut at "#". Blanks around the whole text are dropped, so "
    // -1;A;B;;0 " starts with the part "-1".
    const std::pair<const char*, Entries> cases[] = {
        {"True#ORDERS#ORDERS_COPY|False#LINES#LINES", {{"True", "ORDERS", "ORDERS_COPY"}, {"False", "LINES", "LINES"}}},
        {" -1;A;B;;0 ", {{"-1", "A", "B", "", "0"}}},
        // Quotes that do not enclose a whole part are part of the name.
        {"-1;\"Q;X", {{"-1", "\"Q", "X"}}},
        {"-1;A\"B\";C", {{"-1", "A\"B\"", "C"}}},
        {"-1;\"Q\"X;C", {{"-1", "\"Q\"X", "C"}}},
        // A text with ";" takes "#" as part of a name.
        {"-1;ORDER#;X", {{"-1", "ORDER#", "X"}}},
    };
    for (const auto& [text, entries] : cases)
        EXPECT_EQ(MapText::Split(QString::fromUtf8(text)), entries) << text;
}

TEST(MapTextTest, ListsCutAtTheDelimiterAloneAndUnquoteTheirItems)
{
    // In the fourth row only the outer quoting is undone: the doubled quotes become single ones
    // and stay for Split to read.
    const std::pair<const char*, QStringList> cases[] = {
        {"T1=-1;A;A;;0,T2=0;B;;;0", {"T1=-1;A;A;;0", "T2=0;B;;;0"}},
        {"\"T1=-1;D;D;mon dd, yyyy;0\",T2=x", {"T1=-1;D;D;mon dd, yyyy;0", "T2=x"}},
        {"T1=-1;A B;A B;;0", {"T1=-1;A B;A B;;0"}},
        {"\"T=-1;\"\"Q\"\";X;;0\"", {"T=-1;\"Q\";X;;0"}},
        {"", {}},
    };
    for (const auto& [text, items] : cases)
        EXPECT_EQ(MapText::SplitList(QString::fromUtf8(text)), items) << text;
}

TEST(MapTextTest, FlagsReadAsBooleansAndAMalformedEntryNamesKeyAndEntry)
{
    const std::pair<const char*, bool> flags[] = {{"-1", true},     {"0", false}, {"True", true},
                                                  {"false", false}, {"2", true},  {" 1 ", true}};
    for (const auto& [text, flag] : flags) {
        // Starts as the opposite of what is expected, so ReadFlag has to set it.
        bool ok = false;
        EXPECT_EQ(MapText::ReadFlag(QString::fromLatin1(text), &ok), flag) << text;
        EXPECT_TRUE(ok) << text;
    }
    bool ok = true;
    MapText::ReadFlag(QStringLiteral("maybe"), &ok);
    EXPECT_FALSE(ok);

    const std::pair<QStringList, const char*> bad[] = {
        {{"-1", "A"}, "TableMaps: the entry \"-1;A\" has fewer than 3 parts."},
        {{"maybe", "A;B", "C"}, "TableMaps: the entry \"maybe;\"A;B\";C\" has no true or false flag in part 1."},
    };
    for (const auto& [entry, message] : bad) {
        try {
            // The index counts from 0, but the message counts parts from 1.
            MapText::EntryFlag(entry, 0, 3, QStringLiteral("TableMaps"));
            ADD_FAILURE() << message;
        } catch (const std::exception& e) {
            EXPECT_EQ(ExceptionMessage(e), QString::fromUtf8(message));
        }
    }
}

} // namespace
