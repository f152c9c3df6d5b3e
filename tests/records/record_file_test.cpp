// The record-file engine: what the record screens rely on.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sqlite3.h>

#include "records/record_database.h"
#include "records/record_engine.h"
#include "records/record_file.h"
#include "records/record_schema.h"
#include "records/record_tables.h"
#include "tests/records/tree_rules.h"

using namespace Qt::StringLiterals;

using namespace records;

namespace {

// Six fields, one of each FieldType these tests use. 名称 is six bytes wide, which the conversion
// cases rely on to see names cut. The list is built once as a function-local static and shared by
// every test, including pairs created for copies.
const QList<FieldDef>& smallFields()
{
    static const QList<FieldDef> f = {
        {u"编号"_s, FieldType::Integer, 0},  {u"名称"_s, FieldType::Text, 6},      {u"标志"_s, FieldType::Logical, 0},
        {u"说明"_s, FieldType::Memo, 0},     {u"时间"_s, FieldType::DateTime, 0}, {u"图"_s, FieldType::Bytes, 0},
    };
    return f;
}

// One record's values for fill(); an empty memo gives 丁 a blank 说明.
struct Row {
    int number;
    const char* name;
    const char* memo;
};

// Five records: numbers 10 20 10 30 20, names 甲 乙 丙 丁 戊.
const Row kRows[] = {{10, "甲", "x"}, {20, "乙", "yz"}, {10, "丙", "x"}, {30, "丁", ""}, {20, "戊", "z"}};

// Each test gets a fresh pair in its own temporary folder. fill() is kept separate so that tests
// needing an empty file can skip it.
class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(u"库.edb"_s);
        ASSERT_TRUE(RecordFile::create(path, smallFields()));
        db = RecordFile::open(path);
        ASSERT_TRUE(db);
    }

    // Appends each kRows entry as a blank record and writes three of its fields, leaving 标志, 时间
    // and 图 at their blank values. Because each added record becomes current, record 5 is current
    // when it returns.
    void fill()
    {
        for (const Row& r : kRows) {
            ASSERT_TRUE(db->addBlankRecord());
            db->write(u"编号"_s, r.number);
            db->write(u"名称"_s, QString::fromUtf8(r.name));
            db->write(u"说明"_s, QString::fromUtf8(r.memo));
        }
    }

    // Collects 名称 in the order scan visits the records, which the purge test uses to see the
    // survivors and their order.
    QStringList names()
    {
        QStringList out;
        db->scan({u"名称"_s}, [&](int, const QVariantList& v) { out << v.at(0).toString(); });
        return out;
    }

    QTemporaryDir dir;
    QString path;
    // Opened with the default sharing, which the exclusive-open test shows shuts out any second
    // connection.
    std::unique_ptr<RecordFile> db;
};

} // namespace

