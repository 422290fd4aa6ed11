#pragma once

#include "core/text/UStringList.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class THyperLink;
class TWebRequest;
class QLabel;

// "Error Message": the error, a picture of the window that was active and
// the debug log, which the user may send to the report service with a
// description of the system. The service's HTML answer (known solutions)
// is then shown in a browser window.
class TExceptionReportDlg : public QDialog {
    Q_OBJECT
public:
    explicit TExceptionReportDlg(QWidget* parent = nullptr);
    ~TExceptionReportDlg() override;

    // The error text.
    QString Message;
    // The fields of the report in the order they are sent; an empty value
    // is no field.
    TStringList Values;
    // What the report service answered; empty until a report was sent.
    QString AnswerHtml;

    void SetMessage(const QString& text);
    // A picture file, shown and sent when the box is checked; none when empty.
    void SetScreenshot(const QString& path);
    // Fills the fields, looks for an Office driver hint, shows the dialog
    // modally; returns how it was closed.
    int Execute();
    // Posts the report. The debug log is cleared only when the service took
    // a report that held it; a failure is shown, keeps the log and leaves
    // no answer. Closing the dialog meanwhile stops the request, silently.
    void SendReport();

    // The whole report of an error: a picture of the active window, the
    // dialog, then the answer page (maximised when a hint was found).
    static void ShowReport(const QString& message);
    // The file of the last report's picture; empty when it had none.
    static QString ScreenshotPath;

    // Closing the dialog (close box, Escape, Close) while the report goes
    // out stops the request.
    void reject() override;

private:
    void BuildControls();
    void FillValues();
    void SendAndClose();
    // Posts the fields; the failure's text, empty on success.
    QString PostReport();
    void SetBusy(bool busy);

    QPointer<QLabel> m_message;
    QPointer<THyperLink> m_notify;
    QPointer<QCheckBox> m_includeScreenshot;
    QPointer<THyperLink> m_screenshot;
    QPointer<QCheckBox> m_includeLog;
    QPointer<QPlainTextEdit> m_log;
    QPointer<QPushButton> m_send;
    QPointer<QPushButton> m_close;
    QString m_screenshotPath;
    // The request while the report goes out (not owned); none otherwise.
    TWebRequest* m_request = nullptr;
    // The last sending was stopped by closing the dialog.
    bool m_stopped = false;
};
