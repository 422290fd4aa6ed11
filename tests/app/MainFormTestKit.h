#pragma once

// What the main window's tests read of it.

#include "app/forms/UDBConvertFormManager.h"
#include "app/forms/UMDIPager.h"
#include "app/mainwindow/UMainForm.h"

#include <QGuiApplication>
#include <QStringList>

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

} // namespace main_form_test
