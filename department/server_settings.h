#pragma once
// Where the department server is and how this room talks to it: host, port,
// database, user, the room's short code and the TLS mode, kept in the
// settings file. The password is never kept there: it lives in libpq's own
// password file in the working files folder (owner-only), which is handed to
// libpq as `passfile`, so the settings file can be copied or shown freely.

#include <QString>
#include <QStringList>

#include <vector>

namespace app {
class SettingsFile;
}

namespace department {

struct ServerSettings {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString room;         // the room's short code, e.g. "B2"; printed with the room's own number
    QString tlsMode = QStringLiteral("prefer"); // libpq's sslmode
    QString passfile;     // libpq's password file; empty: none

    // Nothing configured: the workstation works on the file pair alone.
    bool isSet() const { return !host.trimmed().isEmpty(); }
    // What is missing before the station can upload, in the user's words;
    // empty when nothing is.
    QString incompleteReason() const;

    static ServerSettings load(const app::SettingsFile& file, const QString& accessoryFolder);

    // libpq's keywords and values for this server, connecting within
    // timeoutSeconds (libpq waits at least 2 s).
    std::vector<std::pair<QByteArray, QByteArray>> connectionParameters(int timeoutSeconds) const;

    // The URL form, without a password ("postgresql://user@host:port/db?sslmode=prefer").
    QString url() const;
    // Reads a URL of that form (also "postgres://", and a password in it,
    // given back through password when asked). False when it is not one.
    static bool fromUrl(const QString& url, ServerSettings* out, QString* password = nullptr);
};

// The TLS modes as libpq names them, offered on the settings page.
const QStringList& tlsModes();
// A room code: 1 to 8 letters, digits, '-' or '_'.
bool isValidRoomCode(const QString& room);

// The password file in the working files folder.
QString passfilePath(const QString& accessoryFolder);

// Stores the password for host, port, database and user in libpq's password
// file (replacing the line for the same four), written whole through a
// temporary file, owner-only (libpq ignores a password file others can
// read). An empty password removes the line. error receives the reason.
bool storePassword(const QString& passfile, const ServerSettings& s, const QString& password,
                   QString* error = nullptr);

} // namespace department
