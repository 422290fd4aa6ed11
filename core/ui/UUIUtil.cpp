/*
 * Small helpers for widget code: looking up child objects by name, adding named buttons, opening
 * help pages, showing a wait cursor and choosing a fixed-pitch font. The help functions build on
 * each other: ShowHelpTopic asks HelpFolder, which returns the folder given to SetHelpFolder or,
 * while that is empty, has HelpFolderOf work one out again on each call. That folder is a single
 * value for the whole process, kept without a lock.
 */
#include "core/ui/UUIUtil.h"

#include "core/dialogs/UDialogs.h"
#include "core/ui/UHyperLink.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPushButton>
#include <QUrl>

QObject* FindComponentByName(const QObject* owner, const QString& name)
{
    if (!owner || name.isEmpty())
        return nullptr;
    return owner->findChild<QObject*>(name);
}

QObject* FindComponentOrRaise(const QObject* owner, const QString& name)
{
    if (QObject* found = FindComponentByName(owner, name))
        return found;
    throw Exception(QStringLiteral("Can not find '") + name + QStringLiteral("' in '") +
                    (owner ? owner->objectName() : QString()) + u'\'');
}

QPushButton* AddPushButton(QWidget* owner, QBoxLayout* layout, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, owner);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

namespace {
QString& HelpFolderSetting()
{
    static QString folder;
    return folder;
}
} // namespace

QString HelpFolderOf(const QString& programFolder)
{
    const QDir folder(programFolder);
    const QString beside = folder.filePath(QStringLiteral("help"));
    if (QFileInfo(beside).isDir())
        return beside;
    // cleanPath folds the ".." step, so a program in /opt/x/bin gets /opt/x/share/lantrovex/help.
    const QString installed = QDir::cleanPath(folder.filePath(QStringLiteral(LVX_INSTALLED_HELP)));
    return QFileInfo(installed).isDir() ? installed : beside;
}

QString HelpFolder()
{
    if (HelpFolderSetting().isEmpty())
        return HelpFolderOf(QCoreApplication::applicationDirPath());
    return HelpFolderSetting();
}

void SetHelpFolder(const QString& folder)
{
    HelpFolderSetting() = folder;
}

void ShowHelpTopic(const QString& topic)
{
    const QString page = QDir(HelpFolder()).filePath(topic);
    if (!QFileInfo(page).isFile()) {
        ShowMessage(QStringLiteral("The help page \"%1\" is missing.").arg(QDir::toNativeSeparators(page)));
        return;
    }
    THyperLink::OpenUrl(page);
}

TBusyCursor::TBusyCursor()
{
    // Null both without an application object and under a plain QCoreApplication, where no cursor
    // exists to be changed.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor()
{
    // Qt keeps override cursors on a stack, so each scope removes its own and the wait cursor
    // stays until the outermost scope ends.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
}

QFont FixedPitchFont()
{
    QFont font = QFontDatabase::hasFamily(QStringLiteral("Courier New"))
                     ? QFont(QStringLiteral("Courier New"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}
