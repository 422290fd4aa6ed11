#pragma once

#include <QDateTime>
#include <QDialog>
#include <QObject>
#include <QPointer>

class QCheckBox;
class QLabel;
class QPushButton;
class THyperLink;
class TUpdateCheck;
class TWebRequest;

// The notice of an update check: "Upgrade Notify" when an update is
// available (the automatic check), "Check Update" when the user asked.
class TNotifyUpdateDlg : public QDialog {
    Q_OBJECT
public:
    explicit TNotifyUpdateDlg(QWidget* parent = nullptr);

    // The running program's "major.minor" and the service's answer.
    QString CurrentVersion;
    QString LatestVersion;

    // The notice that LatestVersion can be downloaded from the product page.
    void FillAvailable();
    // The notice that CurrentVersion is the latest, with the update news page.
    void FillLatest();

    // The automatic check of the window mode's start, when it is due: the
    // request goes out and this returns; the answer and the notice come
    // later on this thread. Shows nothing unless an update is available.
    // Returns the running check (none when it was not due).
    static QPointer<TUpdateCheck> NotifyUpdate();
    // The check the user asked for: shows the notice either way, or why the
    // check failed.
    static QPointer<TUpdateCheck> CheckUpdate();

private:
    void BuildControls();

    QPointer<QLabel> m_header;
    QPointer<QLabel> m_notify;
    QPointer<THyperLink> m_link;
    QPointer<QCheckBox> m_notShow;
    QPointer<QPushButton> m_close;
};

// One update check: asks the version service for the latest version and
// shows the notice when its answer comes. It belongs to the application
// object, so a check that has not ended is dropped at exit; it deletes
// itself when it has ended. Only one runs at a time.
class TUpdateCheck : public QObject {
    Q_OBJECT
public:
    enum class TKind { Automatic, Manual };
    // Starts a check, or gives the one that has not ended yet; asked for
    // by the user (Manual), that one then answers as a manual check.
    static QPointer<TUpdateCheck> Start(TKind kind);

    QString CurrentVersion;
    QString LatestVersion;

signals:
    void Finished();

private:
    explicit TUpdateCheck(TKind kind);
    void Begin();
    void Conclude(const QString& error, const QString& answer);
    void ShowNotice(bool available);

    TKind m_kind;
    TWebRequest* m_request = nullptr;
    // The check that has not ended yet; none between checks.
    static QPointer<TUpdateCheck> s_running;
};

// Settings of the update check under the product key.
inline constexpr char16_t NotNotifyUpdateName[] = u"NotNotifyUpdate";
inline constexpr char16_t CheckUpdateDateName[] = u"CheckUpdateDate";

// An update is offered only when the answer is a "major.minor" (or a bare
// major) greater, read as a decimal number, than the running version: an
// older, equal ("1.70" for 1.7) or unreadable answer ("nan") is none.
bool IsNewerVersion(const QString& latest, const QString& current);
// Whether the automatic check is due at that moment: on the first run (when
// NotNotifyUpdate is written "False") at once, never when the user asked not
// to be reminded, else when more than a day has passed since the start of
// the day of the last check. A missing or unreadable day of the last check
// is set to today's, and the check is then not due.
bool IsAutomaticCheckDue(const QDateTime& now);
