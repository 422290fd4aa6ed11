#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Takes the local pages (help) the program asks the desktop to open, for
// its lifetime, instead of a browser.
class TestUrlCatcher : public QObject {
    Q_OBJECT
public:
    TestUrlCatcher();
    ~TestUrlCatcher() override;

    QList<QUrl> Urls;

public slots:
    void Open(const QUrl& url);
};
