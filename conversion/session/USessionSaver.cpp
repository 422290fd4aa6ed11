#include "conversion/session/USessionSaver.h"

#include "conversion/session/USessionSaveDlg.h"
#include "core/dialogs/UDialogs.h"
#include "core/protocols/UTaskSession.h"
#include "core/ui/UBackgroundReads.h"
#include "core/ui/UFileNameEdit.h"

#include <QLabel>

bool TSessionSaver::NeedSave() const
{
    if (Session->IsEmpty())
        return false;
    // Comparing opens the saved file, which reads the tables it names (a
    // lock held on one makes it wait): the read goes to the worker with the
    // page's Stop, as the pages' own reads do. A stopped compare counts the
    // session as changed.
    bool changed = true;
    TBackgroundReads::RunAction([&] { changed = Session->IsChanged(); });
    return changed && AskYesNo(QStringLiteral("Save changed session now?\r\n") + Session->GetTitle());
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
