#pragma once

#include "conversion/wizard/mvc/UNotifyEventMap.h"
#include "core/rtti/UObject.h"

#include <QPointer>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QObject;

// The view of one area of a wizard page: it holds the area's controls
// (they belong to the page), raises OnChange when the user changes one of
// them, validates its input and can switch its registered control events
// off while its controller writes into the controls.
//
// A control's event ("OnChange" of a combo box, "OnClick" of a check box)
// is a handler kept here under the control and the event name; the
// control's user-action signal calls it through a relay that lives as long
// as the view. Qt signals programmatic changes too, so the relays listen to
// the signals a user's action alone raises where the control has them
// (QComboBox::textActivated, QLineEdit::textEdited, also the line edit of
// an editable combo box, QAbstractButton::clicked), and code that writes
// into controls runs between DisableControlEvents and EnableControlEvents:
//
//     SetControlEvent(cbbTable, QStringLiteral("OnChange"), [this](QObject* s) { DoChange(s); });
//     RegisterControlEvent(cbbTable, QStringLiteral("OnChange"));
//     ...
//     TSuspendedControlEvents quiet(*this);   // writes below reach no handler
//     cbbTable->setCurrentText(name);
class TDataConvertView : public TObject {
    LVX_CLASS(TDataConvertView)
public:
    TDataConvertView();
    ~TDataConvertView() override;
    TDataConvertView(const TDataConvertView&) = delete;
    TDataConvertView& operator=(const TDataConvertView&) = delete;

    struct TControlEvent {
        // control name + "." + event name
        QString Name;
        QPointer<QObject> Control;
    };

    // The events switched off by DisableControlEvents, in registration order.
    std::vector<TControlEvent> ControlEvents;
    // Set by the owning controller.
    TNotifyEvent OnChange;
    bool EventsDisabled = false;
    // Handlers of suspended events.
    TNotifyEventMap EventMap;

    // True in the base; subclasses check their controls, show a message
    // through Dialogs(), focus the control and give false.
    virtual bool Validate() { return true; }

    // Sets the control's handler of the event (none clears it). The first
    // handler of a control and event connects its relay; raises when the
    // control has no such event.
    void SetControlEvent(QObject* control, const QString& eventName, TNotifyEvent handler);
    // The control's current handler of the event; empty when it has none.
    TNotifyEvent GetControlEvent(const QObject* control, const QString& eventName) const;

    void RegisterControlEvent(QObject* control, const QString& eventName);
    // Keeps the current handler in EventMap and clears the event.
    void SuspendControlEvent(QObject* control, const QString& eventName);
    // Sets the handler EventMap gives back; raises the list's index error
    // for an event never suspended.
    void RestoreControlEvent(QObject* control, const QString& eventName);
    void DisableControlEvents();
    void EnableControlEvents();
    // Raises OnChange when it is set; the handlers a view puts on its
    // controls end by calling it.
    void DoChange(QObject* sender);

private:
    using TEventKey = std::pair<const QObject*, QString>;

    void ConnectRelay(QObject* control, const QString& eventName);
    void Fire(QObject* control, const QString& eventName);
    void Forget(const QObject* control);

    std::map<TEventKey, TNotifyEvent> m_handlers;
    std::set<TEventKey> m_relays;
    std::set<const QObject*> m_watched;
    // Context of every relay connection: freeing it with the view drops them.
    std::unique_ptr<QObject> m_relayContext;
};

// Switches a view's registered events off for a scope and on again when it
// ends, also when an exception leaves it.
class TSuspendedControlEvents {
public:
    explicit TSuspendedControlEvents(TDataConvertView& view);
    ~TSuspendedControlEvents();
    TSuspendedControlEvents(const TSuspendedControlEvents&) = delete;
    TSuspendedControlEvents& operator=(const TSuspendedControlEvents&) = delete;

private:
    TDataConvertView& m_view;
};
