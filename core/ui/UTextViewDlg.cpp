/*
 * Shows a text file in a read-only dialog. ShowFile builds the dialog, has LoadFile fill it and
 * then hands it to the dialog interface to run modally.
 */
#include "core/ui/UTextViewDlg.h"

#include "core/dialogs/UDialogs.h"
#include "core/text/UFileUtil.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTextViewDlg::TTextViewDlg(QWidget* parent) : QDialog(parent)
{
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("memText"));
    m_text->setReadOnly(true);
    // Long lines scroll sideways instead of breaking, and with the fixed-width font columns of
    // text stay aligned.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    // Qt gives the Close button the reject role, so its click arrives as rejected and not as
    // accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    resize(900, 240);
}

void TTextViewDlg::LoadFile(const QString& fileName)
{
    setWindowTitle(fileName);
    m_text->setPlainText(ReadTextFileContent(fileName));
}

void TTextViewDlg::ShowFile(const QString& fileName, QWidget* parent)
{
    TTextViewDlg dialog(parent);
    dialog.LoadFile(fileName);
    Dialogs().ShowModal(dialog);
}

QPlainTextEdit* TTextViewDlg::Text() const
{
    return m_text;
}