TEST_F(RecordFileTest, OperationsOnConditionsAndFields)
{
    using F = Field;
    struct Case {
        const char* what;
        // currentAfter is the record number expected after op, so each case also shows whether its
        // operation moved the current record.
        int startAt; // current record before the operation
        std::function<QVariant(RecordFile&)> op;
        QVariant result;
        int currentAfter;
    };
    // Worked values on the five records: number >= 20 matches 乙, 丁 and 戊, giving 3. Number 30 or
    // memo x matches 丁, 甲 and 丙, giving 3. Number 10 and not 甲 skips record 1 and stops at 丙,
    // record 3. firstMatch from 3 for number 20 skips 乙 and returns 5.
    const Case cases[] = {
        {"find starts at the current record", 2, [](RecordFile& f) { return QVariant(f.find(F(u"编号"_s) == 20)); }, true, 2},
        {"find moves forward", 3, [](RecordFile& f) { return QVariant(f.find(F(u"编号"_s) == 20)); }, true, 5},
        {"find never looks back", 3, [](RecordFile& f) { return QVariant(f.find(F(u"名称"_s) == u"甲"_s)); }, false, 3},
        {"find in a memo", 1, [](RecordFile& f) { return QVariant(f.find(F(u"说明"_s).contains(u"z"_s))); }, true, 2},
        {"find with and/not", 1,
         [](RecordFile& f) { return QVariant(f.find(F(u"编号"_s) == 10 && !(F(u"名称"_s) == u"甲"_s))); }, true, 3},
        {"count with a condition", 4, [](RecordFile& f) { return QVariant(f.count(F(u"编号"_s) >= 20)); }, 3, 4},
        {"count with or", 4,
         [](RecordFile& f) { return QVariant(f.count(F(u"编号"_s) == 30 || F(u"说明"_s) == u"x"_s)); }, 3, 4},
        {"count everything", 1, [](RecordFile& f) { return QVariant(f.count(Condition())); }, 5, 1},
        {"count nothing", 1, [](RecordFile& f) { return QVariant(f.count(!Condition())); }, 0, 1},
        // The questions that leave the current record where it is.
        {"first match from the start", 4, [](RecordFile& f) { return QVariant(f.firstMatch(F(u"编号"_s) == 20)); }, 2, 4},
        {"first match from a later record", 1,
         [](RecordFile& f) { return QVariant(f.firstMatch(F(u"编号"_s) == 20, 3)); }, 5, 1},
        {"first match of nothing", 2, [](RecordFile& f) { return QVariant(f.firstMatch(F(u"编号"_s) == 99)); }, 0, 2},
        {"first match past the end", 2, [](RecordFile& f) { return QVariant(f.firstMatch(Condition(), 6)); }, 0, 2},
        {"largest value", 1, [](RecordFile& f) { return f.largestValue(u"编号"_s); }, 30, 1},
        {"smallest value under a condition", 5,
         [](RecordFile& f) { return f.smallestValue(u"名称"_s, F(u"编号"_s) == 20); }, u"乙"_s, 5},
        {"largest value with no record is 0", 3,
         [](RecordFile& f) { return f.largestValue(u"编号"_s, F(u"编号"_s) > 99); }, 0, 3},
        {"read another record", 1, [](RecordFile& f) { return f.readAt(4, u"名称"_s); }, u"丁"_s, 1},
        {"read another record's memo", 1, [](RecordFile& f) { return f.readAt(2, u"说明"_s); }, u"yz"_s, 1},
        {"read a missing record", 1, [](RecordFile& f) { return f.readAt(6, u"编号"_s); }, 0, 1},
        {"unknown field in a condition finds nothing", 1,
         [](RecordFile& f) { return QVariant(f.find(F(u"无此字段"_s) == 1)); }, false, 1},
        {"field name of an existing field", 1, [](RecordFile& f) { return QVariant(f.fieldName(u"说明"_s)); }, u"说明"_s, 1},
        {"field name of a missing field", 1, [](RecordFile& f) { return QVariant(f.fieldName(u"住址"_s)); }, QString(), 1},
        {"skip past the end", 5, [](RecordFile& f) { return QVariant(f.skip(1)); }, false, 6},
        {"go to a missing record", 2, [](RecordFile& f) { return QVariant(f.goTo(6)); }, false, 2},
    };
    fill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from goTo(startAt) on the same records, so no case sees a move made by
        // the one before it.
        ASSERT_TRUE(db->goTo(c.startAt));
        EXPECT_EQ(c.op(*db), c.result);
        // After a failed skip the record number is 6, one past the last record, while a failed
        // goTo(6) leaves it where it was.
        EXPECT_EQ(db->recordNumber(), c.currentAfter);
    }
}

TEST_F(RecordFileTest, PurgeMovesLaterRecordsUp)
{
    fill();
    // Marks 甲 and 丙, the two records numbered 10.
    ASSERT_TRUE(db->markDeleted(Field(u"编号"_s) == 10));
    EXPECT_EQ(db->count(), 5) << "marked records stay until the purge";
    ASSERT_TRUE(db->purge());
    // The survivors are renumbered 1 to 3 in their old order.
    EXPECT_EQ(names(), (QStringList{u"乙"_s, u"丁"_s, u"戊"_s}));
    ASSERT_TRUE(db->goTo(3));
    // Record 3 is now 戊, whose memo was z.
    EXPECT_EQ(db->read(u"说明"_s).toString(), u"z"_s) << "memo values move with their record";
    ASSERT_TRUE(db->addBlankRecord());
    EXPECT_EQ(db->recordNumber(), 4);
    EXPECT_EQ(db->read(u"说明"_s).toString(), QString()) << "a new record never inherits a purged memo";

    // Reopening shows that the purge reached the file and not only this connection's view: four
    // records remain, none of them numbered 10.
    db.reset();
    db = RecordFile::open(path);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->count(), 4);
    EXPECT_EQ(db->count(Field(u"编号"_s) == 10), 0);
}

