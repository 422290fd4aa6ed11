#pragma once

#include "core/rtti/UObject.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class TFileNameEdit;

// Where IBM's DB2 CLI driver is found for a logon that names no data source.
//
// The driver folder is the text value "CLIDriverFolder" of the DB2 logon list
// key (Software\Quillmar\DB2List); the folder dialog of the logon form writes
// it. When it is known, the driver library is taken from it directly
// (folder + "/lib/libdb2o.so"), so no odbcinst.ini entry is needed. Otherwise
// the driver is the odbcinst.ini section named by the value "CLIDriverName"
// of the same key, "DB2" when that is empty: the section IBM's instructions
// for unixODBC have the user write.

QString GetCLIDriverFolder();
void SetCLIDriverFolder(const QString& folder);
// The odbcinst.ini section of the driver; TDB2UniProvider::kDefaultDriverName
// ("DB2") unless set.
QString GetCLIDriverName();
// The DRIVER of a DSN-less DB2 connection: the library under the folder, else
// the driver name.
QString GetCLIDriver();

inline constexpr const char* kCLIDriverListKey = "Software\\Quillmar\\DB2List";

// "Configure DB2 CLI Driver": the user names the folder of IBM's DB2 CLI
// driver. OK stores it (as entered) and puts its "bin" folder on the user's
// program search path; Saved tells whether the last showing did.
class TConfigCliDlg : public QDialog, public TObject {
    Q_OBJECT
    LVX_CLASS(TConfigCliDlg)
public:
    explicit TConfigCliDlg(QWidget* parent = nullptr);

    // Shows the stored folder modally (through the dialog interface);
    // returns Saved. A showing closed without OK never counts as saved.
    bool Execute();
    bool Saved() const { return m_saved; }

    QPointer<TFileNameEdit> edtFolder;
    QPointer<QLabel> lblDownload;
    QPointer<QPushButton> btnSave;
    QPointer<QPushButton> btnCancel;

private:
    void BuildControls();
    void SaveClick();
    void CancelClick();

    bool m_saved = false;
};
