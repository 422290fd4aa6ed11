/*
 * Keeps the location of the DB2 driver in one registry key and lets the user edit the folder in a
 * small modal dialog. GetCLIDriver turns the stored folder and name into the single text a
 * connection takes as its driver, the folder winning over the name. The dialog builds its controls
 * once, in the constructor; Execute then refills the edit from the registry, waits in ShowModal
 * and returns m_saved, which SaveClick alone sets to true.
 */
#include "database/db2/UConfigCliDlg.h"

#include "core/dialogs/UDialogs.h"
#include "core/settings/URegistryUtil.h"
#include "core/system/USystemUtil.h"
#include "core/ui/UFileNameEdit.h"
#include "platform/cli/DB2UniProvider.h"
#include "platform/settings/Registry.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString GetCLIDriverFolder()
{
    return ReadRegistryString(QString::fromLatin1(kCLIDriverListKey), QStringLiteral("CLIDriverFolder"));
}

void SetCLIDriverFolder(const QString& folder)
{
    WriteRegistryString(QString::fromLatin1(kCLIDriverListKey), QStringLiteral("CLIDriverFolder"), folder);
}

QString GetCLIDriverName()
{
    // A value that is missing and one made only of blanks both give the default name.
    const QString name = Registry::ReadString(QString::fromLatin1(kCLIDriverListKey), QStringLiteral("CLIDriverName"))
                             .value_or(QString());
    return name.trimmed().isEmpty() ? QString::fromLatin1(TDB2UniProvider::kDefaultDriverName) : name.trimmed();
}

QString GetCLIDriver()
{
    // The dialog stores the folder as typed, so the blanks around it come off here, and a folder
    // of blanks counts as none.
    const QString folder = GetCLIDriverFolder().trimmed();
    if (folder.isEmpty())
        return GetCLIDriverName();
    // cleanPath removes doubled slashes and dot parts: "/opt/cli/" gives
    // "/opt/cli/lib/libdb2o.so". The slash in the result is also what tells a library path from a
    // plain driver name when a failed connect is explained.
    return QDir::cleanPath(QDir(folder).filePath(QStringLiteral("lib/libdb2o.so")));
}

TConfigCliDlg::TConfigCliDlg(QWidget* parent) : QDialog(parent)
{
    BuildControls();
}

void TConfigCliDlg::BuildControls()
{
    setObjectName(QStringLiteral("ConfigCliDlg"));
    setWindowTitle(QStringLiteral("Configure DB2 CLI Driver"));
    // The cream of the form's background.
    QPalette cream = palette();
    cream.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
    setPalette(cream);
    setAutoFillBackground(true);
    resize(463, 114);

    auto* caption = new QLabel(QStringLiteral("DB2 CLI Driver Folder"), this);
    caption->setObjectName(QStringLiteral("lblFolder"));
    edtFolder = new TFileNameEdit(this);
    edtFolder->setObjectName(QStringLiteral("edtFolder"));
    edtFolder->SelectFolder = true;
    caption->setBuddy(edtFolder);
    lblDownload = new QLabel(QStringLiteral("<a href=\"#\">Download DB2 CLI Driver</a>"), this);
    lblDownload->setObjectName(QStringLiteral("lblDownload"));
    btnSave = new QPushButton(QStringLiteral("OK"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnSave, &QPushButton::clicked, this, &TConfigCliDlg::SaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TConfigCliDlg::CancelClick);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(caption);
    folderRow->addWidget(edtFolder, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblDownload);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addStretch();
    layout->addLayout(buttons);
}

bool TConfigCliDlg::Execute()
{
    // The same dialog object can be shown again, so the result of an earlier OK must be cleared
    // first.
    m_saved = false;
    edtFolder->SetFileName(GetCLIDriverFolder());
    Dialogs().ShowModal(*this);
    return m_saved;
}

void TConfigCliDlg::SaveClick()
{
    const QString folder = edtFolder->FileName();
    if (folder.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Please enter DB2 CLI driver folder."));
        edtFolder->setFocus();
        // Leaving without accept keeps the dialog open for another try, with nothing stored yet.
        return;
    }
    AppendToUserPath(QDir(folder.trimmed()).filePath(QStringLiteral("bin")));
    SetCLIDriverFolder(folder);
    // Set before accept ends the modal showing, because Execute returns this flag right
    // afterwards.
    m_saved = true;
    accept();
}

void TConfigCliDlg::CancelClick()
{
    m_saved = false;
    reject();
}
