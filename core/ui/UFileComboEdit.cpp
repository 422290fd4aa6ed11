/*
 * Joins an editable combo box to a stored list of recent names. Picking an item, browsing, or
 * leaving a typed text all lead to AddTextToRecent, which updates m_mru and adds the text to the
 * items if it is new. Subclasses supply only the dialog, through BrowseFrom. Refill replaces items
 * and text together, with m_refilling holding back EditChange meanwhile.
 */
#include "core/ui/UFileComboEdit.h"

#include "core/ui/UFileNameEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TMruComboEdit::TMruComboEdit(QWidget* parent) : QWidget(parent)
{
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("cbbRecent"));
    m_combo->setEditable(true);
    // The recent list decides what the items are, not the Enter key.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(10);
    m_browse = new QToolButton(this);
    m_browse->setObjectName(QStringLiteral("btnBrowse"));
    m_browse->setText(QStringLiteral("..."));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_combo, 1);
    layout->addWidget(m_browse);
    setFocusProxy(m_combo);
    // The line edit, not the combo box, receives double clicks on the text, so the filter must sit
    // there.
    m_combo->lineEdit()->installEventFilter(this);

    connect(m_browse, &QToolButton::clicked, this, &TMruComboEdit::Browse);
    connect(m_combo, &QComboBox::editTextChanged, this, &TMruComboEdit::TextChanged);
    connect(m_combo, &QComboBox::textActivated, this, &TMruComboEdit::AddTextToRecent);
    // A text the user typed counts once he leaves it; one the program set does not.
    connect(m_combo->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (!m_combo->lineEdit()->isModified())
            return;
        // editingFinished comes on Enter and again when focus leaves; clearing the flag keeps the
        // same text from being added twice.
        m_combo->lineEdit()->setModified(false);
        AddTextToRecent();
    });
}

QString TMruComboEdit::Text() const
{
    return m_combo->currentText();
}

void TMruComboEdit::SetText(const QString& text)
{
    if (text != Text())
        m_combo->setEditText(text);
}

bool TMruComboEdit::DirectInput() const
{
    return !m_combo->lineEdit()->isReadOnly();
}

void TMruComboEdit::SetDirectInput(bool value)
{
    ShowTypedInput(*m_combo->lineEdit(), value);
}

void TMruComboEdit::SetRegKey(const QString& key)
{
    m_mru.SubKey = key;
    Refill(m_mru.Items(), Text());
}

void TMruComboEdit::AddTextToRecent()
{
    const QString text = Text();
    if (text.trimmed().isEmpty())
        return;
    m_mru.AddString(text);
    // Case counts: "Data.csv" and "data.csv" are separate items. A text already listed keeps its
    // place in the combo, though it is still passed to m_mru.
    if (m_combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
        QStringList items;
        for (int i = 0; i < m_combo->count(); ++i)
            items << m_combo->itemText(i);
        items.prepend(text);
        Refill(items, text);
    }
}

void TMruComboEdit::Refill(const QStringList& items, const QString& text)
{
    m_refilling = true;
    m_combo->clear();
    m_combo->addItems(items);
    // Adding items to an empty combo box selects the first one, so the selection is dropped before
    // the text is restored.
    m_combo->setCurrentIndex(-1);
    m_combo->setEditText(text);
    m_refilling = false;
}

void TMruComboEdit::TextChanged()
{
    if (!m_refilling)
        emit EditChange();
}

void TMruComboEdit::Browse()
{
    const QString chosen = BrowseFrom(Text());
    if (chosen.isEmpty())
        return;
    SetText(chosen);
    AddTextToRecent();
}

bool TMruComboEdit::eventFilter(QObject* watched, QEvent* event)
{
    // With no items there is nothing to drop down, and the double click keeps its usual effect of
    // selecting a word.
    if (watched == m_combo->lineEdit() && event->type() == QEvent::MouseButtonDblClick && m_combo->count() > 0) {
        m_combo->showPopup();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString TFilenameComboEdit::BrowseFrom(const QString& current)
{
    return BrowseFileName(this, current, Filter, DefaultExt, false);
}

QString TDirectoryComboEdit::BrowseFrom(const QString& current)
{
    return BrowseFileName(this, current, QString(), QString(), true);
}
