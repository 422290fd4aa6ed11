#pragma once

#include <QString>

// Why a file cannot be opened as a session, asked before anything reads
// it, in both modes: empty when nothing stands in the way, otherwise one
// line that names the file and the reason:
//
//     session file: /jobs/orders.uld not exists.
//     session file: /jobs/orders.uld is a folder, not a session file.
//     session file: /jobs/orders.uld can not be read: Permission denied.
//     session file: /jobs/orders.uld is not a session file: it has no section [Load].
//
// A file with any section a session is read from ([Load], [Unload],
// [Import], [Export], [Convert]) passes. The section is the one the
// session's kind keeps its models in; without one (a kind unknown) the
// last line ends at "is not a session file.".
QString SessionFileProblem(const QString& fileName, const QString& section);
