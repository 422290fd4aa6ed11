/*
 * Lays out the chosen bytes of the text by hand, independent of the machine's byte order, and
 * hashes them with nettle.
 */
#include "core/crypt/MD5Unit.h"

#include <nettle/md5.h>

#include <QByteArray>

QString GetMD5HexText(const QString& text)
{
    const qsizetype n = text.size();
    QByteArray bytes(n, '\0');
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i / 2].unicode();
        // Character i / 2 supplies its low byte at even i and its high byte at odd i, so byte 2 is
        // the low half of the second character.
        bytes[i] = static_cast<char>(i % 2 == 0 ? unit & 0xFF : unit >> 8);
    }

    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, static_cast<size_t>(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.constData()));
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), MD5_DIGEST_SIZE).toHex().toUpper());
}
