/*
 * Builds the About dialog, fills it and shows it. TAboutBoxDialog holds the texts; Execute copies
 * them into a TAboutBox on its stack, lets that box hide the labels left empty, and returns the
 * result of showing it modally. The text before the link doubles as its kind: HyperLink1Click
 * compares it with fixed words to decide what a click opens.
 */
#include "app/startup/UAboutBoxDialog.h"

#include "app/startup/UVersionLabel.h"
#include "core/dialogs/UDialogs.h"
#include "core/system/USystemUtil.h"
#include "core/system/UVersionUtil.h"
#include "core/ui/UHyperLink.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text keeps markup characters in a name or comment visible as typed instead of being
    // read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QIcon ApplicationIcon(const QWidget& widget)
{
    // Without an application icon the style's computer icon stands in.
    const QIcon icon = QApplication::windowIcon();
    return icon.isNull() ? widget.style()->standardIcon(QStyle::SP_ComputerIcon) : icon;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About"));
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);

    m_icon = NewLabel(panel, QStringLiteral("ProgramIcon"));
    m_icon->setPixmap(ApplicationIcon(*this).pixmap(48, 48));
    m_icon->setAlignment(Qt::AlignTop);
    m_productName = NewLabel(panel, QStringLiteral("ProductName"));
    QFont bold = m_productName->font();
    bold.setBold(true);
    m_productName->setFont(bold);
    m_version = new TVersionLabel(panel);
    m_version->setObjectName(QStringLiteral("VersionLabel1"));
    m_copyright = NewLabel(panel, QStringLiteral("Copyright"));
    // Execute overwrites this starting text with its HyperType, even when that is empty.
    m_hyperType = NewLabel(panel, QStringLiteral("HyperType"), QStringLiteral("Support:"));
    m_hyperLink = new THyperLink(panel);
    m_hyperLink->setObjectName(QStringLiteral("HyperLink1"));
    connect(m_hyperLink, &THyperLink::Clicked, this, &TAboutBox::HyperLink1Click);
    m_comments = NewLabel(panel, QStringLiteral("Comments"));
    m_comments->setWordWrap(true);

    auto* link = new QHBoxLayout;
    link->addWidget(m_hyperType);
    link->addWidget(m_hyperLink);
    link->addStretch();
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_productName);
    texts->addWidget(m_version);
    texts->addWidget(m_copyright);
    texts->addLayout(link);
    texts->addWidget(m_comments);
    texts->addStretch();
    auto* inner = new QHBoxLayout(panel);
    inner->setContentsMargins(16, 16, 24, 16);
    inner->setSpacing(16);
    inner->addWidget(m_icon);
    inner->addLayout(texts, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // The dialog keeps the size its layout asks for, so it shrinks around hidden labels and the
    // user can't resize it; the panel's minimum width keeps it from getting too narrow.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    panel->setMinimumWidth(320);
}

void TAboutBox::HideEmptyTexts()
{
    for (QLabel* label : {m_copyright.data(), m_comments.data()})
        label->setVisible(!label->text().isEmpty());
    // Caption and link show or hide together: one filled text is enough to show both.
    const bool link = !m_hyperType->text().isEmpty() || !m_hyperLink->text().isEmpty();
    m_hyperType->setVisible(link);
    m_hyperLink->setVisible(link);
}

void TAboutBox::HyperLink1Click()
{
    // The displayed text is itself the address, so what Execute takes from URL is what opens. The
    // caption must match exactly, colon included.
    const QString address = m_hyperLink->text();
    if (m_hyperType->text() == u"Homepage:")
        THyperLink::OpenUrl(address);
    else if (m_hyperType->text() == u"Support:")
        THyperLink::OpenUrl(QStringLiteral("mailto:") + address);
}

int TAboutBoxDialog::Execute(QWidget* parent) const
{
    TAboutBox box(parent);
    box.ProductName()->setText(ProductName + QStringLiteral(" (") + GetBuildArchText() + u')');
    box.Copyright()->setText(Copyright);
    box.Comments()->setText(Comments);
    box.HyperType()->setText(HyperType);
    box.HyperLink1()->setText(URL);
    box.VersionLabel1()->SetFileName(ApplicationFilePath());
    // Runs after all texts are set, because visibility is decided from what the labels hold at
    // this moment.
    box.HideEmptyTexts();
    return Dialogs().ShowModal(box);
}
