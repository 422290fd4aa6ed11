/*
 * Keeps a tab strip in step with the child windows of an MDI area. CreateChild wraps a form in a
 * sub-window with a new id and stores that id as the tab's data, so the two are matched by id and
 * not by position. Choosing a tab brings its window to the front. In the other direction, a window
 * whose close was accepted reports to ChildClosed, which removes the tab and picks the next one.
 * The tab menu acts on PopupIndex, which the right click sets.
 */
#include "app/forms/UMDIPager.h"

#include "app/forms/USupportAddress.h"
#include "app/forms/UTabRenameDlg.h"
#include "core/dialogs/UDialogs.h"
#include "core/log/ULog.h"
#include "platform/Exception.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVariant>

// A child of the area that tells the pager when it really closed: after
// its form agreed, never when the form refused. A form that closes itself
// closes its sub-window with it, rather than leaving an empty one behind.
class TMDIPager::TChildWindow : public QMdiSubWindow {
public:
    // Qt deletes the window and the form in it after an accepted close, so the pager looks windows
    // up by id when it needs them.
    TChildWindow(int id, TMDIPager* pager) : Id(id), m_pager(pager) { setAttribute(Qt::WA_DeleteOnClose); }

    const int Id;
    const TMDIPager* Pager() const { return m_pager; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The base class closes the form inside, and that Close event passes through eventFilter.
        // The flag lets it through; without it the filter would refuse the event and queue another
        // close, again and again.
        m_closing = true;
        QMdiSubWindow::closeEvent(event);
        m_closing = false;
        // m_pager is null when the pager was destroyed before this window.
        if (event->isAccepted() && m_pager)
            m_pager->ChildClosed(Id);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A Close that arrives while the window itself is not closing comes from the form closing
        // itself.
        if (watched == widget() && event->type() == QEvent::Close && !m_closing) {
            // Asked again through this window's own close, once the form's close has returned.
            event->ignore();
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return true;
        }
        return QMdiSubWindow::eventFilter(watched, event);
    }

private:
    QPointer<TMDIPager> m_pager;
    bool m_closing = false;
};

namespace {
// A tab text is shown with "&" as a mnemonic; a caption is data.
QString EscapeMnemonics(QString text)
{
    // "R&D" becomes "R&&D", which the tab shows as "R&D". TabCaption turns it back.
    return text.replace(u'&', QStringLiteral("&&"));
}
} // namespace

TMDIPager::TMDIPager(QMdiArea* mainForm, QTabBar* pageControl)
    : m_mainForm(mainForm), m_pageControl(pageControl), m_renameDlg(std::make_unique<TTabRenameDlg>())
{
    // Tabs as wide as their captions, the rest of the strip empty; a long
    // caption (a whole select) is cut short on the tab and shown whole as its tip.
    m_pageControl->setExpanding(false);
    m_pageControl->setElideMode(Qt::ElideRight);
    m_pageControl->setStyleSheet(QStringLiteral("QTabBar::tab { max-width: 320px; }"));
    connect(m_pageControl, &QTabBar::currentChanged, this, [this] { BringActiveChildToFront(); });
    m_pageControl->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pageControl, &QWidget::customContextMenuRequested, this, &TMDIPager::PageControlContextPopup);
    m_popupMenu = new QMenu(m_pageControl);
    connect(m_popupMenu->addAction(QStringLiteral("Close")), &QAction::triggered, this, &TMDIPager::CloseTabClick);
    connect(m_popupMenu->addAction(QStringLiteral("Rename")), &QAction::triggered, this, &TMDIPager::RenameTabClick);
    m_pageControl->setVisible(m_pageControl->count() > 0);
}

TMDIPager::~TMDIPager() = default;

QWidget* TMDIPager::CreateChild(const TChildCreator& create, const QString& caption)
{
    try {
        std::unique_ptr<QWidget> form(create ? create() : nullptr);
        if (!form)
            throw Exception(QStringLiteral("No form was made for \"") + caption + u'"');
        // The id goes up with each window, so that of a closed one is not given out again.
        auto* child = new TChildWindow(++m_lastId, this);
        // The child's title bar (when not maximised) and the Window menu name it as its tab does.
        form->setWindowTitle(caption);
        // From here the sub-window owns the form; until then the unique_ptr frees it if a step
        // throws.
        child->setWidget(form.release());
        m_mainForm->addSubWindow(child);
        child->showMaximized();
        const int tab = m_pageControl->addTab(QString());
        SetTabCaption(tab, caption);
        m_pageControl->setTabData(tab, child->Id);
        m_pageControl->setCurrentIndex(tab);
        // The first tab of an empty strip becomes current inside addTab, before its id is stored,
        // and setCurrentIndex then signals no change. This direct call is what brings its window
        // forward.
        BringActiveChildToFront();
        m_pageControl->show();
        return child->widget();
    } catch (const std::exception& e) {
        const QString reason = QStringLiteral("Form create error: ") + QString::fromUtf8(e.what());
        LogError(reason);
        // Without an address to write to, the reason itself is what the user can pass on.
        const QString address = SupportMailAddress();
        Dialogs().MessageBox(
            address.isEmpty() ? reason : QStringLiteral("Form create error, please send mail to ") + address + u'!',
            QStringLiteral("System Error"), TMsgButtons::Ok, TMsgDlgType::mtError);
        return nullptr;
    }
}

