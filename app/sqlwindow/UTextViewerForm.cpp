/*
 * Dresses the inherited text dialog as a titled viewer with both scroll bars always on; ShowText
 * replaces the whole content before handing the dialog over to be shown modally.
 */
#include "app/sqlwindow/UTextViewerForm.h"

#include "core/dialogs/UDialogs.h"

#include <QPlainTextEdit>

TTextViewerForm::TTextViewerForm(QWidget* parent) : TTextViewDlg(parent)
{
    setObjectName(QStringLiteral("TextViewerForm"));
    setWindowTitle(QStringLiteral("Text"));
    Text()->setObjectName(QStringLiteral("memLog"));
    Text()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    resize(640, 420);
}

void TTextViewerForm::ShowText(const QString& text)
{
    Text()->setPlainText(text);
    Dialogs().ShowModal(*this);
}
