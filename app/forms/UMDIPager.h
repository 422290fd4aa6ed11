#pragma once

#include "core/rtti/UObject.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;
class QPoint;
class QTabBar;
class QWidget;
class TTabRenameDlg;

// Keeps the main window's child windows and its tab strip in step: each
// child is a maximised sub-window of the MDI area with one tab of the
// strip, the two paired by an id of ours that the tab's data holds. The
// strip is shown only while it has tabs; picking a tab brings its child to
// the front; the strip's popup menu closes or renames the tab under the
// mouse. Whatever closes a child (its close box, the Window menu, the
// tab's Close, CloseAll) removes its tab.
class TMDIPager : public QObject, public TObject {
    Q_OBJECT
    LVX_CLASS(TMDIPager)
public:
    // Makes the form of a new child; ownership passes to the pager's area.
    using TChildCreator = std::function<QWidget*()>;

    // The area and the strip are the main window's (not owned).
    TMDIPager(QMdiArea* mainForm, QTabBar* pageControl);
    ~TMDIPager() override;

    // The index of the tab under the mouse at the last right click; -1 when
    // there was none.
    int PopupIndex = -1;

    // A new maximised child holding the created form, with a tab of that
    // caption, which becomes the active tab. When creating fails, the
    // "System Error" box asks to mail support and no child is returned.
    QWidget* CreateChild(const TChildCreator& create, const QString& caption);
    void BringActiveChildToFront();
    void ActivatePage(int index);
    // Closes every child of the area, the last first; false when one
    // refuses (it and those before it stay open).
    bool CloseAll();
    int GetPageCount() const;

    // The right click on the strip: notes the tab under the mouse, makes
    // it the active one and opens the popup menu.
    void PageControlContextPopup(const QPoint& pos);
    // The popup's "Close" and "Rename", for the tab at PopupIndex.
    void CloseTabClick();
    void RenameTabClick();

    QMenu* PopupMenu() const;
    TTabRenameDlg& RenameDialog() const { return *m_renameDlg; }
    // A tab's caption as shown, and the child paired with a tab.
    QString TabCaption(int index) const;
    QMdiSubWindow* ChildOfTab(int index) const;

private:
    class TChildWindow;
    void ChildClosed(int id);
    void SetTabCaption(int index, const QString& caption);
    QMdiSubWindow* FindChild(int id) const;
    int FindTab(int id) const;

    QPointer<QMdiArea> m_mainForm;
    QPointer<QTabBar> m_pageControl;
    QPointer<QMenu> m_popupMenu; // owned by the strip
    std::unique_ptr<TTabRenameDlg> m_renameDlg;
    int m_lastId = 0;
};
