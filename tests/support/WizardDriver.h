#pragma once

// Drives a copy wizard's window by the controls of its shown page, as the
// user does, from the modal handler of the test's dialogs:
//
//     dialogs.Modals.push_back(Driver([&](TWizardWindow& window) {
//         Pick(Control<QComboBox>(window, "cbbSourceTable"), table);
//         Click(window, "btnNext");
//     }));

#include "conversion/wizard/pages/UWizardDlg.h"
#include "conversion/wizard/pages/UWizardWindow.h"
#include "platform/Exception.h"

#include "TestDialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <functional>

namespace wizard_driver {

// A modal handler that shows the wizard's window and lets drive work it.
inline TestDialogs::ModalHandler Driver(const std::function<void(TWizardWindow&)>& drive)
{
    return [drive](QDialog& dialog) {
        auto& window = dynamic_cast<TWizardWindow&>(dialog);
        window.show();
        drive(window);
        return dialog.result();
    };
}

// The shown page's control of that name.
template <class T>
T* Control(TWizardWindow& window, const char* name)
{
    T* control = window.CurrentPage()->findChild<T*>(QString::fromLatin1(name));
    if (!control)
        throw Exception(QStringLiteral("No control ") + QString::fromLatin1(name) + QStringLiteral(" on ") +
                        window.CurrentPage()->objectName());
    return control;
}

// Clicks the shown page's button of that name.
inline void Click(TWizardWindow& window, const char* name)
{
    Control<QAbstractButton>(window, name)->click();
}

// As the user picks an entry of a combo box.
inline void Pick(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    if (index < 0)
        throw Exception(QStringLiteral("No entry ") + text + QStringLiteral(" in ") + combo->objectName());
    combo->setCurrentIndex(index);
    emit combo->textActivated(text);
}

// As a person picks an entry with the mouse: a click on the combo box opens
// its list, a click on the entry (found by its exact text) highlights it, and
// Enter takes it (the list ignores a release right after it opened).
inline void ClickEntry(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0)
        throw Exception(QStringLiteral("No entry ") + text + QStringLiteral(" in ") + combo->objectName());
    QApplication::setActiveWindow(combo->window());
    QTest::mouseClick(combo, Qt::LeftButton);
    if (!combo->view()->isVisible()) // an editable box opens its list by its arrow
        combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(index, 0)).center());
    if (list->isVisible())
        QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
}

inline QString PageName(TWizardWindow& window)
{
    return window.CurrentPage()->objectName();
}

} // namespace wizard_driver
