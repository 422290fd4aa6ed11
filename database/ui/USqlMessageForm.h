#pragma once

#include "core/rtti/UObject.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QsciScintilla;

// "Sql Message": the outcome of a table creation over the statements that
// were run, in a read-only SQL editor. Shown modally through Dialogs().
class TSqlMessageForm : public QDialog, public TObject {
    Q_OBJECT
    LVX_CLASS(TSqlMessageForm)
public:
    explicit TSqlMessageForm(QWidget* parent = nullptr);

    void SetMessage(const QString& text);
    QString Message() const;
    void SetSql(const QString& sql);
    QString Sql() const;

    QPointer<QLabel> txtMessage;
    QPointer<QsciScintilla> edtSql;
    QPointer<QPushButton> btnClose;

private:
    void BuildControls();
};

// An SQL editor with SQL highlighting in a fixed-pitch font: "Courier New"
// where it is installed, else the system's fixed-pitch font.
QsciScintilla* NewSqlEditor(QWidget* parent);
// The same read-only and word-wrapped, as every SQL text the program only shows.
QsciScintilla* NewReadOnlySqlEditor(QWidget* parent);
