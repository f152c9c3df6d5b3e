/*
 * Reads and checks the department server settings, turns them into libpq connection keywords and a
 * postgresql URL and back, and maintains libpq's password file. load pulls each field from the
 * settings file, replaces an unknown TLS mode with "prefer" and points passfile into the working
 * files folder; connectionParameters and url trim the text fields again. storePassword rewrites
 * the password file whole: it keeps every line whose first four escaped fields differ from this
 * server's host, port, database and user, appends the new line, and writes through
 * app::atomic_file with mode 0600.
 */
#include "department/server_settings.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUrlQuery>

#include "app/atomic_file.h"
#include "app/settings_file.h"

using namespace Qt::StringLiterals;

namespace department {

namespace {

// A field of a password file line: ':' and '\' escaped with '\'.
QString escaped(const QString& field)
{
    // Each ':' or '\' gets a backslash in front, so the colons that separate fields stay
    // unambiguous: "a:b" becomes "a\:b" and "c\d" becomes "c\\d".
    QString out;
    for (QChar c : field) {
        if (c == u':' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out;
}

// The first four fields of a password file line, escapes kept.
QString lineKey(const QString& line)
{
    // Counts only unescaped colons, because a backslash skips the character after it. For
    // "h:5432:db:u:pw" the fourth colon is at index 11, so the result is "h:5432:db:u".
    int fields = 0;
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'\\') {
            ++i;
            continue;
        }
        if (line.at(i) == u':' && ++fields == 4)
            return line.left(i);
    }
    // A line with fewer than four separators gives an empty key, which never equals a built key,
    // so storePassword keeps such a line.
    return {};
}

} // namespace

QString ServerSettings::incompleteReason() const
{
    // The checks run in a fixed order and only the first missing item is reported.
    if (host.trimmed().isEmpty())
        return u"没有填写科室服务器的主机。"_s;
    if (port <= 0 || port > 65535)
        return u"科室服务器的端口应在 1 到 65535 之间。"_s;
    if (database.trimmed().isEmpty())
        return u"没有填写科室服务器的数据库名。"_s;
    if (user.trimmed().isEmpty())
        return u"没有填写科室服务器的用户名。"_s;
    // An empty room fails here too, so a room code is required before upload.
    if (!isValidRoomCode(room))
        return u"没有填写本检查室的代码（1 到 8 个字母、数字、“-”或“_”）。"_s;
    return {};
}

ServerSettings ServerSettings::load(const app::SettingsFile& file, const QString& accessoryFolder)
{
    ServerSettings s;
    s.host = file.read(app::SettingKey::DepartmentHost).trimmed();
    s.port = file.readInt(app::SettingKey::DepartmentPort);
    s.database = file.read(app::SettingKey::DepartmentDatabase).trimmed();
    s.user = file.read(app::SettingKey::DepartmentUser).trimmed();
    s.room = file.read(app::SettingKey::DepartmentRoom).trimmed();
    s.tlsMode = file.read(app::SettingKey::DepartmentTlsMode).trimmed();
    // An empty or unrecognised mode falls back to the struct's default, so later code only ever
    // sees one of the five libpq names.
    if (!tlsModes().contains(s.tlsMode))
        s.tlsMode = u"prefer"_s;
    // An empty folder leaves passfile empty, and connectionParameters then passes /dev/null.
    if (!accessoryFolder.isEmpty())
        s.passfile = passfilePath(accessoryFolder);
    return s;
}

std::vector<std::pair<QByteArray, QByteArray>> ServerSettings::connectionParameters(int timeoutSeconds) const
{
    // connect_timeout is at least 2 s, and tcp_user_timeout is in milliseconds at three times
    // that: 5 s gives 15000.
    std::vector<std::pair<QByteArray, QByteArray>> p{
        {"host", host.trimmed().toUtf8()},
        {"port", QByteArray::number(port)},
        {"dbname", database.trimmed().toUtf8()},
        {"user", user.trimmed().toUtf8()},
        {"sslmode", tlsMode.toUtf8()},
        {"connect_timeout", QByteArray::number(qMax(2, timeoutSeconds))},
        {"application_name", "ultrasound-workstation"},
        {"client_encoding", "UTF8"},
        // A server that vanishes without a word (cable pulled) is noticed
        // within about half a minute instead of hours.
        {"keepalives", "1"},
        {"keepalives_idle", "10"},
        {"keepalives_interval", "5"},
        {"keepalives_count", "3"},
        {"tcp_user_timeout", QByteArray::number(qMax(2, timeoutSeconds) * 3000)},
    };
    // An absent file must not fall back to ~/.pgpass of whoever runs us.
    p.push_back({"passfile", passfile.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(passfile)});
    return p;
}

QString ServerSettings::url() const
{
    QUrl u;
    // No password is set, so the URL can be shown or copied as it is.
    u.setScheme(u"postgresql"_s);
    u.setHost(host.trimmed());
    u.setPort(port);
    u.setUserName(user.trimmed());
    u.setPath(u"/"_s + database.trimmed());
    QUrlQuery q;
    q.addQueryItem(u"sslmode"_s, tlsMode);
    u.setQuery(q);
    return u.toString();
}

bool ServerSettings::fromUrl(const QString& text, ServerSettings* out, QString* password)
{
    const QUrl u(text.trimmed(), QUrl::StrictMode);
    if (!u.isValid() || (u.scheme() != u"postgresql"_s && u.scheme() != u"postgres"_s) || u.host().isEmpty())
        return false;
    // Starting from *out carries room and passfile over, because the URL has no place for them.
    ServerSettings s = out ? *out : ServerSettings{};
    s.host = u.host();
    // A URL without a port gets 5432.
    s.port = u.port(5432);
    s.user = u.userName();
    // "/db" becomes "db" by dropping the leading slash.
    s.database = u.path().mid(1);
    const QUrlQuery q(u);
    // Without sslmode in the query, the mode already in *out (or "prefer") stays.
    if (q.hasQueryItem(u"sslmode"_s)) {
        s.tlsMode = q.queryItemValue(u"sslmode"_s);
        if (!tlsModes().contains(s.tlsMode))
            return false;
    }
    if (s.database.isEmpty() || s.user.isEmpty())
        return false;
    if (password)
        *password = u.password();
    // out is written only after every check has passed, so a rejected URL leaves it untouched.
    if (out)
        *out = s;
    return true;
}

const QStringList& tlsModes()
{
    // The settings group pairs its captions with these entries by index, so their order matters.
    static const QStringList modes{u"disable"_s, u"prefer"_s, u"require"_s, u"verify-ca"_s, u"verify-full"_s};
    return modes;
}

bool isValidRoomCode(const QString& room)
{
    if (room.isEmpty() || room.size() > 8)
        return false;
    for (QChar c : room) {
        // Only ASCII letters and digits count, so a full-width digit is rejected.
        const bool ok = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-'
                        || c == u'_';
        if (!ok)
            return false;
    }
    return true;
}

QString passfilePath(const QString& accessoryFolder)
{
    return QDir(accessoryFolder).filePath(u"科室服务器密码"_s);
}

bool storePassword(const QString& passfile, const ServerSettings& s, const QString& password, QString* error)
{
    // The key is built with the same escaping as the stored lines, so lineKey of an existing line
    // for this server compares equal to it.
    const QString key = escaped(s.host.trimmed()) + u':' + QString::number(s.port) + u':'
                        + escaped(s.database.trimmed()) + u':' + escaped(s.user.trimmed());
    QStringList lines;
    QFile f(passfile);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = app::atomic_file::failureText(passfile, f.errorString());
            return false;
        }
        // SkipEmptyParts drops blank lines, so they do not survive the rewrite.
        lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        f.close();
    }
    QStringList kept;
    for (const QString& line : std::as_const(lines)) {
        if (lineKey(line) != key)
            kept.append(line);
    }
    if (!password.isEmpty())
        kept.append(key + u':' + escaped(password));
    QByteArray bytes = kept.join(u'\n').toUtf8();
    // The final newline is added only when lines remain; removing the last line writes an empty
    // file.
    if (!bytes.isEmpty())
        bytes += '\n';
    return app::atomic_file::write(passfile, bytes, error, 0600);
}

} // namespace department
