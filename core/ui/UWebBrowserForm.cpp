/*
 * Displays HTML held in memory in a modal window without letting the browser load or navigate by
 * itself. ShowHtml sets the base address, loads the text and runs the form through Dialogs().
 * While the text is laid out, resource requests are answered with blank data. A clicked link goes
 * to OpenLink, which resolves it and passes on only web and mail addresses.
 */
#include "core/ui/UWebBrowserForm.h"

#include "core/dialogs/UDialogs.h"
#include "core/log/ULog.h"
#include "core/ui/UHyperLink.h"

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>

TWebBrowser::TWebBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // With both off a click only emits anchorClicked, which leaves the decision to OpenLink.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TWebBrowser::OpenLink);
}

QVariant TWebBrowser::loadResource(int type, const QUrl&)
{
    // Never a null answer: the document would then read a local file of
    // that name itself, and an image handler given no picture loads one.
    if (type == QTextDocument::ImageResource) {
        QImage nothing(1, 1, QImage::Format_ARGB32);
        nothing.fill(Qt::transparent);
        return nothing;
    }
    return QVariant(QByteArray());
}

void TWebBrowser::OpenLink(const QUrl& link)
{
    const QUrl url = document()->baseUrl().resolved(link);
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto")
        THyperLink::OpenUrl(url.toString());
    else
        LogDebug(QStringLiteral("Link not opened: ") + url.toString());
}

TWebBrowserForm::TWebBrowserForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Web Browser"));
    m_browser = new TWebBrowser(this);
    m_browser->setObjectName(QStringLiteral("WebBrowser"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(584, 362);
}

QString HtmlDocumentText(const QString& html)
{
    const QString text = html.trimmed();
    return text.startsWith(QStringLiteral("<html>")) ? text : QStringLiteral("<html>") + text;
}

void LoadHtmlText(QTextBrowser& browser, const QString& html)
{
    browser.setHtml(HtmlDocumentText(html));
}

void ShowHtml(const QString& html, bool maximized, const QUrl& baseUrl)
{
    // The form lives on this stack frame, so nothing may keep a pointer to it after ShowModal
    // returns.
    TWebBrowserForm form(QApplication::activeWindow());
    form.WebBrowser()->document()->setBaseUrl(baseUrl);
    LoadHtmlText(*form.WebBrowser(), html);
    if (maximized)
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
    Dialogs().ShowModal(form);
}
