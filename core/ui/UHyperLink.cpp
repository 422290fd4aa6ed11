#include "core/ui/UHyperLink.h"

#include "core/dialogs/UDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {

THyperLink::TUrlOpener& Opener()
{
    static THyperLink::TUrlOpener opener;
    return opener;
}

void SetTextColor(QLabel& label, const QColor& color)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

// An address with a scheme of its own ("https:", "mailto:") is taken as
// it is; anything else is a local file.
QUrl AddressUrl(const QString& address)
{
    const QUrl url(address);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(address);
}

} // namespace

THyperLink::THyperLink(QWidget* parent) : THyperLink(QString(), parent) {}

THyperLink::THyperLink(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setTextFormat(Qt::PlainText);
    QFont linkFont = font();
    linkFont.setUnderline(true);
    setFont(linkFont);
    SetTextColor(*this, Qt::blue);
}

int THyperLink::OpenUrl(const QString& address)
{
    const QUrl url = AddressUrl(address);
    // The message names what was to be opened: a user without a browser
    // can still open the file by hand.
    const QString named = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        ShowMessage(QStringLiteral("The specified file was not found.\n") + named);
        return FileNotFound;
    }
    const bool opened = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        ShowMessage(QStringLiteral("There is no application associated with the given filename extension.\n") + named);
        return NoAssociation;
    }
    return OpenSucceeded;
}

THyperLink::TUrlOpener THyperLink::SetUrlOpener(TUrlOpener opener)
{
    std::swap(Opener(), opener);
    return opener;
}

void THyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
    QLabel::mouseReleaseEvent(event);
}

void THyperLink::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void THyperLink::Click()
{
    const QPointer<THyperLink> self(this);
    emit Clicked();
    // What the click ran may have closed the window and the link with it.
    if (!self || URL.isEmpty())
        return;
    OpenUrl(URL);
    SetTextColor(*this, QColor(0x80, 0x00, 0x80));
}
