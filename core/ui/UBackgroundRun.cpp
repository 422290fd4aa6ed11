#include "core/ui/UBackgroundRun.h"

#include "platform/Exception.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <memory>

TInputRefusal::TInputRefusal() : m_modalAtStart(QApplication::activeModalWidget())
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

bool TInputRefusal::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsUserInput(*event) || ForNewModalWindow(watched))
        return QObject::eventFilter(watched, event);
    // An accepted override keeps a key from being tried as a shortcut.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    return true;
}

QString TBackgroundRun::Run(const std::function<void()>& work)
{
    QString escaped;
    QEventLoop waiting;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work();
        } catch (const std::exception& e) {
            escaped = ExceptionMessage(e);
            if (escaped.isNull())
                escaped = QStringLiteral("");
        } catch (...) {
            escaped = QStringLiteral("Unknown failure");
        }
        // Posted last, so everything the work posted has run before.
        Post([&waiting] { waiting.quit(); });
    }));
    TInputRefusal refusal;
    worker->start();
    waiting.exec();
    worker->wait();
    refusal.DropPending();
    return escaped;
}

void TBackgroundRun::Post(std::function<void()> show)
{
    QMetaObject::invokeMethod(this, std::move(show), Qt::QueuedConnection);
}