void TMDIPager::ChildClosed(int id)
{
    if (!m_pageControl)
        return;
    const int tab = FindTab(id);
    if (tab >= 0) {
        {
            // removeTab picks a new current tab by itself. With signals blocked, that passing
            // choice does not bring a window to the front before the wanted one is set.
            const QSignalBlocker blocker(m_pageControl);
            m_pageControl->removeTab(tab);
            // The tab before it; the last one when the first was closed.
            if (m_pageControl->count() > 0)
                m_pageControl->setCurrentIndex(tab == 0 ? m_pageControl->count() - 1 : tab - 1);
        }
        // The blocked signals told nobody of the new tab, so its window is raised here.
        BringActiveChildToFront();
    }
    if (m_pageControl->count() == 0)
        m_pageControl->hide();
}

void TMDIPager::BringActiveChildToFront()
{
    QMdiSubWindow* child = ChildOfTab(m_pageControl->currentIndex());
    if (child && m_mainForm)
        m_mainForm->setActiveSubWindow(child);
}

void TMDIPager::ActivatePage(int index)
{
    m_pageControl->setCurrentIndex(index);
    // Needed when index is already current, as setCurrentIndex then emits no signal.
    BringActiveChildToFront();
}

bool TMDIPager::CloseAll()
{
    if (!m_mainForm)
        return true;
    // A copied list of guarded pointers, because closing one window changes the area's list and
    // may delete others. Those gone by their turn read as null and are skipped.
    QList<QPointer<QMdiSubWindow>> children;
    for (QMdiSubWindow* child : m_mainForm->subWindowList(QMdiArea::CreationOrder))
        children.append(child);
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (*child && !(*child)->close())
            return false;
    return true;
}

int TMDIPager::GetPageCount() const
{
    return m_pageControl ? m_pageControl->count() : 0;
}

void TMDIPager::PageControlContextPopup(const QPoint& pos)
{
    // Beside the tabs this is -1. The menu still opens, but Close then finds no window and Rename
    // returns at once.
    PopupIndex = m_pageControl->tabAt(pos);
    if (PopupIndex >= 0)
        ActivatePage(PopupIndex);
    m_popupMenu->popup(m_pageControl->mapToGlobal(pos));
}

void TMDIPager::CloseTabClick()
{
    // This only asks: the tab goes in ChildClosed, once the form has agreed.
    if (QMdiSubWindow* child = ChildOfTab(PopupIndex))
        child->close();
}

void TMDIPager::RenameTabClick()
{
    if (PopupIndex < 0 || PopupIndex >= m_pageControl->count())
        return;
    // Copied, since PopupIndex may change while the dialog is open.
    const int tab = PopupIndex;
    const QString current = TabCaption(tab);
    m_renameDlg->lblCurrentName->setText(current);
    m_renameDlg->edtNewName->setText(current);
    // The dialog is reused for each renaming, so the answer to the last one must be wiped.
    m_renameDlg->Confirmed = false;
    Dialogs().ShowModal(*m_renameDlg);
    const QString name = m_renameDlg->edtNewName->text();
    // The number of tabs is checked again because some may have closed in the meantime. A name of
    // blanks alone is refused, while blanks around a name are kept.
    if (!m_renameDlg->Confirmed || name.trimmed().isEmpty() || tab >= m_pageControl->count())
        return;
    SetTabCaption(tab, name);
    if (QMdiSubWindow* child = ChildOfTab(tab)) {
        child->setWindowTitle(name);
        if (child->widget())
            child->widget()->setWindowTitle(name);
    }
}

QMenu* TMDIPager::PopupMenu() const
{
    return m_popupMenu;
}

QString TMDIPager::TabCaption(int index) const
{
    return m_pageControl->tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void TMDIPager::SetTabCaption(int index, const QString& caption)
{
    m_pageControl->setTabText(index, EscapeMnemonics(caption));
    m_pageControl->setTabToolTip(index, caption);
}

QMdiSubWindow* TMDIPager::ChildOfTab(int index) const
{
    if (!m_pageControl || index < 0 || index >= m_pageControl->count())
        return nullptr;
    return FindChild(m_pageControl->tabData(index).toInt());
}

QMdiSubWindow* TMDIPager::FindChild(int id) const
{
    if (!m_mainForm)
        return nullptr;
    for (QMdiSubWindow* child : m_mainForm->subWindowList()) {
        // The area may also hold windows that this pager did not make; those are passed over.
        auto* ours = dynamic_cast<TChildWindow*>(child);
        if (ours && ours->Pager() == this && ours->Id == id)
            return child;
    }
    return nullptr;
}

int TMDIPager::FindTab(int id) const
{
    // Positions shift when a tab closes: of the ids 1, 2, 3, closing 2 leaves 3 at index 1. So the
    // stored id is searched for.
    for (int tab = 0; tab < m_pageControl->count(); ++tab)
        if (m_pageControl->tabData(tab).toInt() == id)
            return tab;
    return -1;
}
