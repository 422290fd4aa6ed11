#pragma once

#include <QDialog>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

// Shows an HTML text that came from outside (the report service's answer):
// no script runs and nothing is fetched, not even an image; a link to a
// web page or a mail address opens in the user's program for it, any other
// link does nothing. Relative links are taken against the base address.
class TWebBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit TWebBrowser(QWidget* parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void OpenLink(const QUrl& link);
};

// "Web Browser": one browser filling the window.
class TWebBrowserForm : public QDialog {
    Q_OBJECT
public:
    explicit TWebBrowserForm(QWidget* parent = nullptr);
    TWebBrowser* WebBrowser() const { return m_browser; }

private:
    QPointer<TWebBrowser> m_browser;
};

// The text trimmed, with "<html>" put in front when it does not begin so.
QString HtmlDocumentText(const QString& html);
// Loads HtmlDocumentText into the browser.
void LoadHtmlText(QTextBrowser& browser, const QString& html);
// Shows the text modally in a TWebBrowserForm, maximised when asked.
void ShowHtml(const QString& html, bool maximized, const QUrl& baseUrl = QUrl());
