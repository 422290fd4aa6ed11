#pragma once

// What the main window's tests read of it.

#include "app/forms/UDBConvertFormManager.h"
#include "app/forms/UMDIPager.h"
#include "app/mainwindow/UMainForm.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QTest>

namespace main_form_test {

// The child windows' tab captions, in the strip's order.
inline QStringList TabCaptions(const TMainForm& form)
{
    QStringList captions;
    for (int i = 0; i < form.FormManager->GetPageCount(); ++i)
        captions << form.FormManager->Pager().TabCaption(i);
    return captions;
}

// The title as the window system shows it: this platform puts the program's
// display name after a window's own title, unless the title ends with it.
inline QString ShownTitle(const QString& title)
{
    const QString name = QGuiApplication::applicationDisplayName();
    return title.endsWith(name) ? title : title + QStringLiteral(" \u2014 ") + name;
}

// Chooses a menu item as the mouse does: a click on the menu of the bar,
// then on each item of the path in the menu it opened ("File", "Open
// Session", "Query To Table Session"). Menus left open (an item that was
// off takes no click) are closed. Whether the last item was enabled.
inline bool ClickMenuPath(QMenuBar& bar, const QStringList& path)
{
    const auto find = [](const QList<QAction*>& actions, const QString& text) -> QAction* {
        for (QAction* action : actions)
            if (action->text() == text)
                return action;
        return nullptr;
    };
    QAction* item = find(bar.actions(), path.value(0));
    if (!item)
        return false;
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(item).center());
    bool enabled = item->isEnabled();
    for (int i = 1; i < path.size(); ++i) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        item = menu ? find(menu->actions(), path[i]) : nullptr;
        if (!item) {
            enabled = false;
            break;
        }
        enabled = item->isEnabled();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // A submenu opens a moment after the click; one that never opens
        // is no popup for the next step, which then finds no item.
        if (item->menu() && enabled)
            static_cast<void>(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == item->menu(); }, 5000));
    }
    while (QWidget* open = QApplication::activePopupWidget())
        open->close();
    return enabled;
}

// Clicks, as the mouse does, the close button that a maximised child window
// puts at the right end of the menu bar. Whether the bar showed one.
inline bool ClickMaximizedChildCloseButton(QMenuBar& bar)
{
    QWidget* controls = bar.cornerWidget(Qt::TopRightCorner);
    if (!controls || !controls->isVisible())
        return false;
    QStyleOptionComplex option;
    option.initFrom(controls);
    option.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    const QRect close =
        controls->style()->subControlRect(QStyle::CC_MdiControls, &option, QStyle::SC_MdiCloseButton, controls);
    QTest::mouseClick(controls, Qt::LeftButton, {}, close.center());
    return true;
}

} // namespace main_form_test
