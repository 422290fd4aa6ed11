/*
 * Collects an error message, system details, a picture and the debug log into named fields, and
 * posts them as a multipart form. ShowReport drives the sequence: it captures the active window,
 * runs the dialog, then shows the service's answer. Execute fills the fields before the dialog
 * opens, while SendReport adds the picture and log only at sending, when the check boxes are
 * final. PostReport and reject share m_request and m_stopped, which let the dialog be closed while
 * a request is under way.
 */
#include "core/ui/UExceptionReportDlg.h"

#include "core/app/UApp.h"
#include "core/app/UOfficeVersionSolution.h"
#include "core/dialogs/UDialogs.h"
#include "core/log/UDebugHelper.h"
#include "core/log/ULog.h"
#include "core/system/USystemUtil.h"
#include "core/ui/UCaptureScreen.h"
#include "core/ui/UHyperLink.h"
#include "core/ui/UWebBrowserForm.h"
#include "core/web/UWebUtil.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHttpMultiPart>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

QString TExceptionReportDlg::ScreenshotPath;

namespace {

const QSize ScreenshotBox(480, 270);

// "version (architecture)"; nothing when the program is not there.
QString OfficeVersionText(const QString& version, const QString& arch)
{
    return version.isEmpty() ? QString() : QStringLiteral("%1 (%2)").arg(version, arch);
}

QString SystemInfoText()
{
    // The static base information serves when an error is reported while there is no AppInstance.
    return AppInstance ? AppInstance->SystemInfo() : TApp::BaseSystemInfo();
}

QByteArray PictureContentType(const QString& path)
{
    const QString lower = path.toLower();
    if (lower.contains(QStringLiteral("jpg")))
        return "mime/jpeg";
    if (lower.contains(QStringLiteral("gif")))
        return "mime/gif";
    if (lower.contains(QStringLiteral("png")))
        return "mime/png";
    // An empty type makes PicturePart leave out the Content-Type header.
    return QByteArray();
}

QByteArray Disposition(const QString& name)
{
    return "form-data; name=\"" + name.toUtf8() + '"';
}

QHttpPart PicturePart(const QString& name, const QString& path)
{
    QFile file(path);
    // ReportBody runs inside PostReport's try block, so a picture that cannot be read ends the
    // sending with this text before anything is posted.
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    QHttpPart part;
    part.setRawHeader("Content-Disposition",
                      Disposition(name) + "; filename=\"" + QFileInfo(path).fileName().toUtf8() + '"');
    const QByteArray type = PictureContentType(path);
    if (!type.isEmpty())
        part.setRawHeader("Content-Type", type);
    // The bytes are copied into the part, so it does not depend on the local QFile, which closes
    // on return.
    part.setBody(file.readAll());
    return part;
}

QHttpPart TextPart(const QString& name, const QString& value)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", Disposition(name));
    part.setRawHeader("Content-Type", "text/plain; charset=UTF-8");
    part.setRawHeader("Content-Transfer-Encoding", "8bit");
    part.setBody(value.toUtf8());
    return part;
}

// The fields in their order: a field named like "screenshot" is the file
// its value names, every other one a text.
std::unique_ptr<QHttpMultiPart> ReportBody(const TStringList& values)
{
    // The unique_ptr frees the parts already built if PicturePart raises on a later field.
    auto body = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (int i = 0; i < values.Count(); ++i) {
        const QString name = values.Names(i);
        const QString value = values.ValueFromIndex(i);
        body->append(name.toLower().contains(QStringLiteral("screenshot")) ? PicturePart(name, value)
                                                                           : TextPart(name, value));
    }
    return body;
}

