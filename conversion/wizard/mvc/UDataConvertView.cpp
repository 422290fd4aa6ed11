/*
 * Ties handlers to the user events of a page's controls. SetControlEvent stores a handler under
 * control and event name and has ConnectRelay hook the control's signal to a relay; when the
 * signal comes, the relay calls Fire, which looks the handler up and runs it. Suspending moves the
 * stored handler into EventMap and leaves an empty one, so the signal connections stay in place
 * while events are off. DisableControlEvents must therefore come before EnableControlEvents, and
 * TSuspendedControlEvents pairs the two for a scope.
 */
#include "conversion/wizard/mvc/UDataConvertView.h"

#include "conversion/wizard/mvc/UControlEventRelay.h"
#include "core/log/ULog.h"
#include "core/ui/UBackgroundReads.h"
#include "platform/Exception.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

const QString OnChange = QStringLiteral("OnChange");
const QString OnClick = QStringLiteral("OnClick");
const QString OnDblClick = QStringLiteral("OnDblClick");

// Connects the signals by which the user changes or clicks the control;
// false when the control has no such event.
bool ConnectUserSignals(QObject* control, const QString& eventName, TControlEventRelay* relay)
{
    using R = TControlEventRelay;
    if (eventName.compare(OnChange, Qt::CaseInsensitive) == 0) {
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            QObject::connect(combo, &QComboBox::textActivated, relay, &R::Fire);
            // The line edit is looked up once, now: a combo box made editable after its relay is
            // connected does not report typed text.
            if (QLineEdit* edit = combo->lineEdit())
                QObject::connect(edit, &QLineEdit::textEdited, relay, &R::Fire);
            return true;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            QObject::connect(edit, &QLineEdit::textEdited, relay, &R::Fire);
            return true;
        }
        // A spin box signals every change of its value, also its writer's,
        // which keeps events disabled while it writes.
        if (auto* spin = qobject_cast<QSpinBox*>(control)) {
            QObject::connect(spin, &QSpinBox::valueChanged, relay, &R::Fire);
            return true;
        }
        // Text editors (plain, rich, source) signal every change of their
        // text; their writers keep events disabled while they write.
        if (control->metaObject()->indexOfSignal("textChanged()") >= 0)
            return QObject::connect(control, SIGNAL(textChanged()), relay, SLOT(Fire()));
        // OnChange ends here and does not reach the lookup by signal name below, while an
        // unmatched OnClick or OnDblClick still does.
        return false;
    }
    if (eventName.compare(OnClick, Qt::CaseInsensitive) == 0) {
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            QObject::connect(button, &QAbstractButton::clicked, relay, &R::Fire);
            return true;
        }
        if (auto* items = qobject_cast<QAbstractItemView*>(control)) {
            QObject::connect(items, &QAbstractItemView::clicked, relay, &R::Fire);
            return true;
        }
    }
    if (eventName.compare(OnDblClick, Qt::CaseInsensitive) == 0) {
        if (auto* items = qobject_cast<QAbstractItemView*>(control)) {
            QObject::connect(items, &QAbstractItemView::doubleClicked, relay, &R::Fire);
            return true;
        }
    }
    // A control of this program that declares a signal named as the event
    // without "On" ("OnEditChange": EditChange()) raises the event with it.
    if (eventName.startsWith(u"On")) {
        // "OnEditChange" loses its first two characters and becomes "EditChange()". The "2" put
        // before it when connecting is the mark Qt's SIGNAL macro adds, which the string form of
        // connect expects.
        const QByteArray signature = QStringView(eventName).mid(2).toLatin1() + "()";
        if (control->metaObject()->indexOfSignal(signature.constData()) >= 0)
            return QObject::connect(control, QByteArray("2" + signature).constData(), relay, SLOT(Fire()));
    }
    return false;
}

QString EventName(const QObject* control, const QString& eventName)
{
    return control->objectName() + u'.' + eventName;
}

// The event name of a ControlEvents entry: its text without the first
// occurrence of control name + ".".
QString EntryEventName(const TDataConvertView::TControlEvent& entry)
{
    // "cbbTable.OnChange" on the control cbbTable gives "OnChange". The control is dereferenced,
    // so callers check first that it still exists.
    QString name = entry.Name;
    const QString prefix = entry.Control->objectName() + u'.';
    const int at = name.indexOf(prefix);
    if (at >= 0)
        name.remove(at, prefix.size());
    return name;
}

} // namespace

TDataConvertView::TDataConvertView() : m_relayContext(std::make_unique<QObject>()) {}

TDataConvertView::~TDataConvertView() = default;

void TDataConvertView::SetControlEvent(QObject* control, const QString& eventName, TNotifyEvent handler)
{
    if (!control)
        throw Exception(ClassName() + QStringLiteral(".SetControlEvent: no control for ") + eventName);
    // Connected before the handler is stored: when the control has no such event this raises and
    // m_handlers stays as it was.
    ConnectRelay(control, eventName);
    m_handlers[{control, eventName}] = std::move(handler);
}

