#pragma once

#include <QtGlobal>

// The span in which the sources of the process may share what one of them
// read of its source (a query's columns, first rows and field types): one
// wizard, from the session it opens or makes to its close, the saved
// session its Close compares with included. A session opened in another
// wizard, or outside any (the command line), reads its source itself, so
// it never pairs its columns by a read made before it opened. Opened by
// each wizard for its lifetime; UI thread only.
//
//     TSourceReadScope scope;          // the wizard opens
//     TSourceReadScope::Current();     // this scope's serial, not 0
class TSourceReadScope {
public:
    // A new scope, the current one until it ends.
    TSourceReadScope();
    // The scope that was current before becomes current again.
    ~TSourceReadScope();
    TSourceReadScope(const TSourceReadScope&) = delete;
    TSourceReadScope& operator=(const TSourceReadScope&) = delete;

    // The serial of the current scope; 0 when none is open.
    static quint64 Current();

private:
    quint64 m_previous;
};
