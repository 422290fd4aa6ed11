/*
 * Builds wizard pages on their own, outside a running wizard, and checks the state they start in.
 * One test covers buttons and target-page defaults, the other the SQL editor's lexer, menu and
 * wrap button. Each test makes its own pages, so the two share no state and run in any order.
 */
#include "app/wizardpages/UOpenQueryDlg.h"
#include "app/wizardpages/UOpenTableDlg.h"
#include "app/wizardpages/USelectDestDBSchemaDlg.h"
#include "app/wizardpages/USelectSourceDBSchemaDlg.h"
#include "app/wizardpages/USetTableDlg.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

namespace {

// Looks each button up by object name in a fixed order and leaves out those the page lacks, so a
// page without btnBack gives {"btnNext", "btnCancel"}.
QStringList ButtonNames(const TWizardDlg& page)
{
    QStringList names;
    for (const char* name : {"btnBack", "btnNext", "btnCancel"})
        if (page.findChild<QPushButton*>(QString::fromLatin1(name)))
            names << QString::fromLatin1(name);
    return names;
}

TEST(WizardPagesGuiTest, EachPageHasItsButtonsAndItsTargetPagesTheirDefaults)
{
    EXPECT_EQ(ButtonNames(TOpenTableDlg()), (QStringList{"btnBack", "btnNext", "btnCancel"}));
    EXPECT_EQ(ButtonNames(TSelectSourceDBSchemaDlg()), (QStringList{"btnNext", "btnCancel"}));
    EXPECT_EQ(TOpenTableDlg().windowTitle(), QStringLiteral("Wizard Dlg"));

    TSetTableDlg table;
    EXPECT_EQ(table.cbbLoadType->currentText(), QStringLiteral("Append"));
    // The page is never shown, so isVisible() would be false for every child; isHidden() is true
    // only for one hidden explicitly.
    EXPECT_TRUE(table.cbbUpdateKey->isHidden());
    EXPECT_TRUE(table.findChild<QLabel*>(QStringLiteral("lblUpdateKey"))->isHidden());
    EXPECT_EQ(table.btnNewTable->toolTip(), QStringLiteral("Create New Table"));

    TSelectDestDBSchemaDlg schema;
    const QList<QRadioButton*> types = schema.rgConvertType->findChildren<QRadioButton*>();
    // Stops the test here on a wrong count, before types[0] is read.
    ASSERT_EQ(types.size(), 3);
    EXPECT_EQ(types[0]->text(), QStringLiteral("Replace"));
    EXPECT_TRUE(types[0]->isChecked());
}

TEST(WizardPagesGuiTest, TheQueryEditorHighlightsSqlAtThirteenPointsWithItsEditMenuAndWraps)
{
    TOpenQueryDlg page;
    EXPECT_NE(qobject_cast<QsciLexerSQL*>(page.edtSql->lexer()), nullptr);
    EXPECT_EQ(page.edtSql->lexer()->defaultFont().pointSize(), 13);
    EXPECT_TRUE(page.edtSql->lexer()->defaultFont().fixedPitch());
    QStringList menu;
    // toString() gives the portable form, so the expected "Ctrl+X" does not depend on the locale.
    for (QAction* action : page.edtSql->actions())
        menu << action->text() + u' ' + action->shortcut().toString();
    EXPECT_EQ(menu, (QStringList{"Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V", "Select All Ctrl+A"}));

    page.edtSql->setText(QStringLiteral("select 1"));
    // Index 3 is Select All, by the order checked just above.
    page.edtSql->actions()[3]->trigger();
    EXPECT_EQ(page.edtSql->selectedText(), QStringLiteral("select 1"));
    page.tbWrap->click();
    EXPECT_EQ(page.edtSql->wrapMode(), QsciScintilla::WrapWord);
    page.tbWrap->click();
    EXPECT_EQ(page.edtSql->wrapMode(), QsciScintilla::WrapNone);
}

} // namespace