TEST_F(RecordFileTest, ValuesAreConvertedToTheFieldType)
{
    const QDateTime when(QDate(2024, 3, 15), QTime(9, 30, 5, 250));
    // The bytes include a zero and high bytes, so the Bytes field must keep binary data whole.
    const QByteArray bytes("\xff\xd8\x00jpeg", 7);
    struct Case {
        const char* field;
        QVariant written;
        QVariant read;
    };
    // 名称 holds six bytes. 甲乙丙丁 takes eight bytes in GBK, so only three characters are kept. ab甲乙
    // takes exactly six. abc甲乙 would take seven, and a cut at six would split 乙, so the cut falls
    // back to five bytes. Non-numeric text written to 编号 reads back as 0. 时间 keeps its
    // milliseconds and a null date-time, and 说明 keeps the CRLF.
    const Case cases[] = {
        {"名称", u"甲乙丙丁"_s, u"甲乙丙"_s},  // six GBK bytes
        {"名称", u"ab甲乙"_s, u"ab甲乙"_s},
        {"名称", u"abc甲乙"_s, u"abc甲"_s},  // never half a character
        {"编号", u"42"_s, 42},
        {"编号", u"abc"_s, 0},
        {"标志", 1, true},
        {"时间", when, when},
        {"时间", QDateTime(), QDateTime()},
        {"图", bytes, bytes},
        {"说明", u"多行\r\n文本"_s, u"多行\r\n文本"_s},
    };
    ASSERT_TRUE(db->addBlankRecord());
    // All cases write into the one record added just before, and a later case overwrites a field
    // an earlier case set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_TRUE(db->write(QString::fromUtf8(c.field), c.written));
        EXPECT_EQ(db->read(QString::fromUtf8(c.field)), c.read);
    }
    // A second blank record shows the blank value of each type: 0, an empty string and an empty
    // byte array.
    ASSERT_TRUE(db->addBlankRecord());
    EXPECT_EQ(db->read(u"编号"_s), QVariant(0));
    EXPECT_EQ(db->read(u"名称"_s), QVariant(QString()));
    EXPECT_EQ(db->read(u"图"_s), QVariant(QByteArray()));
    EXPECT_FALSE(db->write(u"无此字段"_s, 1));
}

TEST_F(RecordFileTest, RenamedFieldKeepsItsValuesAcrossReopening)
{
    fill();
    ASSERT_TRUE(db->renameField(u"名称"_s, u"姓名"_s));
    // The rename went through, so 姓名 is taken and a second field may not use it.
    EXPECT_FALSE(db->renameField(u"编号"_s, u"姓名"_s)) << "two fields of one name";
    db.reset();
    db = RecordFile::open(path);
    ASSERT_TRUE(db);
    // After reopening the old name is unknown, so the rename was stored in the file's field list
    // and not only in memory.
    EXPECT_EQ(db->fieldName(u"名称"_s), QString());
    db->goTo(4);
    EXPECT_EQ(db->read(u"姓名"_s).toString(), u"丁"_s);
}

