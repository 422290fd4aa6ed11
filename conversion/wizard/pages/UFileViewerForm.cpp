/*
 * Shows a text file read-only with syntax colours. The constructor builds the editor and one lexer
 * per supported language; LoadFile picks a lexer by the file's extension and then fills the
 * editor. ShowFile wraps both steps in a modal window.
 */
#include "conversion/wizard/pages/UFileViewerForm.h"

#include "core/dialogs/UDialogs.h"
#include "core/text/UFileUtil.h"
#include "core/ui/UUIUtil.h"

#include <QApplication>
#include <QFileInfo>
#include <QVBoxLayout>
#include <Qsci/qscilexerbatch.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

namespace {

template <class T>
QsciLexer* NewLexer(QObject* owner, const QString& name, const QFont& font)
{
    auto* lexer = new T(owner);
    lexer->setObjectName(name);
    // A lexer's fonts take the place of the editor's own once it is attached, so the fixed-pitch
    // font has to be set on each lexer too.
    lexer->setDefaultFont(font);
    lexer->setFont(font);
    return lexer;
}

} // namespace

TFileViewerForm::TFileViewerForm(QWidget* parent) : QDialog(parent)
{
    BuildControls();
}

void TFileViewerForm::BuildControls()
{
    setObjectName(QStringLiteral("FileViewerForm"));
    setWindowTitle(QStringLiteral("File"));
    resize(800, 560);
    const QFont font = FixedPitchFont();
    edtFileContent = new QsciScintilla(this);
    edtFileContent->setObjectName(QStringLiteral("edtFileContent"));
    edtFileContent->setFont(font);
    edtFileContent->setUtf8(true);
    edtFileContent->setReadOnly(true);
    // Margin 1 is QScintilla's symbol margin, shown by default; width 0 hides it.
    edtFileContent->setMarginWidth(1, 0);
    synJS = NewLexer<QsciLexerJavaScript>(this, QStringLiteral("synJS"), font);
    synXML = NewLexer<QsciLexerXML>(this, QStringLiteral("synXML"), font);
    synBat = NewLexer<QsciLexerBatch>(this, QStringLiteral("synBat"), font);
    synSQL = NewLexer<QsciLexerSQL>(this, QStringLiteral("synSQL"), font);
    synINI = NewLexer<QsciLexerProperties>(this, QStringLiteral("synINI"), font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edtFileContent);
}

void TFileViewerForm::SelectHighlighter(const QString& extension)
{
    const QString ext = extension.toLower();
    QsciLexer* lexer = nullptr;
    if (ext == u".xml")
        lexer = synXML;
    else if (ext == u".json")
        lexer = synJS;
    else if (ext == u".sql")
        lexer = synSQL;
    else if (ext == u".ini")
        lexer = synINI;
    else if (ext == u".bat")
        lexer = synBat;
    edtFileContent->setLexer(lexer);
    // Without a lexer the editor's own font applies, so it is set again after any earlier lexer is
    // detached.
    if (!lexer)
        edtFileContent->setFont(FixedPitchFont());
}

void TFileViewerForm::LoadFile(const QString& fileName)
{
    setWindowTitle(fileName);
    const QString suffix = QFileInfo(fileName).suffix();
    // QFileInfo gives the last suffix without its dot: "a.b.XML" gives "XML", passed on as ".XML"
    // and matched in lower case. A name without a suffix passes an empty string and is shown
    // plain.
    SelectHighlighter(suffix.isEmpty() ? QString() : u'.' + suffix);
    edtFileContent->setText(ReadTextFileContent(fileName));
}

void TFileViewerForm::ShowFile(const QString& fileName)
{
    TFileViewerForm viewer(QApplication::activeWindow());
    // Loaded before the window is shown, so an unreadable file raises to the caller and no empty
    // viewer appears.
    viewer.LoadFile(fileName);
    Dialogs().ShowModal(viewer);
}
