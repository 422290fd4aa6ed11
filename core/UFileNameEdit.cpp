/*
 * Pairs a line edit with a button whose dialog fills it, picking a folder or a file name depending
 * on SelectFolder. The edit's text is the only store of the name, so typed and browsed names are
 * read alike. QtFileFilter converts a stored filter string to Qt's form.
 */
#include "core/UFileNameEdit.h"

#include "core/UDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TFileNameEdit::TFileNameEdit(QWidget* parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_browse = new QToolButton(this);
    m_browse->setText(QStringLiteral("..."));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_browse);
    setFocusProxy(m_edit);
    connect(m_browse, &QToolButton::clicked, this, &TFileNameEdit::Browse);
}

QString TFileNameEdit::FileName() const
{
    return m_edit->text();
}

void TFileNameEdit::SetFileName(const QString& fileName)
{
    m_edit->setText(fileName);
}

void TFileNameEdit::Browse()
{
    // Starts in the current folder itself, or in the folder part of the current file name.
    QFileDialog dialog(window(), QString(), SelectFolder ? FileName() : QFileInfo(FileName()).path(), Filter);
    if (SelectFolder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setDefaultSuffix(DefaultExt);
        if (!FileName().isEmpty())
            dialog.selectFile(FileName());
    }
    // Cancelling leaves the edit's text as it was.
    if (Dialogs().ShowModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SetFileName(dialog.selectedFiles().constFirst());
}

QString QtFileFilter(const QString& storedFilter)
{
    const QStringList parts = storedFilter.split(u'|');
    QStringList filters;
    // Text and pattern come in pairs, so a last part without a partner is dropped.
    // "CSV|*.csv;*.txt" becomes "CSV (*.csv *.txt)"; a text already ending in ")" is kept and its
    // pattern ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts[i].trimmed();
        const QString pattern = QString(parts[i + 1]).replace(u';', u' ').trimmed();
        filters << (text.endsWith(u')') ? text : text + QStringLiteral(" (") + pattern + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

QLineEdit* TFileNameEdit::Edit() const
{
    return m_edit;
}

QToolButton* TFileNameEdit::BrowseButton() const
{
    return m_browse;
}
