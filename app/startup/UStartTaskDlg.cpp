/*
 * Offers four kinds of copy twice, as a new wizard and as a saved session, and passes the user's
 * choice to IStartTaskActions. TaskRows drives it all: NewSection builds both sections from it,
 * and the same row index selects the recent list and the menu. The constructor first sets the
 * lists' keys, then builds the controls, then fills the menus from the lists. Wizard and session
 * choices go through Choose, which runs them and closes the dialog. The check box saves its
 * setting at once, without waiting for the dialog to close.
 */
#include "app/startup/UStartTaskDlg.h"

#include "app/startup/UAppSettings.h"
#include "app/startup/UStartTaskActions.h"
#include "conversion/wizard/wizards/UConvertSessionObjectFactory.h"
#include "core/protocols/UTaskSession.h"
#include "core/ui/UHyperLink.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One kind of copy: a row in each section.
struct TTaskRow {
    // Handed unchanged to the actions and used to look up the session file setting, so it must be
    // a type name they know.
    const char* ConvertType;
    const char* Caption;
    const char* WizardLink;
    const char* WizardImage;
    QStyle::StandardPixmap WizardPicture;
    const char* SessionLink;
    const char* SessionImage;
    const char* SessionButton;
    const char* SessionMenu;
};

// The position counts: row i belongs to RecentLists[i] and m_menus[i], which also have four
// places, so adding or moving a row affects them too.
const std::array<TTaskRow, 4> TaskRows{{
    {"TableToTable", "Table To Table", "lblWizardTable", "Image7", QStyle::SP_FileDialogDetailedView, "lblSessionTable",
     "Image1", "btnTableSessions", "pmTableSessions"},
    {"QueryToTable", "Query To Table", "lblWizardQuery", "Image8", QStyle::SP_FileDialogContentsView, "lblSessionQuery",
     "Image2", "btnQuerySessions", "pmQuerySessions"},
    {"TableSetToTableSet", "Tables To Tables", "lblWizardAllTables", "Image9", QStyle::SP_DirIcon, "lblSessionAll",
     "Image3", "btnAllSessions", "pmAllSessions"},
    {"TableSetToTable", "Similar Tables To Table", "lblWizardSimilar", "Image5", QStyle::SP_FileDialogListView,
     "lblSessionSimilar", "Image4", "JvArrowButton1", "pmSimilarSessions"},
}};

const QColor Cream(0xFF, 0xFB, 0xF0);
const QColor HotLight(0x00, 0x66, 0xCC);

THyperLink* NewTaskLink(QWidget* parent, const char* name, const char* caption)
{
    auto* link = new THyperLink(QString::fromLatin1(caption), parent);
    link->setObjectName(QString::fromLatin1(name));
    QFont font = link->font();
    font.setBold(true);
    link->setFont(font);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, HotLight);
    link->setPalette(palette);
    return link;
}

THyperLink* NewTaskImage(QWidget* parent, const char* name, QStyle::StandardPixmap picture)
{
    auto* image = new THyperLink(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setPixmap(parent->style()->standardIcon(picture).pixmap(32, 32));
    // Keyboard focus skips the picture, since the link next to it does the same.
    image->setFocusPolicy(Qt::NoFocus);
    return image;
}

QLabel* NewHeading(QWidget* parent, const QString& text)
{
    auto* heading = new QLabel(text, parent);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);
    return heading;
}

// A menu item shows a file name as it is: "&" is no accelerator.
QString MenuCaption(const QString& fileName)
{
    // The copy is needed because replace changes the string in place: "A&B" becomes "A&&B", which
    // the menu draws as "A&B".
    return QString(fileName).replace(u'&', QStringLiteral("&&"));
}

} // namespace

TStartTaskDlg::TStartTaskDlg(IStartTaskActions& actions, QWidget* parent) : QDialog(parent), m_actions(actions)
{
    // The keys must be in place before FillRecentMenus reads the lists; with no session factory
    // each SubKey stays as constructed.
    for (std::size_t i = 0; i < TaskRows.size(); ++i)
        if (SessionObjectFactory)
            RecentLists[i].SubKey = RecentSessionsKey(
                SessionObjectFactory->GetSessionFileSetting(QString::fromLatin1(TaskRows[i].ConvertType)));
    BuildControls();
    setWindowTitle(QStringLiteral("Start a task - " LVX_PRODUCT_NAME));
    FillRecentMenus();
    // setChecked doesn't emit clicked, so showing the current setting here doesn't write it back.
    m_notShow->setChecked(!TAppSettings::ShowLaunch);
}

