/*
 * Builds the DB2 logon form in code and carries its fields to and from a TDB2DBLogonOption.
 * OptionToForm fills the controls, ValidateInput stops at the first required field left empty, and
 * FormToOption writes the controls back. The checked protocol button is the only record of the
 * protocol: IsTcp reads it to decide whether host and port are shown and whether they are
 * required.
 */
#include "database/db2/UDB2LogonForm.h"

#include "core/dialogs/UDialogs.h"
#include "core/rtti/URttiUtil.h"
#include "core/text/UStringUtil.h"
#include "database/db2/UConfigCliDlg.h"
#include "database/db2/UDB2DBLogonOption.h"
#include "platform/Exception.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The position in this list is the button's id in m_protocols, and the text is what goes into the
// option's Protocol. The first item is the one a new form starts with.
const QStringList ProtocolItems = {QStringLiteral("TCPIP"), QStringLiteral("Standard")};

// The cast result is dereferenced at once, so the form can only be used with a DB2 option.
TDB2DBLogonOption& DB2Option(TDBLogonOption& option)
{
    return *TRttiUtil::CheckedCast<TDB2DBLogonOption>(&option);
}

} // namespace

TDB2LogonForm::TDB2LogonForm(QWidget* parent) : TDBLogonForm(parent), m_configCliDlg(std::make_unique<TConfigCliDlg>())
{
    BuildControls();
}

// Defined here, where TConfigCliDlg is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TDB2LogonForm::~TDB2LogonForm() = default;

void TDB2LogonForm::BuildControls()
{
    setObjectName(QStringLiteral("DB2LogonForm"));
    setWindowTitle(QStringLiteral("Logon"));
    resize(394, 340);

    // Returns the widget with its own type, so one expression can create it, name it and assign it
    // to its field.
    auto named = [this](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    cbbRecentDatabases = named(new QComboBox(this), "cbbRecentDatabases");
    cbbRecentDatabases->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    rgProtocol = named(new QGroupBox(QStringLiteral("Protocol"), this), "rgProtocol");
    m_protocols = new QButtonGroup(rgProtocol);
    auto* protocolRow = new QHBoxLayout(rgProtocol);
    for (int i = 0; i < ProtocolItems.size(); ++i) {
        auto* button = new QRadioButton(ProtocolItems[i], rgProtocol);
        button->setObjectName(QStringLiteral("rb") + ProtocolItems[i]);
        // The id must stay the list index, because Protocol and SetProtocol translate between
        // button and text by it.
        m_protocols->addButton(button, i);
        protocolRow->addWidget(button, 1);
    }
    connect(m_protocols, &QButtonGroup::idClicked, this, &TDB2LogonForm::ProtocolClick);

    edtHostname = named(new QLineEdit(QStringLiteral("127.0.0.1"), this), "edtHostname");
    edtPort = named(new QLineEdit(QStringLiteral("50000"), this), "edtPort");
    // Limits typing to at most five digits and lets the field be emptied. Text put in by setText
    // is not checked by a validator, so OptionToForm parses a stored port itself.
    edtPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edtPort));
    edtServer = named(new QComboBox(this), "edtServer");
    edtServer->setEditable(true);
    edtServer->setEditText(QStringLiteral("sample"));
    edtUsername = named(new QLineEdit(this), "edtUsername");
    edtPassword = named(new QLineEdit(this), "edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    chkSavePassword = named(new QCheckBox(QStringLiteral("Save Password"), this), "chkSavePassword");
    chkUseUnicode = named(new QCheckBox(QStringLiteral("Use Unicode"), this), "chkUseUnicode");
    chkUseUnicode->setChecked(true);

    btnConnect = named(new QPushButton(QStringLiteral("Connect"), this), "btnConnect");
    btnConnect->setDefault(true);
    btnHelp = named(new QPushButton(QStringLiteral("Help"), this), "btnHelp");
    // A push button in a dialog is auto-default and would take the Enter key while focused;
    // Connect keeps it this way.
    btnHelp->setAutoDefault(false);
    lblConnect = named(new QLabel(QStringLiteral("Not Connected"), this), "lblConnect");
    JvLinkLabel1 =
        named(new QLabel(QStringLiteral("<a href=\"#\">Configure DB2 CLI Driver</a>"), this), "JvLinkLabel1");
    connect(JvLinkLabel1, &QLabel::linkActivated, this, [this] { m_configCliDlg->Execute(); });

    auto* form = new QFormLayout;
    auto label = [this, form](const QString& text, const char* name, QWidget* field) {
        auto* caption = new QLabel(text, this);
        caption->setObjectName(QString::fromLatin1(name));
        form->addRow(caption, field);
        return caption;
    };
    label(QStringLiteral("Recent Databases"), "lblRecentDatabases", cbbRecentDatabases);
    form->addRow(rgProtocol);
    lblHostname = label(QStringLiteral("Hostname"), "lblHostname", edtHostname);
    lblPort = label(QStringLiteral("Port"), "lblPort", edtPort);
    label(QStringLiteral("Database"), "lblServer", edtServer);
    label(QStringLiteral("Username"), "lblUsername", edtUsername);
    label(QStringLiteral("Password"), "lblPassword", edtPassword);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkSavePassword);
    checks->addWidget(chkUseUnicode);
    checks->addStretch();
    form->addRow(QString(), checks);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblConnect, 1);
    buttons->addWidget(btnConnect);
    buttons->addWidget(btnHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(JvLinkLabel1);
    layout->addLayout(buttons);

    // Has to come last: it ends in ProtocolClick, which touches the host and port edits and their
    // labels, and the labels exist only once the form rows are added.
    SetProtocol(ProtocolItems[0]);
}

