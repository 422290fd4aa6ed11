/*
 * Builds SQL editors and a dialog that shows a plain-text message above a read-only one, with a
 * Close button below. The constructor creates and lays out all the controls, so the setters and
 * getters work straight after it. The dialog keeps no copy of either text: both are read back from
 * the controls.
 */
#include "database/ui/USqlMessageForm.h"

#include "core/ui/UUIUtil.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

QsciScintilla* NewSqlEditor(QWidget* parent)
{
    auto* editor = new QsciScintilla(parent);
    const QFont font = FixedPitchFont();
    // setLexer does not take ownership, so the editor as parent is what deletes the lexer along
    // with it.
    auto* lexer = new QsciLexerSQL(editor);
    lexer->setDefaultFont(font);
    lexer->setFont(font);
    editor->setLexer(lexer);
    editor->setFont(font);
    editor->setUtf8(true);
    return editor;
}

QsciScintilla* NewReadOnlySqlEditor(QWidget* parent)
{
    QsciScintilla* editor = NewSqlEditor(parent);
    editor->setReadOnly(true);
    editor->setWrapMode(QsciScintilla::WrapWord);
    // Width 0 hides margin 1, which would otherwise take room beside the text.
    editor->setMarginWidth(1, 0);
    return editor;
}

TSqlMessageForm::TSqlMessageForm(QWidget* parent) : QDialog(parent)
{
    BuildControls();
}

void TSqlMessageForm::BuildControls()
{
    setObjectName(QStringLiteral("SqlMessageForm"));
    setWindowTitle(QStringLiteral("Sql Message"));
    resize(511, 331);

    txtMessage = new QLabel(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    // Plain text keeps a message holding "<" or "&" from being read as markup.
    txtMessage->setTextFormat(Qt::PlainText);
    txtMessage->setWordWrap(true);
    txtMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    edtSql = NewReadOnlySqlEditor(this);
    edtSql->setObjectName(QStringLiteral("edtSql"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtMessage);
    // Stretch 1 gives the editor the spare height when the dialog grows.
    layout->addWidget(edtSql, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
}

void TSqlMessageForm::SetMessage(const QString& text)
{
    txtMessage->setStyleSheet(QStringLiteral("color: black"));
    txtMessage->setText(text);
}

QString TSqlMessageForm::Message() const
{
    return txtMessage->text();
}

void TSqlMessageForm::SetSql(const QString& sql)
{
    edtSql->setText(sql);
}

QString TSqlMessageForm::Sql() const
{
    return edtSql->text();
}
