/*
 * Takes a public key blob apart and converts it to and from the text of a key file. The blob is a
 * row of strings, each behind a four-byte length, which WireReader hands out one by one: first the
 * type name, then the numbers of the key. FromText, TypeName and Bits rest on that order, and the
 * type is read from the blob each time instead of being stored beside it.
 */
#include "platform/ssh/SshHostKey.h"

#include <QCryptographicHash>
#include <QStringList>
#include <optional>

namespace {

// Reads the length-prefixed strings and mpints of the SSH wire form.
class WireReader {
public:
    // Only a reference is kept, so the array must outlive the reader.
    explicit WireReader(const QByteArray& data) : m_data(data) {}

    std::optional<QByteArray> Next()
    {
        // Both checks come before the bytes are touched: four must be left for the length, and
        // then as many as the length says.
        if (m_pos + 4 > m_data.size())
            return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(m_data.constData() + m_pos);
        // The length is big-endian: 00 00 00 07 announces the seven bytes of "ssh-rsa".
        const quint32 length = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
        m_pos += 4;
        if (length > quint32(m_data.size() - m_pos))
            return std::nullopt;
        QByteArray part = m_data.mid(m_pos, length);
        m_pos += length;
        return part;
    }

private:
    const QByteArray& m_data;
    qsizetype m_pos = 0;
};

// Significant bits of an unsigned big-endian number (an mpint may carry a
// leading zero byte).
int NumberBits(const QByteArray& number)
{
    qsizetype i = 0;
    while (i < number.size() && number[i] == '\0')
        ++i;
    if (i == number.size())
        return 0;
    // Whole bytes below the top one count eight bits each, the top one only up to its highest set
    // bit: 00 01 00 01 gives 2 * 8 + 1 = 17.
    int bits = int(number.size() - i - 1) * 8;
    for (auto top = static_cast<unsigned char>(number[i]); top != 0; top >>= 1)
        ++bits;
    return bits;
}

} // namespace

SshHostKey SshHostKey::FromText(const QString& text)
{
    // Runs of blanks and the line end collapse first; whatever follows the second part, such as a
    // key file's comment, is ignored.
    const QStringList parts = text.simplified().split(u' ');
    if (parts.size() < 2)
        return {};
    const auto blob = QByteArray::fromBase64Encoding(parts[1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!blob)
        return {};
    SshHostKey key(*blob);
    if (key.TypeName().isEmpty() || key.TypeName() != parts[0])
        return {};
    return key;
}

QString SshHostKey::TypeName() const
{
    WireReader reader(m_blob);
    const auto type = reader.Next();
    return type ? QString::fromLatin1(*type) : QString();
}

QString SshHostKey::Text() const
{
    return TypeName() + u' ' + QString::fromLatin1(m_blob.toBase64());
}

QString SshHostKey::Md5Fingerprint() const
{
    return QString::fromLatin1(QCryptographicHash::hash(m_blob, QCryptographicHash::Md5).toHex(':'));
}

int SshHostKey::Bits() const
{
    WireReader reader(m_blob);
    // Moves the reader past the type name, so that the next call yields the first field of the
    // key.
    const QString type = reader.Next().has_value() ? TypeName() : QString();
    if (type == u"ssh-rsa") {
        reader.Next(); // public exponent
        const auto modulus = reader.Next();
        return modulus ? NumberBits(*modulus) : 0;
    }
    if (type == u"ssh-dss") {
        const auto p = reader.Next();
        return p ? NumberBits(*p) : 0;
    }
    if (type == u"ssh-ed25519")
        return 256;
    if (type == u"ssh-ed448")
        return 456;
    if (type == u"ecdsa-sha2-nistp256")
        return 256;
    if (type == u"ecdsa-sha2-nistp384")
        return 384;
    if (type == u"ecdsa-sha2-nistp521")
        return 521;
    return 0;
}