QPixmap ScreenshotPreview(const QString& path)
{
    const QPixmap picture(path);
    // The proportions are kept within the box: a 1920x1080 picture becomes 480x270, a 1000x1000
    // one 270x270. A null picture is returned as it is, since there is nothing to scale.
    return picture.isNull() ? picture : picture.scaled(ScreenshotBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

TExceptionReportDlg::TExceptionReportDlg(QWidget* parent) : QDialog(parent)
{
    // The controls must exist before the log text can be put into m_log.
    BuildControls();
    m_log->setPlainText(TDebugHelper::GetLogText());
}

TExceptionReportDlg::~TExceptionReportDlg() = default;

void TExceptionReportDlg::BuildControls()
{
    setWindowTitle(QStringLiteral("Error Message"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setWordWrap(true);
    // Plain text keeps an error message that contains angle brackets from being interpreted as
    // markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setMinimumWidth(ScreenshotBox.width());

    m_notify = new THyperLink(QStringLiteral("Report error and search the solution"), this);
    m_notify->setObjectName(QStringLiteral("lblNotify"));
    m_notify->setWordWrap(true);
    connect(m_notify, &THyperLink::Clicked, this, [this] {
        m_notify->setCursor(Qt::WaitCursor);
        SendAndClose();
    });

    m_includeScreenshot = new QCheckBox(QStringLiteral("Include Screenshot"), this);
    m_includeScreenshot->setObjectName(QStringLiteral("chkScreenshot"));
    m_includeScreenshot->setChecked(true);
    m_screenshot = new THyperLink(this);
    m_screenshot->setObjectName(QStringLiteral("imgScreenshot"));
    m_screenshot->setAlignment(Qt::AlignCenter);
    connect(m_includeScreenshot, &QCheckBox::toggled, m_screenshot, &QWidget::setVisible);

    m_includeLog = new QCheckBox(QStringLiteral("Include Log"), this);
    m_includeLog->setObjectName(QStringLiteral("chkLog"));
    m_includeLog->setChecked(true);
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("memLog"));
    m_log->setReadOnly(true);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_log->setFixedHeight(140);
    connect(m_includeLog, &QCheckBox::toggled, m_log, &QWidget::setVisible);

    m_send = new QPushButton(QStringLiteral("Send Report"), this);
    m_send->setObjectName(QStringLiteral("OKBtn"));
    m_send->setDefault(true);
    connect(m_send, &QPushButton::clicked, this, &TExceptionReportDlg::SendAndClose);
    m_send->setFocus();
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("CancelBtn"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_send);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_notify);
    layout->addWidget(m_includeScreenshot);
    layout->addWidget(m_screenshot);
    layout->addWidget(m_includeLog);
    layout->addWidget(m_log);
    layout->addLayout(buttons);
    // The dialog stays at its layout's size hint, so it shrinks or grows when a check box hides or
    // shows the picture or the log.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TExceptionReportDlg::SetMessage(const QString& text)
{
    Message = text;
}

void TExceptionReportDlg::SetScreenshot(const QString& path)
{
    m_screenshotPath = path;
    m_screenshot->URL = path;
    // An empty pixmap removes the picture of an earlier call.
    m_screenshot->setPixmap(path.isEmpty() ? QPixmap() : ScreenshotPreview(path));
    m_includeScreenshot->setChecked(!path.isEmpty());
    // Set explicitly because toggled is emitted only on a change: the box starts checked, so a
    // first call with a path emits nothing.
    m_screenshot->setVisible(!path.isEmpty());
}

int TExceptionReportDlg::Execute()
{
    // Only the label is shortened; Message stays whole for the report fields and for the hint
    // search below.
    const QString shown =
        Message.startsWith(QStringLiteral("Assertion failure")) ? QStringLiteral("Assertion failure") : Message;
    m_message->setText(shown);
    m_message->setToolTip(shown);
    // Message must be set by now, because its text is copied into the "info" and "msg" fields
    // here.
    FillValues();
    TOfficeVersionSolution solution;
    // The log is searched only when the message itself gives no hint.
    if (solution.Solve(Message) || solution.Solve(TDebugHelper::GetLogText())) {
        m_notify->setText(solution.Hint);
        m_notify->setToolTip(solution.Hint);
        // The keyword is sent with the report, and ShowReport reads it back after the dialog
        // closes to choose how the answer is shown.
        Values.SetValue(QStringLiteral("keyword"), solution.Keyword);
    }
    return Dialogs().ShowModal(*this);
}

void TExceptionReportDlg::FillValues()
{
    Values.SetValue(QStringLiteral("app_name"), QStringLiteral(LVX_PRODUCT_NAME));
    Values.SetValue(QStringLiteral("os_version"), GetOSVersionText());
    Values.SetValue(QStringLiteral("app_version"), GetAppVersionText());
    Values.SetValue(QStringLiteral("access_version"), OfficeVersionText(GetAccessVersionText(), GetAccessArchText()));
    Values.SetValue(QStringLiteral("excel_version"), OfficeVersionText(GetExcelVersionText(), GetExcelArchText()));
    Values.SetValue(QStringLiteral("info"), QStringLiteral("Exception: ") + Message + QStringLiteral("\r\n\r\n") +
                                                QStringLiteral("System Info: ") + SystemInfoText());
    Values.SetValue(QStringLiteral("msg"), Message);
}

void TExceptionReportDlg::SendReport()
{
    const bool withScreenshot = m_includeScreenshot->isChecked() && !m_screenshotPath.isEmpty();
    // Set at each sending, also to an empty value, so that a choice made for an earlier sending
    // does not linger in Values.
    Values.SetValue(QStringLiteral("screenshot"), withScreenshot ? m_screenshotPath : QString());
    // The log is read anew here, so it can hold lines added since the constructor filled m_log.
    const QString log = m_includeLog->isChecked() ? TDebugHelper::GetLogText() : QString();
    Values.SetValue(QStringLiteral("log"), log);
    // Reset before the request starts, as reject may set it before PostReport returns.
    m_stopped = false;
    SetBusy(true);
    const QString error = PostReport();
    SetBusy(false);
    // Stopped by closing the dialog: the user knows, and the log stays.
    if (m_stopped)
        return;
    if (!error.isEmpty()) {
        ShowMessage(error);
        return;
    }
    // Reached only after a successful post. A log the user chose not to include is empty here, and
    // the stored one is kept.
    if (!log.isEmpty())
        TDebugHelper::ClearLog();
}

QString TExceptionReportDlg::PostReport()
{
    // Cleared first, so a failed sending cannot leave the answer of an earlier one for ShowReport
    // to display.
    AnswerHtml.clear();
    try {
        TWebRequest request;
        m_request = &request;
        // Clears the pointer on return and on exception alike. Being declared after request, the
        // guard runs before request is destroyed, so reject never finds a dangling pointer.
        const auto forget = qScopeGuard([this] { m_request = nullptr; });
        request.Post(WebServiceUrl(TWebService::ReportService), ReportBody(Values));
        request.Wait();
        AnswerHtml = QString::fromUtf8(request.Body());
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    }
    return QString();
}

void TExceptionReportDlg::SendAndClose()
{
    SendReport();
    // A stopped dialog has already been closed by reject, and accept would change its result.
    // After a failure that was shown, the dialog still closes as accepted.
    if (!m_stopped)
        accept();
}

void TExceptionReportDlg::SetBusy(bool busy)
{
    // Close stays: it stops the sending.
    const QList<QWidget*> controls{m_send, m_notify, m_includeScreenshot, m_includeLog};
    for (QWidget* control : controls)
        control->setEnabled(!busy);
}

void TExceptionReportDlg::reject()
{
    if (m_request) {
        // Set before Abort, so that SendReport sees the stop as the user's own and does not show
        // the abort text as an error.
        m_stopped = true;
        m_request->Abort(QStringLiteral("Sending the report was stopped."));
    }
    QDialog::reject();
}

void TExceptionReportDlg::ShowReport(const QString& message)
{
    // Without this, a failed capture or a missing active window would leave the previous report's
    // picture attached.
    ScreenshotPath.clear();
    // Taken before the dialog exists, so the picture shows the window the user was working in,
    // which also becomes the dialog's parent.
    QWidget* active = QApplication::activeWindow();
    if (active) {
        try {
            const QString path = GetAppDataDir(QStringLiteral(LVX_PRODUCT_NAME)) + QStringLiteral("screenshot.jpg");
            if (CaptureScreenArea(*active, path))
                ScreenshotPath = path;
        } catch (const std::exception& e) {
            // A failed capture is only logged, and the error is still reported without a picture.
            LogDebug(QStringLiteral("No screenshot: ") + ExceptionMessage(e));
        }
    }
    QString keyword;
    QString answer;
    {
        // The inner block destroys the dialog before the answer page opens, so keyword and answer
        // are copied out of it first.
        TExceptionReportDlg dialog(active);
        dialog.SetMessage(message);
        dialog.SetScreenshot(ScreenshotPath);
        dialog.Execute();
        keyword = dialog.Values.Values(QStringLiteral("keyword"));
        answer = dialog.AnswerHtml;
    }
    // The answer is empty when nothing was sent or the sending failed, and then no page opens.
    if (!answer.isEmpty())
        ShowHtml(answer, !keyword.isEmpty(), QUrl(WebServiceAddress(TWebService::ReportService)));
}
