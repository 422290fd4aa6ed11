// The help pages as the built program finds them (help/ beside it): every
// page is reached from the contents, and no link leads nowhere.
#include "core/ui/UUIUtil.h"

#include "TestUtil.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The local pages a page links to, as paths relative to the help folder.
QStringList LinksOf(const QString& help, const QString& page)
{
    static const QRegularExpression href(QStringLiteral(R"(href="([^"#]*)(#[^"]*)?")"));
    const QString text = QString::fromUtf8(ReadFileBytes(QDir(help).filePath(page)));
    const QString folder = QFileInfo(page).path();
    QStringList links;
    for (const QRegularExpressionMatch& match : href.globalMatch(text)) {
        const QString target = match.captured(1);
        if (!target.isEmpty() && !target.contains(u':'))
            links << QDir::cleanPath(folder + u'/' + target);
    }
    return links;
}

TEST(HelpPagesTest, EveryPageBesideTheBuiltProgramIsReachedFromTheContentsAndEveryLinkLeadsToAPage)
{
    const QString help = HelpFolderOf(QFileInfo(QStringLiteral(LVX_PROGRAM)).absolutePath());
    ASSERT_TRUE(QFileInfo(QDir(help).filePath(QStringLiteral("index.html"))).isFile()) << help.toStdString();
    QSet<QString> pages;
    QDirIterator it(help, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages << QDir(help).relativeFilePath(it.next());
    // The desktop pages a user needs, besides the main window and the logon.
    for (const char* page :
         {"wizards.html", "sessions.html", "commandline.html", "rejected.html", "sqlwindow.html", "tasks.html"})
        EXPECT_TRUE(pages.contains(QString::fromUtf8(page))) << page;

    QSet<QString> reached{QStringLiteral("index.html")};
    QStringList queue{QStringLiteral("index.html")};
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        for (const QString& link : LinksOf(help, page)) {
            EXPECT_TRUE(pages.contains(link)) << page.toStdString() << " links to the missing " << link.toStdString();
            if (pages.contains(link) && !reached.contains(link)) {
                reached << link;
                queue << link;
            }
        }
    }
    // The logon form opens its side's page by itself.
    for (const QString& page : pages)
        EXPECT_TRUE(reached.contains(page) || page.startsWith(QStringLiteral("logon/")))
            << page.toStdString() << " is reached from no page";
}

} // namespace
