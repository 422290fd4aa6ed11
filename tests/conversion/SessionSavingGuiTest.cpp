/*
 * Checks how a changed conversion session is asked about, named and written when the user saves it
 * or closes the wizard. Dialog reactions are queued before the call that needs them: message
 * replies in dialogs.Answers and handlers for modal dialogs in dialogs.Modals, both used up in
 * order. The fixture's session and manager are also handed to TConvertSessionSaveLoadAgent, which
 * reaches the form through a fake mapper. Later steps in a test often build on the state left by
 * earlier ones, so blocks cannot be reordered freely.
 */
#include "TestDialogs.h"
#include "TestSession.h"
#include "TestUtil.h"
#include "conversion/batch/ULogonBatchFileCreator.h"
#include "conversion/session/UConvertSessionSaveLoadAgent.h"
#include "conversion/session/USessionManager.h"
#include "conversion/session/USessionSaveDlg.h"
#include "conversion/session/USessionSaver.h"
#include "core/protocols/UConvertTypeOptions.h"
#include "core/protocols/UTaskSession.h"
#include "core/system/USystemUtil.h"
#include "core/ui/UFileNameEdit.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Replaces the wizard's pages. Calls keeps growing in call order until a test clears it, while
// Valid and FailSave steer the outcome.
class TTestFormMapper : public IConvertSessionFormMapper {
public:
    QStringList Calls;
    bool Valid = true;
    bool FailSave = false;

    void SaveSessionOptions() override
    {
        // Recorded before the possible throw, so a failing save still leaves its entry in Calls.
        Calls << QStringLiteral("save");
        if (FailSave)
            throw Exception(QStringLiteral("Can not save session"));
    }
    void LoadSessionOptions() override { Calls << QStringLiteral("load"); }
    bool Validate() override
    {
        Calls << QStringLiteral("validate");
        return Valid;
    }
};

// A save-dialog answer: the name typed, then the button.
TestDialogs::ModalHandler SaveTo(const QString& name, const char* button = "btnSave")
{
    // The name is captured by copy because the handler runs later, when the dialog opens, and the
    // caller's temporary string is gone by then. For button only the pointer is copied, so it must
    // be a literal or live as long as the handler.
    return [name, button](QDialog& dialog) {
        dialog.findChild<TFileNameEdit*>(QStringLiteral("edtSessionFile"))->SetFileName(name);
        return TestDialogs::Click(QString::fromUtf8(button))(dialog);
    };
}

class SessionSavingGuiTest : public ::testing::Test {
protected:
    SessionSavingGuiTest()
    {
        // The uld extension set here completes a typed "job" to job.uld in the save test.
        session.SetSessionFileSetting({QString(), QStringLiteral("Import From Table Session(*.uld)|*.uld"),
                                       QStringLiteral("uld"), QStringLiteral("Load")});
        session.Model.ConvertType = QStringLiteral("TableToTable");
    }

    TestDir dir;
    TestDialogs dialogs;
    TTestSession session;
    TSessionManager manager;
};

// AskSaveChanged returns true only for a changed session and a Yes. The queued No and Yes serve
// two calls in a row, which shows that a No does not mark the session as unchanged.
TEST_F(SessionSavingGuiTest, OnlyAChangedSessionAsksToBeSaved)
{
    TTestSession empty;
    EXPECT_FALSE(TSessionManager::AskSaveChanged(empty));
    EXPECT_TRUE(dialogs.Messages.isEmpty());

    dialogs.Answers = {mrNo, mrYes};
    EXPECT_FALSE(TSessionManager::AskSaveChanged(session));
    EXPECT_TRUE(TSessionManager::AskSaveChanged(session));
    EXPECT_EQ(dialogs.Messages.value(0), QStringLiteral("Save changed session now?\r\nTest session\r\nTableToTable"));

    session.SaveAs(dir.File(QStringLiteral("job.uld")));
    EXPECT_FALSE(TSessionManager::AskSaveChanged(session));
    // Still the two messages from before the save, so the last false came without a question, not
    // from an answer.
    EXPECT_EQ(dialogs.Messages.size(), 2);
}

