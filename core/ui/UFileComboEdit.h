#pragma once

#include "platform/settings/MruList.h"

#include <QComboBox>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

// An editable combo box of recently used names with a browse button beside
// it. The list is a TMruList under the registry key RegKey: the names the
// user chose (picked from the list, browsed to, or typed and left) go to
// its top and into the list's items. A double click on the text drops the
// list down. EditChange is raised at every change of the text, by the user
// or the program.
class TMruComboEdit : public QWidget {
    Q_OBJECT
public:
    explicit TMruComboEdit(QWidget* parent = nullptr);

    const QString& RegKey() const { return m_mru.SubKey; }
    // Refills the items from the key's list, most recent first; the text stays.
    void SetRegKey(const QString& key);
    QString Text() const;
    void SetText(const QString& text);
    // The current text at the top of the recent list and among the items.
    void AddTextToRecent();
    // The user may type the text; otherwise only the list and the button set it.
    bool DirectInput() const;
    void SetDirectInput(bool value);

    QComboBox* Combo() const { return m_combo; }
    QToolButton* BrowseButton() const { return m_browse; }

signals:
    void EditChange();

protected:
    // The name the user chose in the dialog, starting at the current one;
    // empty when cancelled.
    virtual QString BrowseFrom(const QString& current) = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Browse();
    void TextChanged();
    // Sets the combo's items and text without reporting a change.
    void Refill(const QStringList& items, const QString& text);

    QPointer<QComboBox> m_combo;
    QPointer<QToolButton> m_browse;
    TMruList m_mru;
    bool m_refilling = false;
};

// A file name with its recent names; the button opens a save-file dialog
// with Filter (Qt's form, "CSV file (*.csv)") and DefaultExt ("csv").
class TFilenameComboEdit : public TMruComboEdit {
    Q_OBJECT
public:
    using TMruComboEdit::TMruComboEdit;

    QString DefaultExt;
    QString Filter;

    QString FileName() const { return Text(); }
    void SetFileName(const QString& fileName) { SetText(fileName); }

protected:
    QString BrowseFrom(const QString& current) override;
};

// A folder with its recent folders; the button opens a folder dialog.
class TDirectoryComboEdit : public TMruComboEdit {
    Q_OBJECT
public:
    using TMruComboEdit::TMruComboEdit;

    QString Directory() const { return Text(); }
    void SetDirectory(const QString& directory) { SetText(directory); }

protected:
    QString BrowseFrom(const QString& current) override;
};
