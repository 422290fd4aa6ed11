/*
 * Registers itself as Qt's handler for file URLs while alive, appending each to Urls.
 */
#include "TestUrlCatcher.h"

#include <QDesktopServices>

TestUrlCatcher::TestUrlCatcher()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open");
}

TestUrlCatcher::~TestUrlCatcher()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void TestUrlCatcher::Open(const QUrl& url)
{
    Urls << url;
}
