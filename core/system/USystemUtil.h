#pragma once

#include <QString>
#include <QStringList>

QString GetOSVersionText();
bool IsOS64Bit();
QString GetOSArchText();
// "x64" or "x86", from the pointer size of this build.
QString GetBuildArchText();
// The program's version + " (x64)" or " (x86)".
QString GetAppVersionText();
// Office programs do not exist here: their paths, versions and
// architectures are empty texts.
QString GetAccessPath();
QString GetExcelPath();
QString GetAccessVersionText();
QString GetExcelVersionText();
QString GetAccessArchText();
QString GetExcelArchText();
// "v1.0.0 build 261217" for this program, empty for other files.
QString GetFileVersionDescription(const QString& file);
// "x64" when the file is a 64-bit executable, "x86" in every other case.
QString GetFileArchText(const QString& file);
double GetDpiScale();
QString GetSystemLanguageName();
QChar GetSystemDecimalSeparator();

// The per-user application-data folder, without a trailing separator.
QString GetAppDataRoot();
QString GetDocumentsDir();
// GetAppDataRoot + "/" + name + "/", created when missing; raises
// "Cannot create \"folder\"" when it cannot be.
QString GetAppDataDir(const QString& name);
// The product's folder in the user's documents folder (rejected-row files,
// sessions saved under a bare name), ending in "/". Created when missing;
// a folder that cannot be created shows when a file is written into it.
QString GetProductDocumentsDir();
QString GetExceptionLogPath(const QString& name);

// Runs a program with its arguments (no shell) in the working folder and
// returns what it wrote to standard output and error; empty when it cannot
// be started.
QString RunCommandCapture(const QString& program, const QStringList& arguments, const QString& workingFolder);
// True when a local port is taken: binding 127.0.0.1 at it fails.
bool IsPortListening(int port);
// Appends a folder to the user's program search path when missing: the
// stored user setting and this process's PATH.
void AppendToUserPath(const QString& folder);