TEST_F(RecordFileTest, AppendFromCopiesFieldsOfTheSameName)
{
    fill();
    const QString other = dir.filePath(u"新.edb"_s);
    // The target shares 说明 by name, holds 编号 as Text ten wide, and adds 附加, which the source
    // lacks. The source's other fields have no counterpart and are not copied.
    ASSERT_TRUE(RecordFile::create(other, {{u"说明"_s, FieldType::Memo, 0},
                                           {u"编号"_s, FieldType::Text, 10},
                                           {u"附加"_s, FieldType::Integer, 0}}));
    auto target = RecordFile::open(other);
    ASSERT_TRUE(target);
    // One blank record goes in first, so the five appended become records 2 to 6. Record 3 is then
    // the source's second record: 乙, with memo yz and number 20.
    ASSERT_TRUE(target->addBlankRecord());
    ASSERT_TRUE(target->appendFrom(*db));
    ASSERT_EQ(target->count(), 6);
    ASSERT_TRUE(target->goTo(3));
    EXPECT_EQ(target->read(u"说明"_s).toString(), u"yz"_s);
    EXPECT_EQ(target->read(u"编号"_s).toString(), u"20"_s) << "converted to the target's type";
    EXPECT_EQ(target->read(u"附加"_s).toInt(), 0) << "fields the source lacks stay blank";
}

TEST_F(RecordFileTest, CopyToReplacesThePairAndKeepsEveryRecord)
{
    fill();
    db->goTo(2);
    db->write(u"图"_s, QByteArray("pic"));
    const QString copy = dir.filePath(u"副本.edb"_s);
    // The target already exists with a different one-field layout. After copyTo, reopening it
    // shows the source's six fields, so both files were replaced.
    ASSERT_TRUE(RecordFile::create(copy, {{u"旧"_s, FieldType::Integer, 0}}));
    ASSERT_TRUE(db->copyTo(copy));
    EXPECT_FALSE(db->copyTo(path)) << "never over itself";

    auto c = RecordFile::open(copy);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->fields().size(), smallFields().size());
    EXPECT_EQ(c->count(), 5);
    c->goTo(2);
    EXPECT_EQ(c->read(u"图"_s).toByteArray(), QByteArray("pic"));
    EXPECT_EQ(c->read(u"名称"_s).toString(), u"乙"_s);
}

TEST_F(RecordFileTest, RollbackRestoresRecordsAndCurrentRecord)
{
    fill();
    db->goTo(2);
    ASSERT_TRUE(db->begin());
    db->addBlankRecord();
    // Nested transactions. The inner rollback undoes only the mark and the purge, leaving six
    // records: five plus the blank one. The outer rollback then drops the blank record and puts
    // the current record back at 2, where it was at the first begin.
    ASSERT_TRUE(db->begin());
    db->markDeleted(Condition());
    db->purge();
    EXPECT_EQ(db->count(), 0);
    db->rollback(); // inner only
    EXPECT_EQ(db->count(), 6);
    db->rollback();
    EXPECT_EQ(db->count(), 5);
    EXPECT_EQ(db->recordNumber(), 2);
}

