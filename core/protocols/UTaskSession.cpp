/*
 * Handles the file side of a session: its name, backup, recent-file entry and change test. The
 * models stay with the subclass, reached here through the virtual NewEmptySession, Open and
 * IsSame.
 */
#include "core/protocols/UTaskSession.h"

#include "core/log/ULog.h"
#include "core/settings/URegistryUtil.h"
#include "platform/Exception.h"

#include <QFile>

QString RecentSessionsKey(const TSessionFileSetting& setting)
{
    return setting.RecentSubKey.isEmpty() ? QString() : ProductRegistryKey() + u'\\' + setting.RecentSubKey;
}

void TTaskSession::SetSessionFileSetting(const TSessionFileSetting& setting)
{
    RecentList.SubKey = RecentSessionsKey(setting);
    Filter = setting.Filter;
    DefaultExt = setting.DefaultExt;
    Section = setting.Section;
}

void TTaskSession::SaveAs(const QString& fileName)
{
    FileName = fileName;
    if (QFile::exists(fileName)) {
        // The session extension stays inside the name: "job.uld.bak".
        const QString backup = fileName + QStringLiteral(".bak");
        // QFile::copy does not overwrite, so an older backup must go first or it would stay in
        // place.
        QFile::remove(backup);
        QFile::copy(fileName, backup);
    }
    RecentList.AddString(FileName);
}

void TTaskSession::Open(const QString& fileName)
{
    // The name is set before a subclass reads its models, so it stays set even if that read then
    // fails.
    FileName = fileName;
    RecentList.AddString(FileName);
}

bool TTaskSession::IsChanged() const
{
    if (FileName.isEmpty())
        return true;
    // The file is read into a separate session, which leaves this one's unsaved settings
    // untouched.
    std::unique_ptr<TTaskSession> saved = NewEmptySession();
    try {
        saved->Open(FileName);
    } catch (const std::exception& e) {
        LogInfo(QStringLiteral("The session file ") + FileName +
                QStringLiteral(" can not be read back to compare, so the session counts as changed: ") +
                ExceptionMessage(e));
        return true;
    }
    return !IsSame(*saved);
}

QString TTaskSession::GetTitle() const
{
    return FileName.isEmpty() ? GetDescription() : FileName;
}
