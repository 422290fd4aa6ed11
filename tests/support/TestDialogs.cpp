/*
 * Swaps in a dialog interface that records each call in its TestDialogs and answers from that
 * object's queues, then puts the previous interface back.
 */
#include "TestDialogs.h"

#include <QAbstractButton>
#include <QDialog>

class TestDialogs::Installed : public IDialogs {
public:
    explicit Installed(TestDialogs& owner) : m_owner(owner) {}

    TModalResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons, TMsgDlgType type) override
    {
        m_owner.Messages << text;
        if (!m_owner.Answers.empty()) {
            const TModalResult answer = m_owner.Answers.front();
            m_owner.Answers.pop_front();
            return answer;
        }
        return TLogOnlyDialogs().MessageBox(text, caption, buttons, type);
    }

    void ShowExceptionReport(const QString& message) override { m_owner.ExceptionReports << message; }

    int ShowModal(QDialog& dialog) override
    {
        m_owner.ModalTitles << dialog.windowTitle();
        if (m_owner.Modals.empty())
            return QDialog::Rejected;
        // Taken off the queue before it runs, so a handler that opens another modal dialog gets
        // the next one.
        const ModalHandler handler = m_owner.Modals.front();
        m_owner.Modals.pop_front();
        return handler(dialog);
    }

private:
    TestDialogs& m_owner;
};

TestDialogs::TestDialogs() : m_previous(SetDialogs(std::make_unique<Installed>(*this))) {}

TestDialogs::~TestDialogs()
{
    SetDialogs(std::move(m_previous));
}

TestDialogs::ModalHandler TestDialogs::Click(const QString& buttonName)
{
    return [buttonName](QDialog& dialog) {
        auto* button = dialog.findChild<QAbstractButton*>(buttonName);
        // -1 is neither Accepted nor Rejected, so a missing button can be told from a real result.
        if (!button)
            return -1;
        button->click();
        // click() runs directly connected slots before returning, so the result they set is
        // already there.
        return dialog.result();
    };
}
