/*
 * Asks the version service for the latest version and tells the user about it in a dialog. Start
 * creates the one running check, Begin sends the request, and Conclude takes the answer or the
 * error, shows what the kind of check calls for, stores the day and ends the check. The automatic
 * path first passes IsAutomaticCheckDue, which reads and also writes the settings that the
 * dialog's check box and Conclude write. The notice's version fields must be set before one of its
 * Fill methods is called.
 */
#include "core/ui/UNotifyUpdateDlg.h"

#include "core/dialogs/UDialogs.h"
#include "core/log/ULog.h"
#include "core/settings/URegistryUtil.h"
#include "core/system/UVersionUtil.h"
#include "core/text/UStringUtil.h"
#include "core/ui/UHyperLink.h"
#include "core/web/UWebUtil.h"
#include "platform/Exception.h"
#include "platform/settings/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString Product = QStringLiteral(LVX_PRODUCT_NAME);

QString NotNotifyUpdate()
{
    return QString::fromUtf16(NotNotifyUpdateName);
}

QString CheckUpdateDate()
{
    return QString::fromUtf16(CheckUpdateDateName);
}

void WriteCheckUpdateDate(const QDate& day)
{
    WriteRegistryString(ProductRegistryKey(), CheckUpdateDate(), day.toString(QStringLiteral("yyyyMMdd")));
}

// The service is sent the text of GetFileVersionText, while its answer is later compared with the
// "major.minor" that Begin stores.
QUrl VersionQueryUrl()
{
    return WithQuery(
        WebServiceUrl(TWebService::VersionService),
        {{QStringLiteral("product"), Product}, {QStringLiteral("version"), GetFileVersionText(ApplicationFilePath())}});
}

// The page's address, or with the product key; empty when it is not set.
QString PageAddress(TWebService page, bool withProduct)
{
    const QString address = WebServiceAddress(page);
    if (address.isEmpty() || !withProduct)
        return address;
    return WithQuery(QUrl(address), {{QStringLiteral("product"), Product}}).toString();
}

} // namespace

TNotifyUpdateDlg::TNotifyUpdateDlg(QWidget* parent) : QDialog(parent)
{
    BuildControls();
}

void TNotifyUpdateDlg::BuildControls()
{
    setWindowTitle(QStringLiteral("Upgrade Notify"));
    setAutoFillBackground(true);
    QPalette cream = palette();
    cream.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
    setPalette(cream);

    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("lblHeader"));
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_header->setMinimumWidth(420);
    m_notify = new QLabel(this);
    m_notify->setObjectName(QStringLiteral("lblNotify"));
    m_link = new THyperLink(this);
    m_link->setObjectName(QStringLiteral("lblLink"));
    m_notShow = new QCheckBox(QStringLiteral("Do not remind me again"), this);
    m_notShow->setObjectName(QStringLiteral("chkNotShow"));
    m_notShow->setChecked(TextToBool(ReadRegistryString(ProductRegistryKey(), NotNotifyUpdate())));
    // The clicked signal comes from the user's click and not from setChecked, so opening the
    // notice does not write the setting.
    connect(m_notShow, &QCheckBox::clicked, this, [](bool checked) {
        WriteRegistryString(ProductRegistryKey(), NotNotifyUpdate(),
                            checked ? QStringLiteral("-1") : QStringLiteral("0"));
    });
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // Enter closes the notice rather than opening the link.
    m_close->setFocus();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_notShow);
    bottom->addStretch();
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(m_header);
    layout->addWidget(m_notify);
    layout->addWidget(m_link);
    layout->addSpacing(8);
    layout->addLayout(bottom);
    // The dialog follows the size its layout asks for, so it fits the texts that the Fill methods
    // set after it was built.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TNotifyUpdateDlg::FillAvailable()
{
    // Both values go into one arg call, so a percent sign in the service's answer is not taken for
    // a place to fill.
    m_header->setText(QStringLiteral("Updates are available for %1, version %2").arg(Product, LatestVersion));
    m_notify->setText(QStringLiteral("Please download and install latest version from "));
    // With no address set, both the URL and the link's text are empty, and a click on it opens
    // nothing.
    m_link->URL = PageAddress(TWebService::ProductPage, false);
    m_link->setText(m_link->URL);
}

void TNotifyUpdateDlg::FillLatest()
{
    m_header->setText(QStringLiteral("This is the latest version (%1) of %2").arg(CurrentVersion, Product));
    m_notify->setText(QStringLiteral("You can see update news on this page: "));
    m_link->URL = PageAddress(TWebService::UpdateNewsPage, true);
    m_link->setText(m_link->URL);
}

QPointer<TUpdateCheck> TNotifyUpdateDlg::NotifyUpdate()
{
    // The question is not free of effects: it may write the reminder setting or the day of the
    // last check, so ask it once per start.
    if (!IsAutomaticCheckDue(QDateTime::currentDateTime()))
        return nullptr;
    return TUpdateCheck::Start(TUpdateCheck::TKind::Automatic);
}

QPointer<TUpdateCheck> TNotifyUpdateDlg::CheckUpdate()
{
    return TUpdateCheck::Start(TUpdateCheck::TKind::Manual);
}

