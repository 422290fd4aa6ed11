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
    QLineEdit* Edit() const;
    QToolButton* BrowseButton() const;

private:
    void Browse();

    QPointer<QLineEdit> m_edit;
    QPointer<QToolButton> m_browse;
};

// The save-file dialog (or folder dialog) of a file-name control, through
// the dialog interface, starting at the current name; the chosen name, or
// an empty text when the user cancels.
QString BrowseFileName(QWidget* parent, const QString& current, const QString& filter, const QString& defaultExt,
                       bool selectFolder);

// Qt's filter text of a stored filter: "text|pattern" pairs joined by "|"
// ("Import From Table Session(*.uld)|*.uld") become "text (pattern)" joined
// by ";;". A text that already names its pattern in parentheses keeps it.
QString QtFileFilter(const QString& storedFilter);
