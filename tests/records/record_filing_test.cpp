// Filing an examination: the year and month items it chooses or appends,
// the conversion of the form's values, and a failed filing keeping nothing.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

#include "records/record_database.h"
#include "records/record_schema.h"

using namespace Qt::StringLiterals;

using namespace records;
namespace fn = records::fieldname;

namespace {

// One stored or shown tree row: the index of its parent row (-1 for a top-level year item) and its
// caption. Equality compares both fields, so whole vectors of rows can be compared with EXPECT_EQ.
struct Item {
    int parent;
    QString caption;
    bool operator==(const Item& o) const { return parent == o.parent && caption == o.caption; }
};

// Lets gtest print an Item in a failure message as "parent:caption", for example "1:5—张三".
void PrintTo(const Item& i, std::ostream* os) { *os << i.parent << ":" << i.caption.toStdString(); }

// Each examination is at 9:30 on the given day and is male. Its caption in the expected rows is
// the day of the month, a dash and the name, so 2024-03-05 gives "5—张三".
app::Examination exam(const QDate& day, const QString& name = u"张三"_s)
{
    app::Examination e;
    e.time = QDateTime(day, QTime(9, 30));
    e.name = name;
    e.sex = app::Sex::Male;
    return e;
}

class FilingTest : public ::testing::Test {
protected:
    // SetUp tears down in dependency order. db is built over *file and &view, so it must be reset
    // before file is replaced and view is cleared.
    void SetUp() override
    {
        // Also run again by a table of cases, each on a new database.
        db.reset();
        file.reset();
        // Empties the tree view so each case's shown() sees only that case's items.
        view.clear();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(u"超声.edb"_s);
        ASSERT_TRUE(RecordDatabase::createRecordDatabase(path));
        file = RecordFile::open(path, RecordFile::Sharing::Shared);
        ASSERT_TRUE(file);
        // The database writes to the file and reports to the view. shown() later checks that the
        // two agree.
        db = std::make_unique<RecordDatabase>(*file, &view);
    }

    // Reads every row's parent index and caption in the file's own order. The position in the
    // vector is the row index that the parent values refer to.
    std::vector<Item> rows()
    {
        std::vector<Item> out;
        file->scan({fn::parentIndex(), fn::caption()},
                   [&](int, const QVariantList& v) { out.push_back({v.at(0).toInt(), v.at(1).toString()}); });
        return out;
    }

    // Reads the same pair from the tree view, so it can be compared item for item with rows().
    std::vector<Item> shown()
    {
        std::vector<Item> out;
        for (int i = 0; i < view.itemCount(); ++i)
            out.push_back({view.parentOf(i), view.caption(i)});
        return out;
    }

    // Members are destroyed in reverse order: db, then view, then file, then the folder. The
    // database never outlives the file or view it refers to.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<RecordFile> file;
    RecordTreeModel view;
    std::unique_ptr<RecordDatabase> db;
};

} // namespace