QString TDB2LogonForm::Protocol() const
{
    const int id = m_protocols->checkedId();
    // checkedId is -1 when no button is checked, which must not be used as a list index.
    return id < 0 ? QString() : ProtocolItems[id];
}

void TDB2LogonForm::SetProtocol(const QString& protocol)
{
    // The match is exact and case-sensitive: "TCPIP" gives 0, "Standard" gives 1, while "tcpip" or
    // an empty text gives -1 and leaves no button checked.
    const int id = static_cast<int>(ProtocolItems.indexOf(protocol));
    if (id >= 0) {
        m_protocols->button(id)->setChecked(true);
    } else if (QAbstractButton* checked = m_protocols->checkedButton()) {
        // An exclusive group keeps one button checked; none is chosen here.
        m_protocols->setExclusive(false);
        checked->setChecked(false);
        m_protocols->setExclusive(true);
    }
    // Setting a button in code does not emit idClicked, so the host and port fields are brought in
    // line here.
    ProtocolClick();
}

bool TDB2LogonForm::IsTcp() const
{
    return Protocol().contains(u"TCP");
}

void TDB2LogonForm::ProtocolClick()
{
    // Hiding leaves the texts alone, so a host typed before switching to "Standard" is back after
    // switching to "TCPIP", and FormToOption stores it under either protocol.
    const bool tcp = IsTcp();
    edtHostname->setVisible(tcp);
    edtPort->setVisible(tcp);
    lblHostname->setVisible(tcp);
    lblPort->setVisible(tcp);
}

void TDB2LogonForm::ConnectionChanged()
{
    InitRecentDatabases();
    update();
}

bool TDB2LogonForm::Refuse(QWidget* control, const QString& message)
{
    ShowMessage(message);
    control->setFocus();
    return false;
}

bool TDB2LogonForm::ValidateInput()
{
    // Host and port are checked only while they are visible; otherwise the message would send the
    // focus to a hidden field. The checks follow the order of the fields on the form, and the
    // first failure ends them.
    if (IsTcp() && edtHostname->text().isEmpty())
        return Refuse(edtHostname, QStringLiteral("Please input Hostname."));
    if (IsTcp() && edtPort->text().isEmpty())
        return Refuse(edtPort, QStringLiteral("Please input Port."));
    if (edtServer->currentText().isEmpty())
        return Refuse(edtServer, QStringLiteral("Please input Database."));
    if (edtUsername->text().isEmpty())
        return Refuse(edtUsername, QStringLiteral("Please input Username."));
    if (edtPassword->text().isEmpty())
        return Refuse(edtPassword, QStringLiteral("Please input edtPassword."));
    return true;
}

void TDB2LogonForm::OptionToForm(TDBLogonOption& option)
{
    const TDB2DBLogonOption& db2 = DB2Option(option);
    edtUsername->setText(db2.Username);
    edtPassword->setText(db2.Password);
    chkSavePassword->setChecked(db2.SavePassword);
    edtServer->setEditText(db2.Database);
    SetProtocol(db2.Protocol);
    edtHostname->setText(db2.Hostname);
    chkUseUnicode->setChecked(TextToBool(db2.UseUnicode));
    // A bad port of a saved entry must not leave the form half filled.
    edtPort->clear();
    if (!db2.Port.isEmpty()) {
        try {
            // StrToInt raises before setText runs, so a bad port leaves the field cleared. A good
            // one is shown in plain form, "050000" as "50000".
            edtPort->setText(QString::number(StrToInt(db2.Port)));
        } catch (const std::exception& e) {
            Dialogs().MessageBox(ExceptionMessage(e), QStringLiteral("Error"), TMsgButtons::Ok, TMsgDlgType::mtError);
        }
    }
}

void TDB2LogonForm::FormToOption(TDBLogonOption& option)
{
    TDB2DBLogonOption& db2 = DB2Option(option);
    db2.Username = edtUsername->text();
    db2.Password = edtPassword->text();
    db2.SavePassword = chkSavePassword->isChecked();
    db2.Database = edtServer->currentText();
    db2.Protocol = Protocol();
    db2.Hostname = edtHostname->text();
    // An empty port stays empty instead of becoming "0", since toInt answers 0 for an empty text.
    // Leading zeros go: "00050" is stored as "50".
    db2.Port = edtPort->text().isEmpty() ? QString() : QString::number(edtPort->text().toInt());
    db2.UseUnicode = chkUseUnicode->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
}
