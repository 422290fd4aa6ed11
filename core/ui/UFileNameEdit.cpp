/*
 * Provides a file name field with a browse button, and the dialog and path helpers behind it.
 * Browse picks ChooseOpenFile for existing files and BrowseFileName for save names or folders; a
 * cancelled dialog returns an empty string and leaves the field alone. StartFolder picks the
 * folder to begin in, and NearestExistingFolder climbs from it to one that exists.
 */
#include "core/ui/UFileNameEdit.h"

#include "core/dialogs/UDialogs.h"

#include <QApplication>
#include <QDir>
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

bool TFileNameEdit::DirectInput() const
{
    return !m_edit->isReadOnly();
}

void TFileNameEdit::SetDirectInput(bool value)
{
    ShowTypedInput(*m_edit, value);
    // A field that cannot be typed in is taken out of the tab order, and focus given to the whole
    // control goes to the button instead.
    m_edit->setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
    setFocusProxy(value ? static_cast<QWidget*>(m_edit) : m_browse);
}

void ShowTypedInput(QLineEdit& edit, bool typed)
{
    edit.setReadOnly(!typed);
    QPalette palette = edit.palette();
    // Colours come from the application's palette, not the field's own, so switching back to typed
    // input restores the normal background after it was greyed.
    const QPalette defaults = QApplication::palette(&edit);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base,
                         typed ? defaults.color(group, QPalette::Base) : defaults.color(group, QPalette::Window));
    edit.setPalette(palette);
}

void TFileNameEdit::Browse()
{
    // OpenExisting wins over SelectFolder, which is looked at only in the other branch.
    const QString chosen =
        OpenExisting ? ChooseOpenFile(this, StartFolder(FileName(), InitialDir), Filter, DefaultExt, FileName())
                     : BrowseFileName(this, FileName(), Filter, DefaultExt, SelectFolder, InitialDir);
    if (!chosen.isEmpty())
        SetFileName(chosen);
}

QString BrowseFileName(QWidget* parent, const QString& current, const QString& filter, const QString& defaultExt,
                       bool selectFolder, const QString& initialDir)
{
    QFileDialog dialog(parent ? parent->window() : nullptr, QString(),
                       selectFolder ? current : NearestExistingFolder(StartFolder(current, initialDir)), filter);
    if (selectFolder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Choosing a name writes nothing yet, so the dialog does not ask about overwriting.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setDefaultSuffix(defaultExt);
        if (!current.isEmpty())
            dialog.selectFile(current);
    }
    if (Dialogs().ShowModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        return dialog.selectedFiles().constFirst();
    return QString();
}

QString ChooseOpenFile(QWidget* parent, const QString& folder, const QString& filter, const QString& defaultExt,
                       const QString& current)
{
    QFileDialog dialog(parent ? parent->window() : nullptr);
    dialog.setObjectName(QStringLiteral("dlgOpen"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(NearestExistingFolder(folder));
    dialog.setDefaultSuffix(defaultExt);
    dialog.setNameFilter(filter);
    // A name that is no existing file is not preselected, as this dialog accepts existing files
    // only.
    if (!current.isEmpty() && QFileInfo(current).isFile())
        dialog.selectFile(current);
    if (Dialogs().ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString NearestExistingFolder(const QString& folder)
{
    // An empty folder means the home folder, and a relative one is made absolute so that the climb
    // below has parents to go to.
    QString path = QDir::cleanPath(QDir(folder.isEmpty() ? QDir::homePath() : folder).absolutePath());
    // If only "/data" exists, "/data/a/b" becomes "/data/a", then "/data". The root test ends the
    // loop even when the root is unavailable, because its parent is itself.
    while (!QFileInfo(path).isDir() && !QDir(path).isRoot())
        path = QFileInfo(path).absolutePath();
    return path;
}

QString StartFolder(const QString& current, const QString& initialDir)
{
    const QFileInfo name(current);
    // A bare name such as "out.csv" equals its own fileName and starts in initialDir;
    // "/data/out.csv" does not and starts in "/data".
    if (!initialDir.isEmpty() && name.fileName() == current)
        return initialDir;
    return name.path();
}

QString QtFileFilter(const QString& storedFilter)
{
    const QStringList parts = storedFilter.split(u'|');
    QStringList filters;
    // Parts are taken as text and pattern pairs, and an unpaired last part is ignored.
    // "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts[i].trimmed();
        const QString pattern = QString(parts[i + 1]).replace(u';', u' ').trimmed();
        // A text that already ends in a parenthesis is taken to show its pattern and is kept
        // unchanged, so the pattern is not repeated.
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