TEST_F(FilingTest, ChoosesOrAppendsTheYearAndMonth)
{
    const QDate mar5(2024, 3, 5), mar9(2024, 3, 9), feb10(2024, 2, 10), jan2(2025, 1, 2);
    struct Case {
        const char* what;
        std::vector<QDate> days;
        std::vector<Item> rows;
        // The row index of the last filed examination. For mar5 then feb10: row 1 is 3月, and
        // February differs from it. So 2月 is appended at row 3 under year row 0, and the
        // examination goes at row 4.
        int lastIndex;
    };
    const Case cases[] = {
        {"an empty database gets a year, a month and the examination", {mar5},
         {{-1, u"2024年"_s}, {0, u"3月"_s}, {1, u"5—张三"_s}}, 2},
        {"twice on one day: both under the same month", {mar5, mar5},
         {{-1, u"2024年"_s}, {0, u"3月"_s}, {1, u"5—张三"_s}, {1, u"5—张三"_s}}, 3},
        {"a later day of the last month", {mar5, mar9},
         {{-1, u"2024年"_s}, {0, u"3月"_s}, {1, u"5—张三"_s}, {1, u"9—张三"_s}}, 3},
        {"an earlier month gets a new month item at the end", {mar5, feb10},
         {{-1, u"2024年"_s}, {0, u"3月"_s}, {1, u"5—张三"_s}, {0, u"2月"_s}, {3, u"10—张三"_s}}, 4},
        {"only the last month counts, not an older one of the same name", {mar5, feb10, mar9},
         {{-1, u"2024年"_s}, {0, u"3月"_s}, {1, u"5—张三"_s}, {0, u"2月"_s}, {3, u"10—张三"_s},
          {0, u"3月"_s}, {5, u"9—张三"_s}},
         6},
        {"a new year gets a year and a month", {mar5, jan2},
         {{-1, u"2024年"_s}, {0, u"3月"_s}, {1, u"5—张三"_s}, {-1, u"2025年"_s}, {3, u"1月"_s}, {4, u"2—张三"_s}}, 5},
        {"an earlier year after a later one appends a new year", {jan2, mar5},
         {{-1, u"2025年"_s}, {0, u"1月"_s}, {1, u"2—张三"_s}, {-1, u"2024年"_s}, {3, u"3月"_s}, {4, u"5—张三"_s}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp is called again by hand so no case sees the rows of an earlier one.
        SetUp();
        // Only the last filing's result is checked. Each earlier one just has to succeed.
        FilingResult r;
        for (const QDate& d : c.days) {
            r = db->fileExamination(exam(d));
            ASSERT_TRUE(r.ok());
        }
        EXPECT_EQ(r.index, c.lastIndex);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(shown(), c.rows) << "the tree view shows what was stored";
        EXPECT_EQ(file->read(fn::itemIndex()).toInt(), c.lastIndex) << "the new examination is current";
    }
}

TEST_F(FilingTest, ConvertsTheFormsValues)
{
    // The name holds ASCII spaces and an ideographic space. All of them go: the stored name and
    // caption are "李四".
    app::Examination e = exam(QDate(2024, 7, 1), u" 李　四 "_s);
    e.sex = app::Sex::Female;
    e.age = u"3 5"_s;
    e.ageUnit = app::AgeUnit::Months;
    e.addressTitle = app::AddressTitle::BodyPart;
    e.address = u"左 乳"_s;
    e.findings = u"肝脏：形态 正常。\r\n胆囊：未见异常。"_s;
    e.impression = u"未见 异常"_s;
    e.remark = u"复查"_s;
    e.referringDoctor = u"刘 医生"_s;
    e.examiningDoctor = u"陈　医生"_s;
    e.department = u" 内科"_s;
    // The length is given explicitly, so the byte array holds exactly these 8 bytes.
    e.picture = QByteArray("\xff\xd8jpeg\xff\xd9", 8);
    const FilingResult r = db->fileExamination(e);
    ASSERT_TRUE(r.ok());
    // Makes the new record current, so that file->read reads its fields.
    ASSERT_TRUE(db->goToItem(r.index));
    // Blank-stripped fields are name, age, address, the doctors and department. Findings,
    // impression and remark are stored as typed, line break included. A female patient gets
    // OtherExamIcon, and the selected icon is always the icon plus one.
    const std::pair<QString, QVariant> expected[] = {
        {fn::caption(), u"1—李四"_s},
        {fn::icon(), int(OtherExamIcon)},
        {fn::selectedIcon(), int(OtherExamIcon) + 1},
        {fn::sex(), 2},
        {fn::name(), u"李四"_s},
        {fn::age(), u"35"_s},
        {fn::ageUnit(), 1},
        {fn::addressTitle(), 4},
        {fn::address(), u"左乳"_s},
        {fn::findings(), e.findings},
        {fn::impression(), e.impression},
        {fn::remark(), e.remark},
        {fn::examTime(), e.time},
        {fn::referringDoctor(), u"刘医生"_s},
        {fn::examiningDoctor(), u"陈医生"_s},
        {fn::department(), u"内科"_s},
        {fn::picture(), e.picture},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(file->read(field), value) << field.toStdString();
    EXPECT_TRUE(readExamination(*file, file->recordNumber()) == app::withoutBlanks(e))
        << "read back, the record is the examination without blanks";

    // The other sexes, age units and address titles; an unknown sex is
    // stored as female, as it always was.
    struct Case {
        app::Sex sex;
        app::AgeUnit ageUnit;
        app::AddressTitle addressTitle;
        int sexCode, icon, ageUnitCode, addressTitleCode;
    };
    const Case cases[] = {
        {app::Sex::Male, app::AgeUnit::Days, app::AddressTitle::Address, 1, MaleExamIcon, 2, 0},
        {app::Sex::Unknown, app::AgeUnit::Years, app::AddressTitle::InpatientNumber, 2, OtherExamIcon, 0, 1},
        {app::Sex::Female, app::AgeUnit::Months, app::AddressTitle::BedNumber, 2, OtherExamIcon, 1, 3},
        {app::Sex::Male, app::AgeUnit::Years, app::AddressTitle::OutpatientNumber, 1, MaleExamIcon, 0, 2},
    };
    for (const Case& c : cases) {
        app::Examination o = exam(QDate(2024, 7, 1));
        o.sex = c.sex;
        o.ageUnit = c.ageUnit;
        o.addressTitle = c.addressTitle;
        const FilingResult f = db->fileExamination(o);
        ASSERT_TRUE(f.ok());
        ASSERT_TRUE(db->goToItem(f.index));
        // The three codes are packed into one traced number. Unknown, Years and InpatientNumber
        // give 2*100 + 0*10 + 1 = 201.
        SCOPED_TRACE(c.sexCode * 100 + c.ageUnitCode * 10 + c.addressTitleCode);
        EXPECT_EQ(file->read(fn::sex()).toInt(), c.sexCode);
        EXPECT_EQ(file->read(fn::icon()).toInt(), c.icon);
        EXPECT_EQ(file->read(fn::ageUnit()).toInt(), c.ageUnitCode);
        EXPECT_EQ(file->read(fn::addressTitle()).toInt(), c.addressTitleCode);
        // Read back, the record is the examination as filed.
        const app::Examination back = readExamination(*file, file->recordNumber());
        // Unknown was stored as code 2, so it reads back as Female. The other fields round-trip
        // unchanged.
        EXPECT_EQ(back.sex, c.sex == app::Sex::Unknown ? app::Sex::Female : c.sex);
        EXPECT_EQ(back.ageUnit, c.ageUnit);
        EXPECT_EQ(back.addressTitle, c.addressTitle);
    }
}

TEST_F(FilingTest, AFailedFilingKeepsNothing)
{
    // The first filing leaves three rows: the year, the month and the examination.
    ASSERT_TRUE(db->fileExamination(exam(QDate(2024, 3, 5))).ok());
    const std::vector<Item> before = rows();

    // A second connection reading in a transaction: the filing cannot commit.
    auto reader = RecordFile::open(path, RecordFile::Sharing::Shared);
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->begin());
    // Counting inside the open transaction makes the reader see the three rows. The writer's
    // commit then collides with this read.
    ASSERT_EQ(reader->count(Condition()), 3);

    const FilingResult r = db->fileExamination(exam(QDate(2025, 1, 2)));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.failure, FilingFailure::InUse);
    EXPECT_EQ(rows(), before) << "no year, month or examination row is left";
    EXPECT_EQ(shown(), before) << "the tree view shows none either";
    // After the failed attempt the next item number is still 4.
    EXPECT_EQ(db->nextItemNumber(), 4);

    reader->rollback();
    reader.reset();
    const FilingResult again = db->fileExamination(exam(QDate(2025, 1, 2)));
    ASSERT_TRUE(again.ok());
    // The year 2025 is new. The retry stores year row 3 and month row 4, and puts the examination
    // at row 5.
    EXPECT_EQ(again.index, 5);
    EXPECT_EQ(shown(), rows());
}
