#pragma once

#include <QByteArray>
#include <QString>

// A server's public host key in SSH wire form (the blob that OpenSSH
// writes base64-encoded after the type name in its key files).
class SshHostKey {
public:
    SshHostKey() = default;
    explicit SshHostKey(QByteArray blob) : m_blob(std::move(blob)) {}
    // From "type base64" as a key file holds it; an empty key when the text
    // is not such a line or its type does not match the blob.
    static SshHostKey FromText(const QString& text);

    bool IsEmpty() const { return m_blob.isEmpty(); }
    const QByteArray& Blob() const { return m_blob; }
    // The algorithm name the blob starts with ("ssh-rsa", "ssh-ed25519", ...).
    QString TypeName() const;
    // "type base64", one line of a key file.
    QString Text() const;
    // MD5 of the blob as two-digit lower-case hex bytes joined by ":".
    QString Md5Fingerprint() const;
    // The key length in bits: the modulus of RSA, the prime p of DSA, the
    // curve size of ECDSA and EdDSA; 0 for a type not known here.
    int Bits() const;

    bool operator==(const SshHostKey& other) const { return m_blob == other.m_blob; }

private:
    QByteArray m_blob;
};
