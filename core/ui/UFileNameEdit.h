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
    // An open dialog for a file that exists, in place of a save dialog.
    bool OpenExisting = false;
    // Where the dialog opens while the name has no folder of its own (none
    // yet, or a bare name); empty: the working folder.
    QString InitialDir;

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
// the dialog interface, starting at the current name (see StartFolder); the
// chosen name, or an empty text when the user cancels.
QString BrowseFileName(QWidget* parent, const QString& current, const QString& filter, const QString& defaultExt,
                       bool selectFolder, const QString& initialDir = QString());

// An open dialog ("dlgOpen") for one existing file, through the dialog
// interface, in the folder (or the nearest one that exists) with the
// filter (Qt's form) and the current name, if any, chosen; a dialog of its
// own each time, so no place or name is left over from another use. The
// chosen file, or an empty text when the user cancels.
QString ChooseOpenFile(QWidget* parent, const QString& folder, const QString& filter, const QString& defaultExt,
                       const QString& current = QString());

// The folder, or the nearest one above it that exists (the home folder for
// none): a dialog given a folder that is not there shows the computer's
// drives instead.
QString NearestExistingFolder(const QString& folder);

// Where a file dialog for the name opens: the name's own folder, or, for a
// name without one (none yet, or a bare name), the initial folder when
// there is one.
QString StartFolder(const QString& current, const QString& initialDir);

// Qt's filter text of a stored filter: "text|pattern" pairs joined by "|"
// ("Import From Table Session(*.uld)|*.uld") become "text (pattern)" joined
// by ";;". A text that already names its pattern in parentheses keeps it.
QString QtFileFilter(const QString& storedFilter);
