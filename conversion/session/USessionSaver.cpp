#include "conversion/session/USessionSaver.h"

#include "conversion/session/USessionSaveDlg.h"
#include "core/dialogs/UDialogs.h"
#include "core/protocols/UTaskSession.h"
#include "core/ui/UFileNameEdit.h"

#include <QLabel>

bool TSessionSaver::NeedSave() const
{
    return !Session->IsEmpty() && Session->IsChanged() &&
           AskYesNo(QStringLiteral("Save changed session now?\r\n") + Session->GetTitle());
}

void TSessionSaver::ShowSaveDialog()
{
    TSessionSaveDlg dialog;
    TFileNameEdit* edit = dialog.SessionFileEdit();
    edit->SetFileName(Session->FileName);
    edit->Filter = QtFileFilter(Session->Filter);
    edit->DefaultExt = Session->DefaultExt;
    dialog.SessionDescLabel()->setText(QStringLiteral("Save Session (") +
                                       Session->GetTitle().replace(QStringLiteral("\r\n"), QStringLiteral("  ")) +
                                       u')');
    if (dialog.Execute())
        Session->SaveAs(edit->FileName());
    MakeBatch = dialog.MakeBatch;
}
