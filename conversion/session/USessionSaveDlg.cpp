/*
 * Asks for a session file and lets the dialog close with success only once the name is completed
 * and accepted. Both saving buttons go through CheckFileName, which writes the completed name back
 * into the edit, where the caller reads it after Execute. Accepted and MakeBatch carry the answer.
 */
#include "conversion/session/USessionSaveDlg.h"

#include "core/dialogs/UDialogs.h"
#include "core/system/USystemUtil.h"
#include "core/text/UFileUtil.h"
#include "core/ui/UFileNameEdit.h"
#include "core/ui/UUIUtil.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSessionSaveDlg::TSessionSaveDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Save Session"));
    BuildControls();
}

void TSessionSaveDlg::BuildControls()
{
    lblSessionDesc = new QLabel(this);
    lblSessionDesc->setObjectName(QStringLiteral("lblSessionDesc"));
    lblSessionDesc->setWordWrap(true);
    edtSessionFile = new TFileNameEdit(this);
    edtSessionFile->setObjectName(QStringLiteral("edtSessionFile"));
    // Where a session saved under a bare name goes, and where Open Session looks.
    edtSessionFile->InitialDir = GetProductDocumentsDir();
    auto* files = new QFormLayout;
    files->addRow(QStringLiteral("Session File"), edtSessionFile);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSave = AddPushButton(this, buttons, QStringLiteral("btnSave"), QStringLiteral("OK"));
    btnSave->setDefault(true);
    // The doubled "&&" shows as one "&"; a single one would mark a shortcut key.
    btnBatch = AddPushButton(this, buttons, QStringLiteral("btnBatch"), QStringLiteral("Save && Make Batch File"));
    btnCancel = AddPushButton(this, buttons, QStringLiteral("btnCancel"), QStringLiteral("Cancel"));
    connect(btnSave, &QPushButton::clicked, this, [this] {
        // A refused name returns before accept(), so the dialog stays open for another try.
        if (!CheckFileName())
            return;
        Accepted = true;
        accept();
    });
    connect(btnBatch, &QPushButton::clicked, this, [this] {
        if (!CheckFileName())
            return;
        MakeBatch = true;
        Accepted = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        Accepted = false;
        reject();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSessionDesc);
    layout->addLayout(files);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(560);
}

bool TSessionSaveDlg::Execute()
{
    // Reset on each showing, so a dialog closed without a button does not report an earlier
    // answer.
    Accepted = false;
    MakeBatch = false;
    Dialogs().ShowModal(*this);
    return Accepted;
}

bool TSessionSaveDlg::CheckFileName()
{
    QString name = edtSessionFile->FileName().trimmed();
    if (name.isEmpty()) {
        Refuse(QStringLiteral("Please choose/enter Sessoin file."));
        return false;
    }
    const QFileInfo info(name);
    // A name equal to its own file name part has no folder. "my session" becomes "my_session" in
    // the documents folder; a name given with a folder keeps its blanks. The folder is joined
    // without a separator, so it has to end with one.
    if (info.fileName() == name)
        name = GetProductDocumentsDir() + name.replace(u' ', u'_');
    // Looks for the dot in the last part only: "/data.old/run" still gets the default extension,
    // while "run.v2" counts as having one.
    if (!QFileInfo(name).fileName().contains(u'.'))
        name += u'.' + edtSessionFile->DefaultExt;
    // Written back before the file checks, so a refusal also leaves the full name in the edit.
    edtSessionFile->SetFileName(name);
    if (QFileInfo::exists(name))
        return true;
    // Asked only for a file that does not exist yet; an empty text means it can be created.
    const QString problem = CanWriteFile(name);
    if (problem.isEmpty())
        return true;
    Refuse(QStringLiteral("Can not create Session file \"") + name + QStringLiteral("\": ") + problem +
           QStringLiteral(", please select another file."));
    return false;
}

void TSessionSaveDlg::Refuse(const QString& message)
{
    ShowMessage(message);
    edtSessionFile->setFocus();
}

TFileNameEdit* TSessionSaveDlg::SessionFileEdit() const
{
    return edtSessionFile;
}

QLabel* TSessionSaveDlg::SessionDescLabel() const
{
    return lblSessionDesc;
}