// The edit's text after CheckFileName shows what became of the typed name. A blank name stays as
// typed. "my job" has neither folder nor extension and becomes my_job.uld in the documents folder.
// In "a.b/job" the dot belongs to the folder, so .uld is still added; that folder does not exist,
// so the name is refused, yet the edit keeps the completed form. job.ula keeps its own extension.
TEST_F(SessionSavingGuiTest, TheFileNameIsCompletedOrRefused)
{
    TSessionSaveDlg dialog;
    TFileNameEdit* edit = dialog.SessionFileEdit();
    edit->DefaultExt = QStringLiteral("uld");
    const struct {
        QString typed;
        bool accepted;
        QString shown;
        QString message;
    } cases[] = {
        {QStringLiteral("  "), false, QStringLiteral("  "), QStringLiteral("Please choose/enter Sessoin file.")},
        {QStringLiteral("my job"), true, GetProductDocumentsDir() + QStringLiteral("my_job.uld"), QString()},
        {dir.File(QStringLiteral("a.b/job")), false, dir.File(QStringLiteral("a.b/job.uld")),
         QStringLiteral("Can not create Session file \"") + dir.File(QStringLiteral("a.b/job.uld")) + u'"'},
        {dir.File(QStringLiteral("job.ula")), true, dir.File(QStringLiteral("job.ula")), QString()},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that value(0) is this case's message, or an empty string if
        // none was shown.
        dialogs.Messages.clear();
        edit->SetFileName(c.typed);
        EXPECT_EQ(dialog.CheckFileName(), c.accepted) << c.typed.toStdString();
        EXPECT_EQ(edit->FileName(), c.shown);
        EXPECT_EQ(dialogs.Messages.value(0).left(c.message.size()), c.message);
    }
    // Checking a name writes nothing: the save does.
    EXPECT_FALSE(QFile::exists(GetProductDocumentsDir() + QStringLiteral("my_job.uld")));
}

