#pragma once

#include <QLabel>
#include <QUrl>
#include <functional>

// A label that acts as a link: blue and underlined text, or an image, with
// a hand cursor. A click (or Space or Enter when it has the focus) emits
// Clicked; when URL is set it also opens that address with the user's
// program for it and turns purple.
class THyperLink : public QLabel {
    Q_OBJECT
public:
    explicit THyperLink(QWidget* parent = nullptr);
    explicit THyperLink(const QString& caption, QWidget* parent = nullptr);

    // A web address, a "mailto:" address or a local file; empty: the click
    // only emits Clicked.
    QString URL;

    // What OpenUrl answers, as the desktop's open command of the original
    // platform numbered it.
    static constexpr int OpenSucceeded = 33;
    static constexpr int FileNotFound = 2;
    static constexpr int NoAssociation = 31;

    // Opens the address with the user's program for it. A failure is shown
    // in a message box ("The specified file was not found." for a local
    // file that does not exist, "There is no application associated with
    // the given filename extension." when nothing opens it, each followed
    // by a line with the file's path or the address) and returned.
    static int OpenUrl(const QString& address);

    // What hands an address to the desktop; tests put their own in, so
    // nothing is launched. Returns the one it replaces; an empty one
    // restores the desktop's.
    using TUrlOpener = std::function<bool(const QUrl&)>;
    static TUrlOpener SetUrlOpener(TUrlOpener opener);

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Click();
};
