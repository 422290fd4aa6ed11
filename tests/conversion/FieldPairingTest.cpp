#include "conversion/session/UFieldPairing.h"
#include "platform/Exception.h"

#include "ConvertTestKit.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

using namespace convert_test;

namespace {

// A session file's stored column choice (Columns, 1-based) with its names
// (SelectedFields) and fields (DestFields), applied to a source whose
// columns are those of the query or table now.
struct TStoredCase {
    const char* label;
    QStringList columns;   // the source's columns now
    QStringList positions; // Columns, 1-based
    QStringList names;     // SelectedFields
    QStringList chosen;    // the chosen columns after, 0-based, in column order
    QStringList fields;    // the fields after, one per chosen column
    QString missing;       // what the item's failure names; empty when none
};

// What the stored choice becomes: the chosen columns, their fields and the
// item's failure ("(no error)" when none).
void ApplyStored(const TStoredCase& c)
{
    SCOPED_TRACE(c.label);
    TTestSourceOptions source;
    source.AddTable(QStringLiteral("Data"), c.columns, {});
    source.AfterLoad();
    for (const QString& position : c.positions)
        source.SelectColumn(position.toInt() - 1);
    source.StoredNames.Names = c.names;
    TTestDestOptions dest;
    QStringList stored; // a field named after each stored name and its place
    for (int k = 0; k < c.names.size(); ++k)
        stored << QStringLiteral("F%1_%2").arg(k + 1).arg(c.names[k]);
    dest.SetFields(stored);

    FieldPairing::ApplyStoredColumnNames(source, dest);

    EXPECT_EQ(source.SelectedColumns.Items(), c.chosen);
    EXPECT_EQ(dest.FieldNames.Items(), c.fields);
    const QString failure = ErrorOf([&] { FieldPairing::CheckStoredColumnNames(source, dest); });
    if (c.missing.isEmpty())
        EXPECT_EQ(failure, QStringLiteral("(no error)"));
    else
        EXPECT_EQ(failure, QStringLiteral("The source Data has no column ") + c.missing +
                               QStringLiteral(" any more, which the session's field list names; map the fields in "
                                              "the wizard and save the session."));
}

TEST(FieldPairingTest, AStoredNameTakesTheColumnAtItsPositionElseTheColumnOfItsRankAndNeverAnother)
{
    const TStoredCase cases[] = {
        // The wizard's file when only NAME and the second ID are ticked.
        {"the second of a repeated name chosen alone",
         {"ID", "NAME", "ID"},
         {"2", "3"},
         {"NAME", "ID"},
         {"1", "2"},
         {"F1_NAME", "F2_ID"},
         {}},
        {"the first of a repeated name chosen alone",
         {"ID", "NAME", "ID"},
         {"1", "2"},
         {"ID", "NAME"},
         {"0", "1"},
         {"F1_ID", "F2_NAME"},
         {}},
        {"both of a repeated name", {"ID", "NAME", "ID"}, {"1", "3"}, {"ID", "ID"}, {"0", "2"}, {"F1_ID", "F2_ID"}, {}},
        // A file written by hand may choose them the other way round.
        {"both of a repeated name, the second chosen first",
         {"ID", "NAME", "ID"},
         {"3", "1"},
         {"ID", "ID"},
         {"0", "2"},
         {"F2_ID", "F1_ID"},
         {}},
        // The query's columns moved: a position that no longer has its
        // name gives way to the rank, a position that has it stands.
        {"columns moved, one position still right",
         {"NAME", "ID", "ID"},
         {"2", "3"},
         {"NAME", "ID"},
         {"0", "2"},
         {"F1_NAME", "F2_ID"},
         {}},
        {"columns moved, both of a repeated name by their ranks",
         {"ID", "ID", "NAME"},
         {"1", "3"},
         {"ID", "ID"},
         {"0", "1"},
         {"F1_ID", "F2_ID"},
         {}},
        {"a table made again in another order",
         {"NOTE", "NAME", "ID"},
         {"1", "2", "3"},
         {"ID", "NAME", "NOTE"},
         {"0", "1", "2"},
         {"F3_NOTE", "F2_NAME", "F1_ID"},
         {}},
        // Gone: the item fails naming it, and no other column of the name
        // fills its field.
        {"the second of a repeated name gone",
         {"ID", "NAME"},
         {"1", "3"},
         {"ID", "ID"},
         {"0"},
         {"F1_ID"},
         "ID (the 2nd of that name)"},
        {"the column a rank names taken by another's position",
         {"ID", "NAME"},
         {"3", "1"},
         {"ID", "ID"},
         {"0"},
         {"F2_ID"},
         "ID (the 1st of that name)"},
        {"a name gone", {"ID", "NAME"}, {"1", "3"}, {"ID", "NOTE"}, {"0"}, {"F1_ID"}, "NOTE"},
        {"a name in another case is another column",
         {"ID", "note"},
         {"1", "2"},
         {"ID", "NOTE"},
         {"0"},
         {"F1_ID"},
         "NOTE"},
    };
    for (const TStoredCase& c : cases)
        ApplyStored(c);
}

} // namespace
