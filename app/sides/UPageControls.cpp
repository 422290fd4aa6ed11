#include "app/sides/UPageControls.h"

#include "core/text/UStringUtil.h"
#include "database/logon/UDBLogon.h"
#include "database/logon/UDBObjectFactory.h"

#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace {

// Watches an editable combo box (it has the focus and hands keys and focus
// changes on to its line edit) and chooses the typed name's entry before the
// box's own handlers of Enter and of leaving run: they then find the entry
// chosen and the text equal, and do nothing.
class TTypedEntryChooser : public QObject {
public:
    TTypedEntryChooser(QComboBox& combo, std::function<void()> chosen) : m_combo(&combo), m_chosen(std::move(chosen))
    {
        combo.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A box being destroyed loses the focus when it is a QComboBox no
        // longer (its own destructor has run): nothing is chosen then.
        if (!Leaves(*event) || !qobject_cast<QComboBox*>(watched) || Choose())
            return false;
        // A name two entries equal without regard to case (id for ID and
        // Id) chooses neither and stays as typed. The box's own lookups, on
        // Enter and at the end of editing, would choose the first of them:
        // Enter goes no further, and leaving finds entries by their exact
        // names only, as the box does when its completer minds case.
        if (event->type() == QEvent::KeyPress)
            return true;
        QCompleter* completer = m_combo->completer();
        if (completer && completer->caseSensitivity() == Qt::CaseInsensitive) {
            completer->setCaseSensitivity(Qt::CaseSensitive);
            QTimer::singleShot(0, completer, [completer] { completer->setCaseSensitivity(Qt::CaseInsensitive); });
        }
        return false;
    }

private:
    static bool Leaves(const QEvent& event)
    {
        if (event.type() == QEvent::KeyPress) {
            const int key = static_cast<const QKeyEvent&>(event).key();
            return key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        // Its own list opening takes the focus without leaving the box.
        return event.type() == QEvent::FocusOut &&
               static_cast<const QFocusEvent&>(event).reason() != Qt::PopupFocusReason;
    }

    // False when the typed name is one that two or more entries equal
    // without regard to case.
    bool Choose()
    {
        const QString typed = m_combo->currentText();
        bool alike = false;
        const int index = FindComboEntry(*m_combo, typed, &alike);
        if (index < 0 || (index == m_combo->currentIndex() && m_combo->itemText(index) == typed))
            return !alike;
        m_combo->setCurrentIndex(index);
        m_combo->setEditText(m_combo->itemText(index));
        if (m_chosen)
            m_chosen();
        return true;
    }

    QPointer<QComboBox> m_combo;
    std::function<void()> m_chosen;
};

} // namespace

int FindComboEntry(const QComboBox& combo, const QString& name, bool* alike)
{
    if (alike)
        *alike = false;
    if (name.isEmpty())
        return -1;
    QStringList entries;
    entries.reserve(combo.count());
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    QStringList matches;
    const int index = IndexOfExactOrOnlyAlike(entries, name, &matches);
    if (alike)
        *alike = matches.size() > 1;
    return index;
}

bool ChooseComboEntry(QComboBox& combo, const QString& name)
{
    const int index = FindComboEntry(combo, name);
    combo.setCurrentIndex(index);
    return index >= 0;
}

std::unique_ptr<QObject> ChooseTypedEntryExactFirst(QComboBox& combo, std::function<void()> chosen)
{
    // Enter would otherwise look the text up without regard to case and add
    // one it does not find to the list.
    combo.setInsertPolicy(QComboBox::NoInsert);
    return std::make_unique<TTypedEntryChooser>(combo, std::move(chosen));
}

QString TableItemDesc(const TDBObjectFactory& side, const QString& schema, const QString& table)
{
    const QString s = schema.trimmed();
    const QString t = table.trimmed();
    return QStringLiteral("DB: ") + side.GetDBLogon()->GetConnectionDescription() + QStringLiteral(", Table: ") +
           (s.isEmpty() ? t : s + u'.' + t);
}
