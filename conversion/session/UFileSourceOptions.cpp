/*
 * Describes a source read from a local file that may first be fetched from a URL. SourceFile is
 * the local path in both cases: the download writes to it, and the item's name comes from it.
 * Outside GUI mode the download runs in BeforePrepareConvert, so until then AfterLoad has to
 * accept a file that does not exist yet.
 */
#include "conversion/session/UFileSourceOptions.h"

#include "conversion/io/UFileDownloader.h"
#include "conversion/io/UMockProgressMonitor.h"
#include "core/app/UApp.h"
#include "core/log/ULog.h"
#include "core/rtti/URttiUtil.h"
#include "core/settings/UIniFile.h"
#include "core/settings/UMyIniFile.h"
#include "core/text/UFileUtil.h"
#include "database/dictionary/UTableStruct.h"
#include "platform/Exception.h"

#include <QFileInfo>

namespace {
const QString SourceFileKey = QStringLiteral("SourceFile");
const QString LegacyDataFileKey = QStringLiteral("DataFile");
const QString SourceUrlKey = QStringLiteral("SourceUrl");
} // namespace

void TFileSourceOptions::SetDataFile(const QString& path)
{
    // The path and BaseName change together here; loading a session also goes through this method
    // for that reason.
    SourceFile = path;
    BaseName = FileNameWithoutExt(path);
}

void TFileSourceOptions::DownloadSource()
{
    TLogger* log = TLog::GetLogger(QStringLiteral("cmdline"));
    log->LogInfo(QStringLiteral("Start download"));
    log->LogInfo(QStringLiteral("From ") + SourceUrl);
    log->LogInfo(QStringLiteral("To ") + SourceFile);
    // The failure is held as text until the end line is logged and the downloader is destroyed,
    // and only then raised.
    QString failure;
    {
        // Declared before the downloader, which holds its address, so it is destroyed after it.
        TMockProgressMonitor monitor;
        TFileDownloader downloader;
        downloader.SetProgressMonitor(&monitor);
        try {
            downloader.Download(SourceUrl, SourceFile);
        } catch (const std::exception& e) {
            failure = ExceptionMessage(e);
        }
    }
    log->LogInfo(QStringLiteral("End download"));
    if (!failure.isEmpty())
        throw Exception(QStringLiteral("Download exception: ") + failure);
}

void TFileSourceOptions::BeforePrepareConvert()
{
    if (!TApp::IsGuiMode() && !SourceUrl.isEmpty())
        DownloadSource();
}

void TFileSourceOptions::RefreshTableStruct()
{
    // The order matters: the selection supplies the field names, and the names are set before the
    // sample rows are read for the field types.
    SelectAllColumns();
    TableStruct().SetFieldNames(GetSelectedColumnNames());
    TableStruct().ReadSourceSampleForFieldTypes(SampleRows);
}

QString TFileSourceOptions::GetSourceDesc() const
{
    return SourceUrl.isEmpty() ? SourceFile : SourceUrl;
}

QString TFileSourceOptions::GetItemName() const
{
    return QFileInfo(SourceFile).fileName();
}

void TFileSourceOptions::SetParam(const QString& name, const QString& value)
{
    // Names are compared without regard to case, and those other than "url" are ignored;
    // "datafile" can be read through GetParam but not set here.
    if (name.toLower() == u"url")
        SourceUrl = value;
}

QString TFileSourceOptions::GetParam(const QString& name) const
{
    const QString key = name.toLower();
    if (key == u"url")
        return SourceUrl;
    if (key == u"datafile")
        return SourceFile;
    return QString();
}

void TFileSourceOptions::AfterLoad()
{
    // With a URL and no local file yet there is nothing to read, so old samples are dropped and
    // the base step is skipped. Without a URL, a missing file still goes on to the base.
    if (!SourceUrl.isEmpty() && !QFileInfo::exists(SourceFile)) {
        ClearSamples();
        return;
    }
    TSourceOptions::AfterLoad();
}

void TFileSourceOptions::SaveToFile(const QString& fileName, const QString& section)
{
    TSourceOptions::SaveToFile(fileName, section);
    TIniFile ini(fileName);
    ini.WriteString(section, SourceFileKey, SourceFile);
    ini.WriteString(section, SourceUrlKey, SourceUrl);
}

void TFileSourceOptions::LoadFromFile(const QString& fileName, const QString& section)
{
    TSourceOptions::LoadFromFile(fileName, section);
    const TMyIniFile ini(ExpandFileName(fileName));
    QString dataFile = ini.ReadString(section, SourceFileKey, QString());
    // The older key is read only when SourceFile is empty; saving writes the path under
    // SourceFile.
    if (dataFile.isEmpty())
        dataFile = ini.ReadString(section, LegacyDataFileKey, QString());
    SetDataFile(dataFile);
    SourceUrl = ini.ReadString(section, SourceUrlKey, QString());
}

bool TFileSourceOptions::IsSame(const TDataConvertModel& other) const
{
    const auto* o = TRttiUtil::CheckedCast<TFileSourceOptions>(&other);
    if (SetType == u"SetType1To1") {
        // This object's URL decides what is compared: two items with one URL but different local
        // paths pass here, while without a URL the paths must be equal. Other set types leave the
        // comparison to the base.
        if (!SourceUrl.isEmpty() ? SourceUrl != o->SourceUrl : SourceFile != o->SourceFile)
            return false;
    }
    return TSourceOptions::IsSame(other);
}