void TStartTaskDlg::BuildControls()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Cream);
    setPalette(palette);

    // Made in the order the focus moves through them.
    QWidget* wizards = NewSection(QStringLiteral("Wizard"), false);
    QWidget* sessions = NewSection(QStringLiteral("Open Saved Session"), true);
    m_notShow = new QCheckBox(QStringLiteral("Do not show on start"), this);
    m_notShow->setObjectName(QStringLiteral("chkNotShow"));
    connect(m_notShow, &QCheckBox::clicked, this, [](bool checked) {
        // The box is the negation of ShowLaunch: ticking it stores false.
        TAppSettings::ShowLaunch = !checked;
        TAppSettings::Save();
    });
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_notShow);
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 24, 28, 18);
    layout->addWidget(wizards);
    layout->addSpacing(24);
    layout->addStretch(1);
    layout->addWidget(sessions);
    layout->addStretch(2);
    layout->addLayout(bottom);
    setFixedSize(634, 452);
}

// Lays out a heading and a two-by-two block of tasks. The sessions flag picks the action, names
// and picture, and adds the button with the recent-files menu. Only then is m_menus filled, so the
// session section must exist before FillRecentMenus runs.
QWidget* TStartTaskDlg::NewSection(const QString& heading, bool sessions)
{
    auto* section = new QWidget(this);
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(20);
    grid->addWidget(NewHeading(section, heading), 0, 0, 1, 6);
    for (std::size_t i = 0; i < TaskRows.size(); ++i) {
        const TTaskRow& row = TaskRows[i];
        const QString type = QString::fromLatin1(row.ConvertType);
        // The type is captured by value because the handlers run after this loop has ended.
        const auto run = sessions ? std::function<void()>([this, type] { m_actions.ChooseSession(type); })
                                  : std::function<void()>([this, type] { m_actions.StartWizard(type); });
        THyperLink* image = sessions ? NewTaskImage(section, row.SessionImage, QStyle::SP_DialogOpenButton)
                                     : NewTaskImage(section, row.WizardImage, row.WizardPicture);
        THyperLink* link = NewTaskLink(section, sessions ? row.SessionLink : row.WizardLink, row.Caption);
        for (THyperLink* control : {image, link})
            connect(control, &THyperLink::Clicked, this, [this, run] { Choose(run); });
        const int line = 1 + static_cast<int>(i) / 2;
        const int column = 3 * (static_cast<int>(i) % 2);
        grid->addWidget(image, line, column);
        auto* cell = new QHBoxLayout;
        cell->setSpacing(10);
        cell->addWidget(link);
        if (sessions) {
            auto* button = new QToolButton(section);
            button->setObjectName(QString::fromLatin1(row.SessionButton));
            button->setText(QStringLiteral("..."));
            // The button itself runs ChooseSession, while its arrow opens the menu of recent
            // files.
            button->setPopupMode(QToolButton::MenuButtonPopup);
            m_menus[i] = new QMenu(button);
            m_menus[i]->setObjectName(QString::fromLatin1(row.SessionMenu));
            button->setMenu(m_menus[i]);
            connect(button, &QToolButton::clicked, this, [this, run] { Choose(run); });
            cell->addWidget(button);
        }
        cell->addStretch();
        grid->addLayout(cell, line, column + 1);
    }
    // The link columns 1 and 4 share the spare width; column 2 stays empty as the gap between the
    // halves.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    grid->setColumnMinimumWidth(2, 24);
    return section;
}

void TStartTaskDlg::FillRecentMenus()
{
    for (std::size_t i = 0; i < TaskRows.size(); ++i) {
        const QString type = QString::fromLatin1(TaskRows[i].ConvertType);
        for (const QString& fileName : RecentLists[i].Items()) {
            QAction* item = m_menus[i]->addAction(MenuCaption(fileName));
            // The handler keeps the file name itself, since the item's caption has its ampersands
            // doubled.
            connect(item, &QAction::triggered, this, [this, type, fileName] {
                Choose([this, type, fileName] { m_actions.OpenSession(type, fileName); });
            });
        }
    }
}

void TStartTaskDlg::Choose(const std::function<void()>& action)
{
    // The action returns before the dialog closes with Accepted; the Close button ends it with
    // Rejected instead.
    action();
    done(QDialog::Accepted);
}
