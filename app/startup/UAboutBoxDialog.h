#pragma once

#include "app/startup/UVersionLabel.h"
#include "core/ui/UHyperLink.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QString>

// "About": the program's icon, name and version, and the texts of the
// TAboutBoxDialog that opens it.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProgramIcon() const { return m_icon; }
    QLabel* ProductName() const { return m_productName; }
    TVersionLabel* VersionLabel1() const { return m_version; }
    QLabel* Copyright() const { return m_copyright; }
    QLabel* HyperType() const { return m_hyperType; }
    THyperLink* HyperLink1() const { return m_hyperLink; }
    QLabel* Comments() const { return m_comments; }

    // Empty texts take no room.
    void HideEmptyTexts();

private:
    // By the text before it: a "Homepage:" link opens in the browser, a
    // "Support:" one in the mail program; any other does nothing.
    void HyperLink1Click();

    QPointer<QLabel> m_icon;
    QPointer<QLabel> m_productName;
    QPointer<TVersionLabel> m_version;
    QPointer<QLabel> m_copyright;
    QPointer<QLabel> m_hyperType;
    QPointer<THyperLink> m_hyperLink;
    QPointer<QLabel> m_comments;
};

// Fills and shows a TAboutBox.
class TAboutBoxDialog {
public:
    QString ProductName;
    QString Copyright;
    QString Comments;
    QString HyperType;
    QString URL;

    int Execute(QWidget* parent = nullptr) const;
};
