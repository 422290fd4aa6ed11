#pragma once

#include <memory>

// A TCP proxy on 127.0.0.1 in front of the PostgreSQL test server that cuts
// a connection at the moment a commit's outcome is in doubt: it forwards
// both ways, and at the n-th COMMIT its clients send (counted over all its
// connections) it forwards the COMMIT, waits until the server has answered
// (so the commit is done), drops the answer and closes both sides. The
// client sees its connection break during the commit.
//
//     CommitCutProxy proxy(config.Port, 2);   // cut at the second COMMIT
//     connection.SetServer("127.0.0.1");
//     connection.SetPort(proxy.Port());
class CommitCutProxy {
public:
    // cutAtCommit 0: never cuts.
    CommitCutProxy(int serverPort, int cutAtCommit);
    ~CommitCutProxy();
    CommitCutProxy(const CommitCutProxy&) = delete;
    CommitCutProxy& operator=(const CommitCutProxy&) = delete;

    int Port() const;
    // COMMITs forwarded so far, the cut one included.
    int Commits() const;
    bool HasCut() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};