TNotifyEvent TDataConvertView::GetControlEvent(const QObject* control, const QString& eventName) const
{
    auto it = m_handlers.find({control, eventName});
    return it == m_handlers.end() ? TNotifyEvent() : it->second;
}

void TDataConvertView::ConnectRelay(QObject* control, const QString& eventName)
{
    // One relay per control and event; a second one would run the handler twice for each signal.
    // The key compares the event name with case, so use one spelling for an event throughout.
    if (m_relays.count({control, eventName}))
        return;
    // The relay holds the key and not the handler, so replacing or suspending a handler needs no
    // new connection.
    auto* relay =
        new TControlEventRelay([this, control, eventName] { Fire(control, eventName); }, m_relayContext.get());
    if (!ConnectUserSignals(control, eventName, relay)) {
        // The relay is already a child of m_relayContext and would otherwise stay there until the
        // view goes.
        delete relay;
        throw Exception(QStringLiteral("Control ") + control->objectName() + QStringLiteral(" has no event ") +
                        eventName);
    }
    QObject::connect(control, &QObject::destroyed, relay, &QObject::deleteLater);
    m_relays.insert({control, eventName});
    // The insert succeeds only for the first event of a control, so Forget is connected once
    // however many events follow.
    if (m_watched.insert(control).second)
        QObject::connect(control, &QObject::destroyed, m_relayContext.get(), [this, control] { Forget(control); });
}

// Drops all that is kept under a destroyed control's address. A later control may be allocated at
// the same address and would otherwise seem to have its relays already, and never be connected.
void TDataConvertView::Forget(const QObject* control)
{
    std::erase_if(m_handlers, [control](const auto& entry) { return entry.first.first == control; });
    std::erase_if(m_relays, [control](const TEventKey& key) { return key.first == control; });
    m_watched.erase(control);
}

void TDataConvertView::Fire(QObject* control, const QString& eventName)
{
    // A copy: the handler may set the control's events itself.
    const TNotifyEvent handler = GetControlEvent(control, eventName);
    // What the user's change makes the pages read is read on a worker: the
    // wizard stays painted and refuses input meanwhile, and a Stop ends it.
    if (handler)
        TBackgroundReads::RunAction([&] { handler(control); });
}

void TDataConvertView::RegisterControlEvent(QObject* control, const QString& eventName)
{
    // A double registration is harmless to the handler: the first suspension stores it, the second
    // stores an empty one, and both restores find the first entry.
    ControlEvents.push_back({EventName(control, eventName), control});
}

void TDataConvertView::SuspendControlEvent(QObject* control, const QString& eventName)
{
    EventMap.AddEvent(EventName(control, eventName), GetControlEvent(control, eventName));
    // Cleared only after EventMap has its copy. An event without an entry gets none here, which
    // lets RestoreControlEvent tell it apart.
    if (m_handlers.count({control, eventName}))
        m_handlers[{control, eventName}] = nullptr;
}

void TDataConvertView::RestoreControlEvent(QObject* control, const QString& eventName)
{
    TNotifyEvent handler = EventMap.GetEvent(EventName(control, eventName));
    // An event that had no handler and no entry is left alone, since SetControlEvent would connect
    // a relay for it or raise. A handler set during the suspension is overwritten by the one from
    // EventMap.
    if (handler || m_handlers.count({control, eventName}))
        SetControlEvent(control, eventName, std::move(handler));
}

void TDataConvertView::DisableControlEvents()
{
    for (const TControlEvent& entry : ControlEvents) {
        if (entry.Control)
            SuspendControlEvent(entry.Control, EntryEventName(entry));
    }
    EventsDisabled = true;
}

// Needs a DisableControlEvents before it: a live registered event that was never suspended makes
// GetEvent raise, and EventsDisabled then keeps its value. Calls are not counted, so the first
// enabling after two disablings already puts the handlers back.
void TDataConvertView::EnableControlEvents()
{
    for (const TControlEvent& entry : ControlEvents) {
        if (entry.Control)
            RestoreControlEvent(entry.Control, EntryEventName(entry));
    }
    EventsDisabled = false;
}

void TDataConvertView::DoChange(QObject* sender)
{
    // Inside the class this name is the view's handler member, which hides the event name constant
    // at the top.
    if (OnChange)
        OnChange(sender);
}

TSuspendedControlEvents::TSuspendedControlEvents(TDataConvertView& view) : m_view(view)
{
    m_view.DisableControlEvents();
}

TSuspendedControlEvents::~TSuspendedControlEvents()
{
    // A destructor is noexcept by default, so an exception leaving it would end the program; a
    // failed restore is logged instead.
    try {
        m_view.EnableControlEvents();
    } catch (const std::exception& e) {
        LogError(m_view.ClassName() + QStringLiteral(".EnableControlEvents, ") + ExceptionMessage(e));
    }
}
