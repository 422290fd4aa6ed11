#pragma once

#include "core/rtti/UObject.h"
#include "core/rtti/URttiUtil.h"
#include "core/ui/UUIUtil.h"

#include <QWidget>

// A bundle of page controls taken from a form by their object names. A
// wizard builds its packages, has each take its controls from the page
// that holds them (InitByForm), then hands each to its area's controller.
// The controls belong to the page; a package keeps them as QPointer.
class TUIPackage : public TObject {
    LVX_CLASS(TUIPackage)
public:
    // Takes the package's controls from the form; empty in the base.
    virtual void InitByForm(QWidget* form) {}

protected:
    // The form's control of that name as a T: "Can not find 'name' in
    // 'form'" when the form has none, "Invalid class typecast" when it is
    // of another class.
    template <class T>
    static T* FindControl(QWidget* form, const QString& name)
    {
        return CastControl<T>(FindComponentOrRaise(form, name));
    }
    // The same for a control a page may leave out: none when it is absent.
    template <class T>
    static T* FindOptionalControl(QWidget* form, const QString& name)
    {
        QObject* found = FindComponentByName(form, name);
        return found ? CastControl<T>(found) : nullptr;
    }

private:
    template <class T>
    static T* CastControl(QObject* found)
    {
        T* control = qobject_cast<T*>(found);
        if (!control)
            TRttiUtil::RaiseInvalidCast();
        return control;
    }
};
