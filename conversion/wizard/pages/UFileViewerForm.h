#pragma once

#include "core/rtti/UObject.h"

#include <QDialog>
#include <QPointer>

class QsciLexer;
class QsciScintilla;

// "File": a written data file in a read-only editor, highlighted by its
// extension (".xml", ".json", ".sql", ".ini", ".bat"; any other plain).
class TFileViewerForm : public QDialog, public TObject {
    Q_OBJECT
    LVX_CLASS(TFileViewerForm)
public:
    explicit TFileViewerForm(QWidget* parent = nullptr);

    QPointer<QsciScintilla> edtFileContent;
    QPointer<QsciLexer> synJS;
    QPointer<QsciLexer> synXML;
    QPointer<QsciLexer> synBat;
    QPointer<QsciLexer> synSQL;
    QPointer<QsciLexer> synINI;

    // Caption, highlighter and content from the file; raises when it
    // cannot be read.
    void LoadFile(const QString& fileName);
    // The highlighter of an extension with its dot (".xml", any case); none
    // for others.
    void SelectHighlighter(const QString& extension);

    // The file in a viewer over the active window, modal through the
    // dialog interface.
    static void ShowFile(const QString& fileName);

private:
    void BuildControls();
};
