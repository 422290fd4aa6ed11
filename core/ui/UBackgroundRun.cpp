#include "core/ui/UBackgroundRun.h"

#include "platform/Exception.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QSinglePointEvent>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

// The widgets admitted during every run, for their lives.
QList<QPointer<QWidget>>& AdmittedDuringRuns()
{
    static QList<QPointer<QWidget>> widgets;
    return widgets;
}

// The top-level widget a window of the window system shows.
QWidget* TopLevelOf(const QWindow* window)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

// The widget an input event for `watched` goes to: input reaches a
// window's QWindow first, then the widget under the mouse or with the
// keyboard focus.
QWidget* InputTarget(QObject* watched, const QEvent& event)
{
    if (auto* widget = qobject_cast<QWidget*>(watched))
        return widget;
    QWidget* top = TopLevelOf(qobject_cast<QWindow*>(watched));
    if (!top)
        return nullptr;
    if (const auto* pointer = dynamic_cast<const QSinglePointEvent*>(&event)) {
        QWidget* child = top->childAt(top->mapFromGlobal(pointer->globalPosition().toPoint()));
        return child ? child : top;
    }
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == top ? focus : top;
}

bool IsPress(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::KeyPress: return true;
    default: return false;
    }
}

} // namespace

void TInputRefusal::AdmitDuringRuns(QWidget* widget)
{
    AdmittedDuringRuns().removeAll(nullptr);
    AdmittedDuringRuns().append(widget);
}

TInputRefusal::TInputRefusal(QList<QPointer<QWidget>> admitted)
    : m_modalAtStart(QApplication::activeModalWidget()), m_admitted(std::move(admitted))
{
    QCoreApplication::instance()->installEventFilter(this);
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TInputRefusal::~TInputRefusal()
{
    QGuiApplication::restoreOverrideCursor();
    QCoreApplication::instance()->removeEventFilter(this);
}

void TInputRefusal::DropPending()
{
    QCoreApplication::processEvents();
}

bool TInputRefusal::IsUserInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
    }
}

bool TInputRefusal::ForNewModalWindow(QObject* watched) const
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == m_modalAtStart)
        return false;
    // Input reaches a window's QWindow first, then its widgets.
    if (const auto* window = qobject_cast<const QWindow*>(watched))
        return window == modal->windowHandle();
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && widget->window() == modal;
}

bool TInputRefusal::ForAdmitted(QObject* watched, const QEvent& event) const
{
    const QWidget* target = InputTarget(watched, event);
    if (!target)
        return false;
    // A menu is open only when an admitted widget opened it.
    if (qobject_cast<const QMenu*>(target->window()))
        return true;
    const QList<QPointer<QWidget>>* lists[] = {&m_admitted, &AdmittedDuringRuns()};
    for (const QList<QPointer<QWidget>>* list : lists)
        for (const QPointer<QWidget>& widget : *list)
            if (widget && (widget == target || widget->isAncestorOf(target)))
                return true;
    return false;
}

bool TInputRefusal::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsUserInput(*event) || ForNewModalWindow(watched) || ForAdmitted(watched, *event))
        return QObject::eventFilter(watched, event);
    // An accepted override keeps a key from being tried as a shortcut.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    if (IsPress(*event))
        emit Refused();
    return true;
}

TWorkerRuns& TWorkerRuns::Instance()
{
    static TWorkerRuns* runs = new TWorkerRuns; // lives as long as the program
    return *runs;
}

bool TWorkerRuns::AnyRunning()
{
    return Instance().m_runs > 0;
}

QString TWorkerRuns::RunningNotice()
{
    // Without a run the words of one that can be stopped, as most can.
    return RunningNotice(!AnyRunning() || Instance().m_stoppable > 0);
}

QString TWorkerRuns::RunningNotice(bool stoppable)
{
    // A run without a Stop button (a wizard's read, a session's opening read)
    // is not sent looking for one.
    if (!stoppable)
        return QStringLiteral("A statement is running; try again when it has ended.");
    return QStringLiteral("A statement is running. Stop (the square button of its window) ends it; "
                          "then try again.");
}

void TWorkerRuns::Begin(bool stoppable)
{
    ++m_runs;
    m_stoppable += stoppable ? 1 : 0;
    emit RunningChanged();
}

void TWorkerRuns::End(bool stoppable)
{
    --m_runs;
    m_stoppable -= stoppable ? 1 : 0;
    emit RunningChanged();
}

void TBackgroundRun::Run(const std::function<void()>& work)
{
    const bool stoppable = std::any_of(Admitted.begin(), Admitted.end(), [](const auto& w) { return !w.isNull(); });
    TWorkerRuns::Instance().Begin(stoppable);
    const auto ended = qScopeGuard([stoppable] { TWorkerRuns::Instance().End(stoppable); });
    std::exception_ptr escaped;
    QEventLoop waiting;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work();
        } catch (...) {
            escaped = std::current_exception();
        }
        // Posted last, so everything the work posted has run before.
        Post([&waiting] { waiting.quit(); });
    }));
    TInputRefusal refusal(Admitted);
    connect(&refusal, &TInputRefusal::Refused, this, &TBackgroundRun::InputRefused);
    worker->start();
    waiting.exec();
    worker->wait();
    refusal.DropPending();
    if (escaped)
        std::rethrow_exception(escaped);
}

void TBackgroundRun::Post(std::function<void()> show)
{
    QMetaObject::invokeMethod(this, std::move(show), Qt::QueuedConnection);
}