// The result of SaveAs tells whether the session has a file afterwards, not whether this call
// wrote one: Cancel gives true for the session already saved as job.uld and false for the fresh
// one.
TEST_F(SessionSavingGuiTest, SavingANewSessionWritesItAndMayOpenTheBatchDialog)
{
    const QString file = dir.File(QStringLiteral("job.uld"));
    QString description;
    dialogs.Modals.push_back([&](QDialog& dialog) {
        description = dialog.findChild<QLabel*>(QStringLiteral("lblSessionDesc"))->text();
        return SaveTo(dir.File(QStringLiteral("job")))(dialog);
    });
    EXPECT_TRUE(manager.SaveAs(session));
    EXPECT_EQ(description, QStringLiteral("Save Session (Test session  TableToTable)"));
    EXPECT_EQ(session.FileName, file);
    EXPECT_TRUE(ReadFileBytes(file).contains("TableToTable"));
    // A new session has no older file to keep.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".bak")));

    // Cancelled: a session saved before still has its file.
    dialogs.Modals.push_back(TestDialogs::Click(QStringLiteral("btnCancel")));
    EXPECT_TRUE(manager.SaveAs(session));

    TLogonBatchFileCreator creator;
    // The manager gets a plain pointer, so the creator must stay alive for the SaveAs calls that
    // follow.
    manager.BatchFileCreator = &creator;
    QString batchSession;
    // btnBatch leads to a second modal dialog, so one SaveAs needs two queued handlers. Rejecting
    // the batch dialog does not turn the result into false.
    dialogs.Modals.push_back(SaveTo(dir.File(QStringLiteral("other.uld")), "btnBatch"));
    dialogs.Modals.push_back([&](QDialog& batch) {
        batchSession = batch.findChild<TFileNameEdit*>(QStringLiteral("edtSessionFile"))->FileName();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(manager.SaveAs(session));
    EXPECT_EQ(batchSession, dir.File(QStringLiteral("other.uld")));
    // Index 3 is the fourth dialog of this test, after the first save, the cancelled one and the
    // save to other.uld.
    EXPECT_EQ(dialogs.ModalTitles.value(3), QStringLiteral("Create Batch File"));

    TTestSession fresh;
    fresh.Model.ConvertType = QStringLiteral("TableToTable");
    dialogs.Modals.push_back(TestDialogs::Click(QStringLiteral("btnCancel")));
    EXPECT_FALSE(manager.SaveAs(fresh));
}

// A true result from SaveOnClose lets the wizard close. It calls the mapper's save before
// validate, the reverse of SaveSessionAs.
TEST_F(SessionSavingGuiTest, SaveOnCloseKeepsTheWizardOpenWhileItsSessionIsNotWritten)
{
    TTestFormMapper mapper;
    TConvertSessionSaveLoadAgent agent(session, mapper, manager);

    // Pages that do not validate keep the wizard open.
    dialogs.Answers = {mrYes};
    mapper.Valid = false;
    EXPECT_FALSE(agent.SaveOnClose());
    EXPECT_EQ(mapper.Calls, (QStringList{"save", "validate"}));

    // A failed write is shown and keeps it open; closing asks again and No closes.
    mapper.Valid = true;
    session.FailWrite = true;
    dialogs.Answers = {mrYes};
    dialogs.Modals.push_back(SaveTo(dir.File(QStringLiteral("job.uld"))));
    EXPECT_FALSE(agent.SaveOnClose());
    EXPECT_TRUE(dialogs.Messages.last().contains(QStringLiteral("No space left on device")));
    dialogs.Answers = {mrNo};
    EXPECT_TRUE(agent.SaveOnClose());

    // An error before the save is shown; the wizard closes.
    mapper.FailSave = true;
    EXPECT_TRUE(agent.SaveOnClose());
    EXPECT_EQ(dialogs.Messages.last(), QStringLiteral("Can not save session"));

    // Saved: nothing more to ask.
    mapper.FailSave = false;
    session.FailWrite = false;
    dialogs.Answers = {mrYes};
    dialogs.Modals.push_back(SaveTo(dir.File(QStringLiteral("job.uld"))));
    EXPECT_TRUE(agent.SaveOnClose());
    const qsizetype asked = dialogs.Messages.size();
    EXPECT_TRUE(agent.SaveOnClose());
    EXPECT_EQ(dialogs.Messages.size(), asked);
}

// Validation comes before the file dialog, so the refused attempt opens none. It leaves one
// "validate" in Calls, and the second attempt adds "validate" and "save", which makes three
// entries.
TEST_F(SessionSavingGuiTest, SaveSessionAsValidatesFirstAndLoadShowsTheFile)
{
    TTestFormMapper mapper;
    TConvertSessionSaveLoadAgent agent(session, mapper, manager);
    mapper.Valid = false;
    EXPECT_FALSE(agent.SaveSessionAs());
    EXPECT_TRUE(dialogs.ModalTitles.isEmpty());

    mapper.Valid = true;
    dialogs.Modals.push_back(SaveTo(dir.File(QStringLiteral("job.uld"))));
    EXPECT_TRUE(agent.SaveSessionAs());
    EXPECT_EQ(mapper.Calls, (QStringList{"validate", "validate", "save"}));

    TTestSession other;
    // The reading session takes over the writer's section name so that both use the same part of
    // the file.
    other.Section = session.Section;
    TConvertSessionSaveLoadAgent loader(other, mapper, manager);
    // Both agents share this mapper, so the entries from saving must go before the load is
    // checked.
    mapper.Calls.clear();
    loader.LoadSession(dir.File(QStringLiteral("job.uld")));
    EXPECT_EQ(other.Model.ConvertType, QStringLiteral("TableToTable"));
    EXPECT_EQ(mapper.Calls, QStringList{"load"});
}

} // namespace