QPointer<TUpdateCheck> TUpdateCheck::s_running;

TUpdateCheck::TUpdateCheck(TKind kind) : QObject(QCoreApplication::instance()), m_kind(kind) {}

QPointer<TUpdateCheck> TUpdateCheck::Start(TKind kind)
{
    // One check at a time: a second click would bring a second notice. The
    // user's asking makes a waiting automatic check answer either way.
    if (s_running) {
        if (kind == TKind::Manual)
            s_running->m_kind = TKind::Manual;
        return s_running;
    }
    QPointer<TUpdateCheck> check = new TUpdateCheck(kind);
    // This must come before Begin, which can conclude the check at once when the address cannot be
    // built. Conclude then clears the pointer, and setting it afterwards would register a check
    // that has already ended.
    s_running = check;
    check->Begin();
    return check;
}

void TUpdateCheck::Begin()
{
    CurrentVersion = GetMajorMinorVersion(ApplicationFilePath());
    QUrl url;
    try {
        // A failure to build the address ends the check in the same way as a failed request, so it
        // is reported and cleaned up in one place.
        url = VersionQueryUrl();
    } catch (const std::exception& e) {
        Conclude(ExceptionMessage(e), QString());
        return;
    }
    m_request = new TWebRequest(this);
    // Connected before Get, so that the end of the request cannot be missed. An empty error text
    // means that the request succeeded.
    connect(m_request, &TWebRequest::Finished, this, [this] { Conclude(m_request->ErrorText(), m_request->Text()); });
    m_request->Get(url);
}

void TUpdateCheck::Conclude(const QString& error, const QString& answer)
{
    // After an error the running version stands in for the answer. It is not newer than itself, so
    // no update is offered.
    LatestVersion = error.isEmpty() ? answer.trimmed() : CurrentVersion;
    try {
        // The kind is read here, not at the start, because Start may have turned a waiting
        // automatic check into a manual one.
        if (!error.isEmpty()) {
            LogDebug(QStringLiteral("Update check: ") + error);
            if (m_kind == TKind::Manual)
                ShowMessage(QStringLiteral("Cannot check for updates: ") + error);
        }
        if (IsNewerVersion(LatestVersion, CurrentVersion))
            ShowNotice(true);
        else if (m_kind == TKind::Manual && error.isEmpty())
            ShowNotice(false);
        // The day is stored after a failed request too, so the automatic check does not try again
        // at each start of that day.
        WriteCheckUpdateDate(QDate::currentDate());
    } catch (const std::exception& e) {
        LogError(ExceptionMessage(e));
    }
    // These steps run after an exception as well, otherwise no further check could start. The
    // pointer is cleared before Finished, so a slot may start a new check, and deletion is put off
    // because this can run inside a signal of the request, which is a child of this object.
    if (s_running == this)
        s_running = nullptr;
    emit Finished();
    deleteLater();
}

void TUpdateCheck::ShowNotice(bool available)
{
    TNotifyUpdateDlg notice(QApplication::activeWindow());
    if (m_kind == TKind::Manual)
        notice.setWindowTitle(QStringLiteral("Check Update"));
    notice.CurrentVersion = CurrentVersion;
    notice.LatestVersion = LatestVersion;
    if (available)
        notice.FillAvailable();
    else
        notice.FillLatest();
    Dialogs().ShowModal(notice);
}

namespace {

// "major.minor" (or "major") as the decimal number the program's versions
// are counted by; nothing for any other text ("nan", "1e1", "-2", "1,8").
std::optional<double> VersionNumber(const QString& text)
{
    static const QRegularExpression version(QStringLiteral(R"(^\d+(\.\d+)?$)"));
    if (!version.match(text).hasMatch())
        return std::nullopt;
    // The C locale reads the dot as the decimal point whatever the user's language. As decimals,
    // "1.75" is above "1.7", and "1.10" equals 1.1 and so is below "1.9".
    return QLocale::c().toDouble(text);
}

} // namespace

bool IsNewerVersion(const QString& latest, const QString& current)
{
    const std::optional<double> answered = VersionNumber(latest);
    const std::optional<double> running = VersionNumber(current);
    return answered && running && *answered > *running;
}

bool IsAutomaticCheckDue(const QDateTime& now)
{
    const QString key = ProductRegistryKey();
    if (!Registry::ValueExists(key, NotNotifyUpdate())) {
        WriteRegistryString(key, NotNotifyUpdate(), QStringLiteral("False"));
        return true;
    }
    if (TextToBool(ReadRegistryString(key, NotNotifyUpdate())))
        return false;
    const QDate last = QDate::fromString(ReadRegistryString(key, CheckUpdateDate()), QStringLiteral("yyyyMMdd"));
    if (!last.isValid()) {
        WriteCheckUpdateDate(now.date());
        return false;
    }
    // Counted from midnight, not from the hour of the check: after a check at 23:00 the next is
    // due just past the following midnight, when more than 86400 seconds have gone by.
    return last.startOfDay().secsTo(now) > 24 * 60 * 60;
}
