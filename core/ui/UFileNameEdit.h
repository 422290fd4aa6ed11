#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

// A file-name edit with a browse button beside it. The button opens a save
// file dialog (through the dialog interface) with the edit's filter and
// default extension, or a folder dialog when SelectFolder is set, and puts
// the chosen name into the edit.
class TFileNameEdit : public QWidget {
    Q_OBJECT
public:
    explicit TFileNameEdit(QWidget* parent = nullptr);

    // Qt's filter form: "Shell scripts (*.sh)", several joined by ";;".
    QString Filter;
    // Without the dot ("sh").
    QString DefaultExt;
    bool SelectFolder = false;

    QString FileName() const;
    void SetFileName(const QString& fileName);
    // Whether the user may type the name. Without, the box shows it as
    // read-only (in the window's colour), never takes the focus, and the
    // browse button is the way to choose a name.
    bool DirectInput() const;
    void SetDirectInput(bool value);
    QLineEdit* Edit() const;
    QToolButton* BrowseButton() const;

private:
    void Browse();

    QPointer<QLineEdit> m_edit;
    QPointer<QToolButton> m_browse;
};

// Makes a text box take typing or show its text read-only: a read-only one
// wears the window's colour, so it does not look like a box to type into.
void ShowTypedInput(QLineEdit& edit, bool typed);

// The save-file dialog (or folder dialog) of a file-name control, through
// the dialog interface, starting at the current name; the chosen name, or
// an empty text when the user cancels.
QString BrowseFileName(QWidget* parent, const QString& current, const QString& filter, const QString& defaultExt,
                       bool selectFolder);

// Qt's filter text of a stored filter: "text|pattern" pairs joined by "|"
// ("Import From Table Session(*.uld)|*.uld") become "text (pattern)" joined
// by ";;". A text that already names its pattern in parentheses keeps it.
QString QtFileFilter(const QString& storedFilter);
