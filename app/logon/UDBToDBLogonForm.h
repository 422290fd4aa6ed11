#pragma once

#include "core/rtti/UObject.h"
#include "database/logon/UDBLogonForm.h"

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTabWidget;
class QWidget;
class TDBObjectFactory;

// "Logon" (the window system adds " — Lantrovex"): the dialog in which the
// user logs on to both databases. It holds no logon fields of its own: each
// side's logon form (its TDBLogon's) sits on a page of its own, and Ok
// closes the dialog only when both connections are open. The main window keeps one and runs it
// again for every logon; the embedded forms keep their entries, and they
// stay their logons' when the dialog goes.
class TDBToDBLogonForm : public QDialog, public TObject {
    Q_OBJECT
    LVX_CLASS(TDBToDBLogonForm)
public:
    // Takes in both sides' forms from SourceDBObjectFactory and
    // TargetDBObjectFactory, which must be published.
    explicit TDBToDBLogonForm(QWidget* parent = nullptr);
    ~TDBToDBLogonForm() override;

    // Shows the dialog modally (through the dialog interface); true when
    // both connections are open afterwards, however it was closed.
    bool Execute();
    // True when the side is connected; otherwise its page comes to the
    // front and "Please log on to source " (or target) + the provider name
    // is shown.
    bool CheckSourceConnected();
    bool CheckTargetConnected();

    QPointer<QTabWidget> pgcDB;
    QPointer<QWidget> tsSource;
    QPointer<QWidget> tsDest;
    QPointer<QPushButton> btConnect;
    QPointer<QPushButton> btCancel;
    QPointer<QPushButton> btnHelp;
    TDBLogonForm* SourceLogonForm() const { return m_sourceLogonForm; }
    TDBLogonForm* TargetLogonForm() const { return m_targetLogonForm; }

    void btConnectClick();
    void btnHelpClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void FormCreate();
    // Each form's status: "Connected." or "Not Connected.".
    void ShowConnectionStates();
    bool CheckConnected(TDBObjectFactory* factory, int page, const QString& side);

    // Not owned: each belongs to its side's TDBLogon.
    QPointer<TDBLogonForm> m_sourceLogonForm;
    QPointer<TDBLogonForm> m_targetLogonForm;
};
