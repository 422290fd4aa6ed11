#pragma once

// What the main window's tests read of it.

#include "app/forms/UDBConvertFormManager.h"
#include "app/forms/UMDIPager.h"
#include "app/mainwindow/UMainForm.h"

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

} // namespace main_form_test
