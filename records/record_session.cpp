#include "records/record_session.h"

#include <QFile>
#include <QFileInfo>

#include "app/atomic_file.h"
#include "records/record_schema.h"

using namespace Qt::StringLiterals;

namespace records {

namespace {

// NAME.edb -> NAME<tag>.edb, in the same folder (so that moves are renames).
QString sidePath(const QString& path, const QString& tag)
{
    const QFileInfo fi(path);
    const QString suffix = fi.suffix();
    const QString base = suffix.isEmpty() ? fi.fileName() : fi.completeBaseName();
    return fi.absolutePath() + QLatin1Char('/') + base + tag + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

bool exists(const QString& p) { return QFileInfo::exists(p); }

void removePair(const QString& edb)
{
    QFile::remove(edb);
    QFile::remove(RecordFile::dataPathFor(edb));
}

} // namespace

RecordSession::RecordSession() = default;
RecordSession::~RecordSession() { close(); }

void RecordSession::close()
{
    closePair();
    m_model.clear();
}

void RecordSession::closePair()
{
    // The check ends first and its connection closes last (see BackgroundCheck).
    if (m_check)
        m_check->stop();
    m_database.reset();
    m_file.reset();
    m_check.reset();
}

void RecordSession::startBackgroundCheck(std::function<void(const QString& found)> found)
{
    if (!m_file || m_check)
        return;
    m_check = std::make_unique<BackgroundCheck>(*m_file, std::move(found));
}

FilingResult RecordSession::fileExamination(const app::Examination& exam)
{
    if (!m_database)
        return {-1, FilingFailure::DatabaseClosed};
    return m_database->fileExamination(exam);
}

bool RecordSession::createDatabase(const QString& path)
{
    close();
    m_openPath = path;
    return RecordDatabase::createRecordDatabase(path);
}

void RecordSession::openAs(std::unique_ptr<RecordFile> file, const QString& path)
{
    m_file = std::move(file);
    // The tree view's model joins in showTree, on the model's own thread.
    m_database = std::make_unique<RecordDatabase>(*m_file, nullptr);
    m_openPath = path;
}

bool RecordSession::needsUpgrade(const RecordFile& file)
{
    return !file.fieldName(u"科别"_s).isEmpty() || !file.fieldName(u"住址"_s).isEmpty()
           || file.fieldName(fieldname::addressTitle()).isEmpty();
}

QString RecordSession::stagedPath(const QString& path) { return sidePath(path, u"(升级中)"_s); }
QString RecordSession::backupPath(const QString& path) { return sidePath(path, u"(升级前备份)"_s); }
QString RecordSession::upgradeMarkerPath(const QString& path) { return stagedPath(path) + u".标记"_s; }

RecordSession::OpenResult RecordSession::openRecordDatabase(const QString& path, const Hooks& hooks)
{
    close();
    const OpenResult result = openPair(path, hooks);
    if (result == OpenResult::Ready)
        showTree();
    return result;
}

void RecordSession::showTree()
{
    if (!m_database)
        return;
    m_database->setView(&m_model);
    m_database->loadTree();
}

RecordSession::OpenResult RecordSession::openPair(const QString& path, const Hooks& hooks)
{
    closePair();
    m_openPath = path;
    m_upgradeBackupPresent = recoverInterruptedUpgrade(path);
    RecordFile::OpenError error = RecordFile::OpenError::None;
    // The login page shows its upgrade notice while the pair is upgraded:
    // one written before the pictures had a table of their own as it opens,
    // an older one below once the user agrees.
    const auto upgradeNotice = [&hooks](bool busy) {
        if (hooks.upgradeNotice)
            hooks.upgradeNotice(busy);
    };
    auto f = RecordFile::open(path, RecordFile::Sharing::Exclusive, &error, upgradeNotice);
    if (!f)
        return error == RecordFile::OpenError::InUse ? OpenResult::InUse : OpenResult::Failed;
    openAs(std::move(f), path);

    if (needsUpgrade(*m_file)) {
        if (!hooks.askUpgrade || !hooks.askUpgrade())
            return OpenResult::UpgradeDeclined;
        upgradeNotice(true);
        const bool ok = upgrade(path);
        upgradeNotice(false);
        if (!ok)
            return OpenResult::UpgradeFailed;
    }
    m_database->ensureIndexes();
    return OpenResult::Ready;
}

bool RecordSession::upgrade(const QString& path)
{
    RecordFile& old = *m_file;
    const QString department = fieldname::department(), address = fieldname::address();
    if (!old.fieldName(u"科别"_s).isEmpty() && !old.renameField(u"科别"_s, department))
        return false;
    if (!old.fieldName(u"住址"_s).isEmpty() && !old.renameField(u"住址"_s, address))
        return false;
    if (!old.fieldName(fieldname::addressTitle()).isEmpty())
        return true;

    // Rebuild with the full field list beside the old pair; every record
    // must arrive before anything else happens.
    const int records = old.count();
    const QString staged = stagedPath(path);
    removePair(staged);
    bool ok = RecordDatabase::createRecordDatabase(staged);
    if (ok) {
        auto s = RecordFile::open(staged);
        ok = s && s->appendFrom(old) && s->count() == records;
    }
    if (!ok) {
        removePair(staged);
        return false;
    }

    closePair();
    ok = swapInStagedPair(path);
    std::unique_ptr<RecordFile> upgraded;
    if (ok) {
        // Opened exclusively again, and checked once more before the
        // backup goes.
        upgraded = RecordFile::open(path, RecordFile::Sharing::Exclusive);
        ok = upgraded && upgraded->count() == records && !needsUpgrade(*upgraded);
    }
    if (!ok) {
        upgraded.reset();
        recoverInterruptedUpgrade(path); // puts the old pair back
        if (auto f = RecordFile::open(path, RecordFile::Sharing::Exclusive))
            openAs(std::move(f), path);
        return false;
    }
    // Confirmed: the old pair goes first, the marker last, so that an
    // interruption in between never brings the old pair back.
    removePair(backupPath(path));
    QFile::remove(upgradeMarkerPath(path));
    openAs(std::move(upgraded), path);
    return true;
}

bool RecordSession::swapInStagedPair(const QString& path, int stopAfter)
{
    const QString edb = path, edt = RecordFile::dataPathFor(path);
    const QString bakEdb = backupPath(path), bakEdt = RecordFile::dataPathFor(bakEdb);
    const QString stgEdb = stagedPath(path), stgEdt = RecordFile::dataPathFor(stgEdb);
    removePair(bakEdb);
    // Until the upgraded pair is confirmed, this marker says the old pair
    // beside it is the one to go back to.
    if (!app::atomic_file::write(upgradeMarkerPath(path), "upgrade\n"))
        return false;
    const std::pair<QString, QString> moves[] = {{edb, bakEdb}, {edt, bakEdt}, {stgEdb, edb}, {stgEdt, edt}};
    int done = 0;
    for (const auto& [from, to] : moves) {
        if (done == stopAfter)
            return false;
        if (!QFile::rename(from, to))
            return false;
        ++done;
    }
    return true;
}

bool RecordSession::recoverInterruptedUpgrade(const QString& path)
{
    const QString edb = path, edt = RecordFile::dataPathFor(path);
    const QString bakEdb = backupPath(path), bakEdt = RecordFile::dataPathFor(bakEdb);
    const bool haveBakEdb = exists(bakEdb), haveBakEdt = exists(bakEdt);
    const bool unconfirmed = exists(upgradeMarkerPath(path));
    if (haveBakEdb && haveBakEdt && !unconfirmed && workingPairOpens(path)) {
        // A whole working pair and no upgrade under way: the pair beside it
        // is the user's to keep or remove; both stay as they are.
        removePair(stagedPath(path));
        return true;
    }
    if (haveBakEdb && haveBakEdt) {
        // The old pair is whole and the working pair is not (or its swap was
        // not confirmed), so the old pair returns.
        QFile::remove(edb);
        QFile::remove(edt);
        QFile::rename(bakEdb, edb);
        QFile::rename(bakEdt, edt);
    } else if (haveBakEdb || haveBakEdt) {
        const QString bak = haveBakEdb ? bakEdb : bakEdt;
        const QString target = haveBakEdb ? edb : edt;
        if (exists(edb) && exists(edt))
            QFile::remove(bak); // the swap was confirmed; only the backup's removal was cut short
        else
            QFile::rename(bak, target); // cut short after moving the first old file away
    }
    removePair(stagedPath(path));
    QFile::remove(upgradeMarkerPath(path));
    return false;
}

bool RecordSession::workingPairOpens(const QString& path)
{
    RecordFile::OpenError error = RecordFile::OpenError::None;
    const auto f = RecordFile::open(path, RecordFile::Sharing::ReadOnly, &error);
    // Held by another program: whole as far as can be told.
    return f || error == RecordFile::OpenError::InUse;
}

} // namespace records
