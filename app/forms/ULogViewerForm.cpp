/*
 * Shows the log text in a read-only memo that fills the dialog. The memo stays empty until LoadLog
 * is called, and each call replaces its text with the log as it is then.
 */
#include "app/forms/ULogViewerForm.h"

#include "core/log/UDebugHelper.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TLogViewerForm::TLogViewerForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Log"));
    memLog = new QPlainTextEdit(this);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    memLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memLog);
    resize(720, 480);
}

void TLogViewerForm::LoadLog()
{
    memLog->setPlainText(TDebugHelper::GetLogText());
}
