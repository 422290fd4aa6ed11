/*
 * Reports on the system, the program and its files, finds the user's folders, runs commands and
 * extends the search path. The folder functions build on one another: StandardFolder resolves a Qt
 * location and makes it, and the application-data and product functions add a name below it. Those
 * two return a path ending in "/", so a file name can be appended directly, while the roots come
 * back without one.
 */
#include "core/system/USystemUtil.h"

#include "core/system/UVersionUtil.h"
#include "platform/Exception.h"
#include "platform/settings/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTcpServer>

#include <cstdlib>

QString GetOSVersionText()
{
    const QString edition = QSysInfo::currentCpuArchitecture().contains(QStringLiteral("64"))
                                ? QStringLiteral("64-bit Edition")
                                : QStringLiteral("32-bit Edition");
    const QStringList kernel = QSysInfo::kernelVersion().split(u'.');
    // A kernel version "6.8.0-45-generic" splits into "6", "8" and "0-45-generic"; cutting the
    // last at "-" gives build 0. A part that is absent or no number also counts as 0.
    auto part = [&](int i) { return i < kernel.size() ? kernel[i].section(u'-', 0, 0).toInt() : 0; };
    return QStringLiteral("%1 (Version %2.%3, Build %4, %5)")
        .arg(QSysInfo::prettyProductName())
        .arg(part(0))
        .arg(part(1))
        .arg(part(2))
        .arg(edition);
}

bool IsOS64Bit()
{
    return GetOSVersionText().contains(QStringLiteral("64"));
}

QString GetOSArchText()
{
    return IsOS64Bit() ? QStringLiteral("x64") : QStringLiteral("x86");
}

QString GetBuildArchText()
{
    // The pointer size tells how this program was built, which can differ from the system it runs
    // on.
    return sizeof(void*) == 8 ? QStringLiteral("x64") : QStringLiteral("x86");
}

QString GetAppVersionText()
{
    return GetFileVersionText(ApplicationFilePath()) + QStringLiteral(" (") + GetBuildArchText() + u')';
}

QString GetAccessPath()
{
    return QString();
}
QString GetExcelPath()
{
    return QString();
}
QString GetAccessVersionText()
{
    return QString();
}
QString GetExcelVersionText()
{
    return QString();
}
QString GetAccessArchText()
{
    return QString();
}
QString GetExcelArchText()
{
    return QString();
}

QString GetFileVersionDescription(const QString& file)
{
    const TVersionParts v = SplitVersionText(GetFileVersionText(file));
    if (v.Major == u"x")
        return QString();
    return QStringLiteral("v%1.%2.%3 build %4").arg(v.Major, v.Minor, v.Release, v.Build);
}

QString GetFileArchText(const QString& file)
{
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
        return QStringLiteral("x86");
    // Twenty bytes reach just past the two-byte machine field at offsets 18 and 19, stored low
    // byte first, so 62 reads as 62, 0. The signature below is split into two literals because "E"
    // would otherwise be taken as a further digit of the hex escape.
    const QByteArray head = f.read(20);
    // ELF, 64-bit class, machine x86-64 (62).
    if (head.size() == 20 &&
        head.startsWith("\x7F"
                        "ELF") &&
        head[4] == 2 && static_cast<unsigned char>(head[18]) == 62 && head[19] == 0)
        return QStringLiteral("x64");
    return QStringLiteral("x86");
}

double GetDpiScale()
{
    // A program without a GUI application has no screen to ask and gets 1.0. With one, 96 dots per
    // inch is scale 1 and 144 is 1.5.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = QGuiApplication::primaryScreen())
            return screen->logicalDotsPerInchX() / 96.0;
    return 1.0;
}

QString GetSystemLanguageName()
{
    return QLocale::languageToString(QLocale::system().language()).left(255);
}

QChar GetSystemDecimalSeparator()
{
    const QString sep = QLocale().decimalPoint();
    return sep.isEmpty() ? QChar(u'.') : sep[0];
}

static QString StandardFolder(QStandardPaths::StandardLocation location)
{
    QString dir = QStandardPaths::writableLocation(location);
    if (dir.isEmpty())
        return QString();
    QDir().mkpath(dir);
    // The size test keeps the root folder "/" from becoming an empty text.
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return dir;
}

QString GetAppDataRoot()
{
    return StandardFolder(QStandardPaths::GenericDataLocation);
}

QString GetDocumentsDir()
{
    const QString docs = StandardFolder(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

QString GetAppDataDir(const QString& name)
{
    const QString dir = GetAppDataRoot() + u'/' + name;
    // mkdir makes one level only, so the root must be there already; GetAppDataRoot has just asked
    // for it. The name must therefore be a single folder name, unless its upper folders exist.
    if (!QFileInfo(dir).isDir() && !QDir().mkdir(dir))
        throw Exception(QStringLiteral("Cannot create \"%1\"").arg(dir));
    return dir + u'/';
}

QString GetProductDocumentsDir()
{
    const QString dir = GetDocumentsDir() + QStringLiteral("/" LVX_PRODUCT_NAME);
    QDir().mkpath(dir);
    return dir + u'/';
}

QString GetExceptionLogPath(const QString& name)
{
    return GetAppDataDir(name) + QStringLiteral("exception.log");
}

QString RunCommandCapture(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The command reads from this program's own standard input, and its error output is merged
    // with its normal output into the one returned text.
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    // A program that cannot be started gives the same empty text as one that prints nothing.
    if (!process.waitForStarted())
        return QString();
    // -1 lifts the default limit of 30 seconds, so the call blocks until the command ends, however
    // long it runs.
    process.waitForFinished(-1);
    return QString::fromLocal8Bit(process.readAll());
}

bool IsPortListening(int port)
{
    QTcpServer probe;
    // Tries to take the port on the local address itself and reads a failure as the port being in
    // use. The probe closes when it goes out of scope, which frees the port again.
    return !probe.listen(QHostAddress::LocalHost, static_cast<quint16>(port));
}

void AppendToUserPath(const QString& folder)
{
    const QString key = QStringLiteral("Environment");
    const QString old = Registry::ReadString(key, QStringLiteral("Path")).value_or(QString());
    if (!old.contains(folder)) {
        const QString path = old.isEmpty() ? folder : old + QDir::listSeparator() + folder;
        Registry::WriteString(key, QStringLiteral("Path"), path);
    }
    // The stored value does not reach a process that is already running, so its own PATH is
    // extended too, and commands started from here on find the folder.
    QString processPath = qEnvironmentVariable("PATH");
    if (!processPath.split(QDir::listSeparator()).contains(folder)) {
        processPath = processPath.isEmpty() ? folder : processPath + QDir::listSeparator() + folder;
        qputenv("PATH", processPath.toLocal8Bit());
    }
}