// The count is read at the first question after opening, not at opening:
// whatever comes first on a freshly opened pair, the count and the record
// numbers are the file's, also where a purge left gaps in the row ids.
TEST_F(RecordFileTest, CountAndNumbersAreRightWhateverComesBeforeTheFirstCount)
{
    fill();
    ASSERT_TRUE(db->markDeleted(Field(u"编号"_s) == 10));
    ASSERT_TRUE(db->purge()); // 乙 丁 戊 left, their row ids no longer 1..3
    db.reset();
    struct Case {
        const char* what;
        std::function<void(RecordFile&)> first;
        int count;
        QStringList names;
    };
    // Each case runs one kind of first operation on a freshly opened copy of the purged pair. The
    // checks then confirm the count and that record numbers 1 to count reach the surviving rows in
    // order.
    const Case cases[] = {
        {"nothing", [](RecordFile&) {}, 3, {u"乙"_s, u"丁"_s, u"戊"_s}},
        {"a new record",
         [](RecordFile& f) {
             ASSERT_TRUE(f.addBlankRecord());
             ASSERT_TRUE(f.write(u"名称"_s, u"己"_s));
             EXPECT_EQ(f.recordNumber(), 4);
         },
         4, {u"乙"_s, u"丁"_s, u"戊"_s, u"己"_s}},
        {"a new record taken back",
         [](RecordFile& f) {
             ASSERT_TRUE(f.begin());
             ASSERT_TRUE(f.addBlankRecord());
             // The added record is taken back, so the count read afterwards must still be 3.
             f.rollback();
         },
         3, {u"乙"_s, u"丁"_s, u"戊"_s}},
        {"records appended from another file",
         [this](RecordFile& f) {
             const QString copy = dir.filePath(u"副本.edb"_s);
             ASSERT_TRUE(RecordFile::create(copy, smallFields()));
             auto source = RecordFile::open(copy);
             ASSERT_TRUE(source);
             ASSERT_TRUE(source->addBlankRecord());
             ASSERT_TRUE(source->write(u"名称"_s, u"庚"_s));
             ASSERT_TRUE(f.appendFrom(*source));
         },
         4, {u"乙"_s, u"丁"_s, u"戊"_s, u"庚"_s}},
    };
    // The purged pair is set aside once, so every case starts from the same files, gaps in the row
    // ids included.
    const QString purged = dir.filePath(u"已清.edb"_s);
    ASSERT_TRUE(QFile::copy(path, purged) && QFile::copy(RecordFile::dataPathFor(path), RecordFile::dataPathFor(purged)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are removed first because QFile::copy refuses to overwrite an existing file.
        for (const QString& p : {path, RecordFile::dataPathFor(path)})
            ASSERT_TRUE(QFile::remove(p));
        ASSERT_TRUE(QFile::copy(purged, path) && QFile::copy(RecordFile::dataPathFor(purged), RecordFile::dataPathFor(path)));
        auto f = RecordFile::open(path);
        ASSERT_TRUE(f);
        c.first(*f);
        EXPECT_EQ(f->count(), c.count);
        for (int n = 1; n <= c.names.size(); ++n)
            EXPECT_EQ(f->readAt(n, u"名称"_s).toString(), c.names.at(n - 1)) << n;
        // goTo(count) followed by a read checks that the last record number lands on the last
        // surviving record.
        ASSERT_TRUE(f->goTo(c.count));
        EXPECT_EQ(f->recordNumber(), c.count);
        EXPECT_EQ(f->read(u"名称"_s).toString(), c.names.last());
    }
}

// --- Refusing what is not a record database --------------------------------

namespace {

// Maps each file in the folder, hidden ones included, to its whole contents, so comparing two
// snapshots shows any file created, removed or changed.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(QDir(folder).filePath(name));
        f.open(QIODevice::ReadOnly);
        files.insert(name, f.readAll());
    }
    return files;
}

