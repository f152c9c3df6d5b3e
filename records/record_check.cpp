#include "records/record_check.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <sqlite3.h>

#include "records/record_file.h"

using namespace Qt::StringLiterals;

namespace records {

namespace {

QByteArray immutableUri(const QString& path)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(u"mode=ro&immutable=1"_s);
    return url.toEncoded();
}

// The quick check of one file opened alone. Mapping the file spares
// copying each page into the connection's cache: the check reads every page
// once.
QString quickCheckFile(const QString& path)
{
    sqlite3* db = nullptr;
    QString found;
    if (sqlite3_open_v2(immutableUri(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
        != SQLITE_OK)
        found = db ? QString::fromUtf8(sqlite3_errmsg(db)) : u"无法打开"_s;
    else if (sqlite3_exec(db, "PRAGMA mmap_size=2147418112", nullptr, nullptr, nullptr) != SQLITE_OK)
        found = QString::fromUtf8(sqlite3_errmsg(db));
    else
        found = quickCheck(db, "main");
    sqlite3_close_v2(db);
    return found;
}

} // namespace

QString quickCheck(sqlite3* db, const char* schema)
{
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = QByteArray("PRAGMA ") + schema + ".quick_check(10)";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return QString::fromUtf8(sqlite3_errmsg(db));
    }
    QStringList found;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        found << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    if (rc != SQLITE_DONE)
        found << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(s);
    return found == QStringList{u"ok"_s} ? QString() : found.join(u"; "_s);
}

QString quickCheckCopy(const QString& edbPath)
{
    QString dataFound;
    std::thread data([&] { dataFound = quickCheckFile(RecordFile::dataPathFor(edbPath)); });
    const QString found = quickCheckFile(edbPath);
    data.join();
    return found.isEmpty() ? dataFound : found;
}

BackgroundCheck::BackgroundCheck(const RecordFile& file, Done done)
{
    const QString edbPath = file.path();
    file.noteCheckRunning(true);
    m_thread = std::thread([this, &file, edbPath, done = std::move(done)] {
        run(file, edbPath, done);
        file.noteCheckRunning(false);
    });
}

BackgroundCheck::~BackgroundCheck()
{
    stop();
    if (sqlite3* db = m_db.exchange(nullptr))
        sqlite3_close_v2(db);
}

void BackgroundCheck::stop()
{
    m_stopped = true;
    if (sqlite3* db = m_db.load())
        sqlite3_interrupt(db);
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundCheck::run(const RecordFile& file, const QString& edbPath, const Done& done)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(immutableUri(edbPath).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
        != SQLITE_OK) {
        sqlite3_close_v2(db);
        return; // not readable now: nothing to say about damage
    }
    m_db = db;
    if (m_stopped)
        return;
    sqlite3_stmt* attach = nullptr;
    const QByteArray dataUri = immutableUri(RecordFile::dataPathFor(edbPath));
    bool attached = false;
    if (sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS edt", -1, &attach, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(attach, 1, dataUri.constData(), int(dataUri.size()), SQLITE_TRANSIENT);
        attached = sqlite3_step(attach) == SQLITE_DONE;
    }
    sqlite3_finalize(attach);
    if (!attached)
        return;
    // A change by the workstation while the files are read can look like
    // damage: such an answer is dropped and the check runs again.
    for (int attempt = 0; attempt < 3 && !m_stopped; ++attempt) {
        const qint64 before = file.changeCount();
        QString found = quickCheck(db, "main");
        if (found.isEmpty())
            found = quickCheck(db, "edt");
        if (m_stopped)
            return;
        if (file.changeCount() == before) {
            if (found.isEmpty())
                file.noteFoundSound();
            done(found);
            return;
        }
    }
}

} // namespace records
