/*
 * Normalises typed passwords, and hashes or verifies them in libsodium's crypto_pwhash string
 * format. Hashing and verifying both call sodium_init first and give an empty or false result if
 * it fails.
 */
#include "app/password.h"

#include <sodium.h>

namespace app {

QString normalisePassword(const QString& typed)
{
    QString out;
    out.reserve(typed.size());
    for (QChar c : typed) {
        ushort u = c.unicode();
        if (u == 0x3000 || c.isSpace())
            continue; // full-width and half-width blanks
        if (u >= 0xFF01 && u <= 0xFF5E)
            u = ushort(u - 0xFEE0); // full-width ASCII to half-width
        out += QChar(u);
    }
    return out;
}

QString hashPassword(const QString& password)
{
    if (password.isEmpty() || sodium_init() < 0)
        return {};
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), (unsigned long long)pw.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    // The hash string is ASCII, so Latin-1 carries it unchanged, and verifyPassword reads it back
    // with toLatin1.
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& stored, const QString& typed)
{
    if (stored.isEmpty() || sodium_init() < 0)
        return false;
    const QByteArray s = stored.toLatin1();
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), pw.constData(), (unsigned long long)pw.size()) == 0;
}

} // namespace app