// Truncate, so an existing file is replaced whole rather than partly overwritten.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(RecordFileOpen, RefusesWhatIsNotARecordDatabaseWithoutTouchingIt)
{
    struct Case {
        const char* what;
        std::function<void(const QString& edb, const QString& edt)> make;
    };
    // Builds a valid pair of 200 records with 500-character memos in one transaction, so the files
    // are large enough that halving the .edb or cutting 1000 bytes off the .edt removes real
    // content.
    const auto good = [](const QString& edb) {
        ASSERT_TRUE(RecordFile::create(edb, smallFields()));
        auto f = RecordFile::open(edb);
        f->begin();
        for (int i = 0; i < 200; ++i) {
            f->addBlankRecord();
            f->write(u"说明"_s, QString(500, QLatin1Char('m')));
        }
        f->commit();
    };
    const Case cases[] = {
        {"missing file", [](const QString&, const QString&) {}},
        {"text file", [](const QString& edb, const QString& edt) {
             writeFile(edb, "just some text\r\n");
             writeFile(edt, "more text");
         }},
        {"edb without its edt", [&](const QString& edb, const QString& edt) {
             good(edb);
             QFile::remove(edt);
         }},
        {"empty files", [](const QString& edb, const QString& edt) {
             writeFile(edb, {});
             writeFile(edt, {});
         }},
        {"truncated edb", [&](const QString& edb, const QString&) {
             good(edb);
             QFile::resize(edb, QFileInfo(edb).size() / 2);
         }},
        {"truncated edt", [&](const QString& edb, const QString& edt) {
             good(edb);
             QFile::resize(edt, QFileInfo(edt).size() - 1000);
         }},
        {"another program's database", [](const QString& edb, const QString& edt) {
             // SQLite files of a foreign layout: the header magic alone is not enough.
             ASSERT_TRUE(RecordFile::create(edb, smallFields()));
             QFile f(edb);
             f.open(QIODevice::ReadWrite);
             f.seek(68); // application id
             // Only the four id bytes change; the rest of the header stays as SQLite wrote it.
             f.write(QByteArray(4, '\0'));
             Q_UNUSED(edt);
         }},
        {"edt of another pair", [&](const QString& edb, const QString& edt) {
             good(edb);
             // The .edt is replaced by the data file of a separately created pair, so each file is
             // well formed on its own but the two do not belong together.
             const QString other = QFileInfo(edb).absolutePath() + u"/其他.edb"_s;
             ASSERT_TRUE(RecordFile::create(other, smallFields()));
             QFile::remove(edt);
             QFile::copy(RecordFile::dataPathFor(other), edt);
             QFile::remove(other);
             QFile::remove(RecordFile::dataPathFor(other));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString edb = dir.filePath(u"库.edb"_s);
        c.make(edb, RecordFile::dataPathFor(edb));
        // The snapshot is taken after the case is set up, so neither opening may create, change or
        // remove any file in the folder.
        const auto before = snapshot(dir.path());
        EXPECT_FALSE(RecordFile::open(edb));
        // The default opening and the Shared opening must both refuse.
        EXPECT_FALSE(RecordFile::open(edb, RecordFile::Sharing::Shared));
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

TEST(RecordFileOpen, ExclusiveOpenShutsOutASecondConnection)
{
    QTemporaryDir dir;
    const QString edb = dir.filePath(u"库 一.edb"_s);
    ASSERT_TRUE(RecordFile::create(edb, smallFields()));
    auto first = RecordFile::open(edb);
    ASSERT_TRUE(first);
    // While first is held, a second connection of either sharing kind is refused; once first is
    // released, a plain opening succeeds again.
    EXPECT_FALSE(RecordFile::open(edb));
    EXPECT_FALSE(RecordFile::open(edb, RecordFile::Sharing::Shared));
    first.reset();
    EXPECT_TRUE(RecordFile::open(edb));
}

TEST(RecordEngine, AliasesAndTheCurrentDatabase)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(u"甲.edb"_s), b = dir.filePath(u"乙.edb"_s);
    ASSERT_TRUE(RecordFile::create(a, smallFields()));
    ASSERT_TRUE(RecordFile::create(b, smallFields()));
    RecordEngine engine;
    RecordFile* first = engine.open(a, u"超声库"_s, RecordFile::Sharing::Exclusive);
    RecordFile* second = engine.open(b);
    ASSERT_TRUE(first && second);
    // The most recent opening becomes current.
    EXPECT_EQ(engine.current(), second);
    EXPECT_EQ(engine.get(u"乙.edb"_s), second) << "opened under its file name";
    EXPECT_TRUE(engine.setCurrent(a)) << "by file as well as by alias";
    EXPECT_EQ(engine.current(), first);
    // A file already held cannot be opened again, even under a new alias, and the failed attempt
    // leaves the current database as it was.
    EXPECT_FALSE(engine.open(a, u"另一个"_s, RecordFile::Sharing::Exclusive)) << "already held";
    EXPECT_EQ(engine.current(), first);
    // Closing by alias clears current because the closed file was current. It also releases the
    // lock, so a plain opening of the same file succeeds.
    engine.close(u"超声库"_s);
    EXPECT_EQ(engine.current(), nullptr);
    EXPECT_EQ(engine.get(a), nullptr);
    EXPECT_TRUE(RecordFile::open(a)) << "closing released it";
    engine.closeAll();
    EXPECT_EQ(engine.get(b), nullptr);
}

namespace {

// The texts and pictures of an .edt written before the pictures had a table
// of their own: the one table "data" holds both.
void toOlderLayout(const QString& edbPath, const QList<FieldDef>& fields)
{
    // Columns are named f1, f2 and so on by field position. With smallFields, 说明 would become f4
    // TEXT copied from data, and 图 would become f6 BLOB copied from pictures, with f6 =
    // excluded.f6 as the update.
    QString cols, texts, pictures, setPictures;
    for (int i = 0; i < fields.size(); ++i) {
        const QString c = u"f%1"_s.arg(i + 1);
        if (fields.at(i).type == FieldType::Memo) {
            cols += u", "_s + c + u" TEXT"_s;
            texts += u", "_s + c;
        } else if (fields.at(i).type == FieldType::Bytes) {
            cols += u", "_s + c + u" BLOB"_s;
            pictures += u", "_s + c;
            setPictures += (setPictures.isEmpty() ? QString() : u", "_s) + c + u" = excluded."_s + c;
        }
    }
    // The pictures are merged by upsert. Rows already copied from data get their blobs through ON
    // CONFLICT, and rows missing there are inserted. SQLite needs the WHERE clause to parse ON
    // CONFLICT after a SELECT. VACUUM comes after COMMIT because it cannot run inside a
    // transaction.
    const QString sql = u"BEGIN; CREATE TABLE old(id INTEGER PRIMARY KEY%1); "
                         "INSERT INTO old(id%2) SELECT id%2 FROM data; "
                         "INSERT INTO old(id%3) SELECT id%3 FROM pictures WHERE true ON CONFLICT(id) DO UPDATE SET %4; "
                         "DROP TABLE data; DROP TABLE pictures; ALTER TABLE old RENAME TO data; COMMIT; VACUUM"_s
                            .arg(cols, texts, pictures, setPictures);
    sqlite3* db = nullptr;
    // The .edt is opened with plain SQLite, without going through RecordFile.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(RecordFile::dataPathFor(edbPath)).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// True when the .edt has a table named pictures, which is how these tests tell the newer layout.
// It is opened read-only, so the check changes nothing.
bool picturesApart(const QString& edbPath)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(RecordFile::dataPathFor(edbPath)).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE name = 'pictures'", -1, &s, nullptr);
    const bool apart = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return apart;
}

// All values come from i alone, so expectExams can rebuild an examination from the number in its
// name. Every third i (0, 3, 6 and so on) has no remark, and every fourth (0, 4, 8 and so on) has
// no picture. For example, i = 5 gives a 2005-byte picture of byte 5.
app::Examination numberedExam(int i)
{
    app::Examination e;
    e.time = QDateTime(QDate(2023, 1 + i % 12, 1 + i % 28), QTime(9, 0));
    e.name = u"病人%1"_s.arg(i);
    e.findings = u"描述%1"_s.arg(i);
    e.impression = u"诊断%1"_s.arg(i);
    e.remark = i % 3 ? u"备注%1"_s.arg(i) : QString();
    e.picture = i % 4 ? QByteArray(2000 + i, char(i)) : QByteArray(); // some without a picture
    return e;
}

// Every examination 0..n-1 reads back with its texts and its picture.
void expectExams(RecordFile& f, int n, const char* when)
{
    RecordDatabase db(f);
    int seen = 0;
    for (int row = 1; row <= f.count(); ++row) {
        const QString name = f.readAt(row, fieldname::name()).toString();
        // Records whose names do not come from numberedExam are skipped; the digits after the
        // two-character prefix give i back.
        if (!name.startsWith(u"病人"_s))
            continue;
        const app::Examination e = numberedExam(name.mid(2).toInt());
        EXPECT_EQ(f.readAt(row, fieldname::findings()).toString(), e.findings) << when << " " << name.toStdString();
        EXPECT_EQ(f.readAt(row, fieldname::impression()).toString(), e.impression) << when;
        EXPECT_EQ(f.readAt(row, fieldname::remark()).toString(), e.remark) << when;
        EXPECT_EQ(f.readAt(row, fieldname::picture()).toByteArray(), e.picture) << when << " " << name.toStdString();
        ++seen;
    }
    // seen counts the matching records, so a lost or duplicated examination fails here even when
    // every value read is right.
    EXPECT_EQ(seen, n) << when;
}

} // namespace

TEST(RecordFileLayout, AnOlderPairIsUpgradedWholeOrLeftAsItWas)
{
    using detail::UpgradeStep;
    struct Case {
        const char* what;
        bool fail;
        UpgradeStep failing;
        bool leftover; // a half-written new data file from an upgrade cut short
    } cases[] = {
        {"upgraded at once", false, UpgradeStep::CopyTexts, false},
        {"a new data file left by an interrupted upgrade", false, UpgradeStep::CopyTexts, true},
        {"copying the texts fails", true, UpgradeStep::CopyTexts, false},
        {"copying the pictures fails", true, UpgradeStep::CopyPictures, false},
        {"storing the new file fails", true, UpgradeStep::Store, false},
        {"putting it in place fails", true, UpgradeStep::Replace, false},
    };
    // For each case a fresh database gets 40 examinations and is turned back into the older
    // layout. It is then opened three ways: read-only, exclusively with the failure hook set, and
    // plainly.
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"超声.edb"_s);
        ASSERT_TRUE(RecordDatabase::createRecordDatabase(path));
        {
            auto f = RecordFile::open(path);
            ASSERT_TRUE(f);
            RecordDatabase db(*f);
            for (int i = 0; i < 40; ++i)
                ASSERT_TRUE(db.fileExamination(numberedExam(i)).ok());
        }
        toOlderLayout(path, recordFields());
        ASSERT_FALSE(picturesApart(path));
        const QString newFile = RecordFile::dataPathFor(path) + u"-upgrade"_s;
        if (c.leftover) {
            QFile half(newFile);
            ASSERT_TRUE(half.open(QIODevice::WriteOnly));
            // A file that starts with the SQLite header but is cut short stands at the new data
            // file's name. The exclusive opening must not trip over it and must leave no such file
            // behind.
            half.write("SQLite format 3\0 cut short", 26);
        }
        {
            // Read-only: the older pair is read as it is.
            auto f = RecordFile::open(path, RecordFile::Sharing::ReadOnly);
            ASSERT_TRUE(f) << c.what;
            expectExams(*f, 40, "read-only");
        }
        // The hook is asked at each upgrade step and fails the step this case names. It is cleared
        // right after the opening, so later openings run every step.
        detail::upgradeStepCheck() = [&](UpgradeStep s) { return !(c.fail && s == c.failing); };
        {
            // The window is told while the upgrade runs, so it can say why the login waits.
            QList<bool> notices;
            auto f = RecordFile::open(path, RecordFile::Sharing::Exclusive, nullptr,
                                      [&](bool busy) { notices << busy; });
            detail::upgradeStepCheck() = {};
            ASSERT_TRUE(f) << c.what;
            // The busy notice arrives as true then false in every case, the failing ones included,
            // so a window told the login is waiting is always told when it is done.
            EXPECT_EQ(notices, (QList<bool>{true, false})) << c.what;
            EXPECT_FALSE(QFile::exists(newFile)) << c.what;
            expectExams(*f, 40, c.what);
            // Filing still works, whichever way the pictures are kept.
            ASSERT_TRUE(RecordDatabase(*f).fileExamination(numberedExam(40)).ok()) << c.what;
            expectExams(*f, 41, c.what);
        }
        // A failed step leaves the older layout, with pictures still in data; a finished upgrade
        // has moved them into their own table.
        EXPECT_EQ(picturesApart(path), !c.fail) << c.what;
        // The next opening upgrades it; nothing is lost.
        {
            auto f = RecordFile::open(path);
            ASSERT_TRUE(f) << c.what;
            expectExams(*f, 41, c.what);
            // The upgraded pair must also give no complaints from treeRulesBroken.
            EXPECT_TRUE(treeRulesBroken(*f).isEmpty()) << c.what;
        }
        EXPECT_TRUE(picturesApart(path)) << c.what;
        // An upgraded pair opens without a notice.
        QList<bool> later;
        EXPECT_TRUE(RecordFile::open(path, RecordFile::Sharing::Exclusive, nullptr, [&](bool busy) { later << busy; }));
        // A pair that is already upgraded runs no upgrade, so the callback is never called.
        EXPECT_TRUE(later.isEmpty()) << c.what;
    }
}
