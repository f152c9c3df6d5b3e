// Record search: the matching rules over a small database, the refusals,
// the scope spinner, hits newest first with their paths, and a search read
// in steps.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "records/record_database.h"
#include "app/examination.h"
#include "records/record_schema.h"
#include "records/record_search.h"

using namespace Qt::StringLiterals;
using namespace records;

namespace {

// The text fields of one test examination as UTF-8 literals. The sex is given as its caption 男 or
// 女 and converted by sexFromCaption.
struct Exam {
    const char* name;
    const char* sex;
    const char* findings;
    const char* impression;
    const char* referring;
    const char* examining;
};

// Rows: 0 2024年, 1 3月, 2..5 the examinations in this order.
const Exam kExams[] = {
    {"张三", "男", "肝脏大小正常", "肝囊肿", "王医生", "李医生"},
    {"李四", "女", "胆囊壁毛糙", "胆囊炎", "王医生", "赵医生"},
    {"Anna", "女", "Liver normal", "男性乳腺发育", "Wang", "李医生"},
    {"Bob", "男", "肾结石 \u212Aidney stone", "肾结石", "wang", "赵医生"},
};

// Every test starts with a new file holding one year, one month and the four kExams examinations.
// All four are filed at 2024-03-05 9:30.
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(u"超声.edb"_s);
        ASSERT_TRUE(RecordDatabase::createRecordDatabase(path));
        file = RecordFile::open(path, RecordFile::Sharing::Shared);
        ASSERT_TRUE(file);
        // This database is used only for filing. The RecordFile it wraps stays open in the fixture
        // after it goes.
        RecordDatabase db(*file);
        for (const Exam& e : kExams) {
            app::Examination r;
            r.time = QDateTime(QDate(2024, 3, 5), QTime(9, 30));
            r.name = QString::fromUtf8(e.name);
            // A caption sexFromCaption does not recognise falls back to Unknown.
            r.sex = app::sexFromCaption(QString::fromUtf8(e.sex)).value_or(app::Sex::Unknown);
            r.findings = QString::fromUtf8(e.findings);
            r.impression = QString::fromUtf8(e.impression);
            r.referringDoctor = QString::fromUtf8(e.referring);
            r.examiningDoctor = QString::fromUtf8(e.examining);
            ASSERT_TRUE(db.fileExamination(r).ok());
        }
    }

    // The items found, newest first.
    QList<int> found(const SearchCriteria& c, int batch = 1000)
    {
        // step appends at most batch records' hits and returns false when the search is done.
        // Looping until then collects every hit, whatever the batch size.
        RecordSearch s(*file, c);
        QList<SearchHit> hits;
        while (s.step(batch, hits)) {
        }
        QList<int> items;
        for (const SearchHit& h : hits)
            items.append(h.item);
        return items;
    }

    QTemporaryDir dir;
    std::unique_ptr<RecordFile> file;
};

// Blanks are removed from every text before the search sees it. "李 四" becomes "李四", and an input
// of only spaces becomes empty.
SearchCriteria criteria(const char* name, const char* referring, const char* examining, const char* keyword,
                        const char* exclusion, KeywordScope scope = KeywordScope::WholeRecord)
{
    return {app::withoutBlanks(QString::fromUtf8(name)), app::withoutBlanks(QString::fromUtf8(referring)),
            app::withoutBlanks(QString::fromUtf8(examining)), app::withoutBlanks(QString::fromUtf8(keyword)),
            app::withoutBlanks(QString::fromUtf8(exclusion)), scope};
}

// For the exclusion 女 alone, rows 3 and 4 (female patients) are dropped. The year row 0 and the
// month row 1 carry no sex and stay, giving 5, 2, 1, 0. For keyword 男, row 4 matches through its
// impression text, not its sex.
TEST_F(SearchTest, MatchingRules)
{
    const auto D = KeywordScope::Findings;
    const auto I = KeywordScope::Impression;
    struct Case {
        const char* what;
        SearchCriteria c;
        QList<int> items;
    } cases[] = {
        {"name: case-sensitive containment", criteria("张", "", "", "", ""), {2}},
        {"name of Latin letters matches case exactly", criteria("anna", "", "", "", ""), {}},
        {"spaces inside an input are removed", criteria("李 四", "", "", "", ""), {3}},
        {"referring doctor, case-sensitive", criteria("", "Wang", "", "", ""), {4}},
        {"examining doctor", criteria("", "", "赵医生", "", ""), {5, 3}},
        {"keyword of Latin letters ignores case", criteria("", "", "", "LIVER", ""), {4}},
        {"keyword 男: the coded sex, and 男 in a text", criteria("", "", "", "男", ""), {5, 4, 2}},
        {"keyword 女 with an exclusion word", criteria("", "", "", "女", "胆囊"), {4}},
        {"exclusion 女 alone keeps year and month items",
         criteria("", "", "", "", "女"),
         {5, 2, 1, 0}},
        {"exclusion 男 drops male patients and 男 in texts", criteria("", "", "", "", "男"), {3, 1, 0}},
        {"keyword and exclusion over the fields", criteria("", "", "", "医生", "肾"), {4, 3, 2}},
        {"the date is searched as its text", criteria("", "", "", "2024年3月5日9时30分", ""), {5, 4, 3, 2}},
        {"year and month captions take part", criteria("", "", "", "3月", ""), {5, 4, 3, 2, 1}},
        {"findings scope", criteria("", "", "", "肾", "", D), {5}},
        {"findings scope, exclusion only", criteria("", "", "", "", "肝", D), {5, 4, 3, 1, 0}},
        {"impression scope, both words", criteria("", "", "", "肾", "囊", I), {5}},
        {"name, doctor and keyword together", criteria("", "王医生", "", "胆囊", ""), {3}},
        {"a keyword found in no field", criteria("", "", "", "无此词语", ""), {}},
        {"keyword of Latin letters in the impression scope", criteria("", "", "", "liVER", "", I), {}},
        {"keyword of Latin letters in the findings scope", criteria("", "", "", "liVER", "", D), {4}},
        {"LIKE's wildcards are plain characters", criteria("", "", "", "L_ver", ""), {}},
        {"beside Chinese too", criteria("", "", "", "医_", ""), {}},
        {"in a name or a doctor too", criteria("张%", "王\\", "", "", ""), {}},
        {"the Kelvin sign is a k to a case-insensitive test", criteria("", "", "", "kidney", ""), {5}},
        {"keyword 男 with a name", criteria("B", "", "", "男", ""), {5}},
        {"a keyword of digits is also looked for in the date", criteria("", "", "", "30", ""), {5, 4, 3, 2}},
    };
    // Each case runs with batch sizes 1000, 1 and 4. The result must not depend on how the search
    // is split into steps.
    for (const Case& k : cases) {
        // A refused criteria set would not be searched, so refusal is checked first.
        ASSERT_EQ(refusalOf(k.c), SearchRefusal::None) << k.what;
        EXPECT_EQ(found(k.c), k.items) << k.what;
        EXPECT_EQ(found(k.c, 1), k.items) << k.what << ", one record per step";
        EXPECT_EQ(found(k.c, 4), k.items) << k.what << ", four records per step";
    }
}

// Spaces of either width count as nothing given. With whole-record scope, an exclusion found
// inside the name is an overlap. With findings scope, the same name and exclusion are allowed.
TEST(SearchRefusals, NothingGivenAndOverlaps)
{
    const auto D = KeywordScope::Findings;
    struct Case {
        SearchCriteria c;
        SearchRefusal refusal;
    } cases[] = {
        {criteria("  ", "　", "", " ", ""), SearchRefusal::NothingGiven},
        {criteria("", "", "", "肝囊肿", "囊肿"), SearchRefusal::Overlap},
        {criteria("", "", "", "肝囊肿", "囊肿", D), SearchRefusal::Overlap},
        {criteria("王五", "", "", "", "王"), SearchRefusal::Overlap},
        {criteria("王五", "", "", "", "王", D), SearchRefusal::None},
        {criteria("", "", "", "Liver", "liver"), SearchRefusal::None}, // the overlap test is case-sensitive
    };
    for (const Case& k : cases)
        EXPECT_EQ(refusalOf(k.c), k.refusal) << k.c.keyword.toStdString() << "/" << k.c.exclusion.toStdString();
}

// Going up runs WholeRecord, Findings, Impression and back to WholeRecord; going down runs the
// reverse. The captions are 关键字 for WholeRecord, 描述 for Findings and 诊断 for Impression.
TEST(SearchScope, SpinnerCyclesThroughTheThreeCaptions)
{
    const struct {
        KeywordScope from;
        bool up;
        QString caption; // of the scope reached
    } cases[] = {
        {KeywordScope::WholeRecord, true, u"描述"_s}, {KeywordScope::Findings, true, u"诊断"_s},
        {KeywordScope::Impression, true, u"关键字"_s}, {KeywordScope::WholeRecord, false, u"诊断"_s},
        {KeywordScope::Impression, false, u"描述"_s}, {KeywordScope::Findings, false, u"关键字"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scopeCaption(cycledScope(c.from, c.up)), c.caption) << int(c.from) << c.up;
}

// The exclusion 胆囊 drops only row 3, leaving five hits: rows 5, 4, 2, 1 and 0.
TEST_F(SearchTest, HitsCarryNameSexPathAndRunningNumber)
{
    RecordSearch s(*file, criteria("", "", "", "", "胆囊"));
    QList<SearchHit> hits;
    // One record per step: the steps together give what one pass gives.
    while (s.step(1, hits)) {
    }
    ASSERT_EQ(hits.size(), 5);
    HitPaths paths(*file);
    EXPECT_EQ(hits.at(0).name, u"Bob"_s);
    EXPECT_EQ(hits.at(0).sexText(), u"男"_s);
    EXPECT_EQ(hits.at(0).icon(), 0);
    // The path joins the captions from the year down with backslashes.
    EXPECT_EQ(paths.pathOf(hits.at(0)), u"2024年\\3月\\5—Bob"_s);
    EXPECT_EQ(hits.at(1).icon(), 2);
    EXPECT_EQ(hits.at(4).name, u"2024年"_s) << "a year item shows its caption";
    EXPECT_EQ(hits.at(4).sexText(), QString());
    EXPECT_EQ(hits.at(4).icon(), 4);
    EXPECT_EQ(paths.pathOf(hits.at(4)), u"2024年"_s);
    // count is a running number over the hits, starting at 1 for the newest.
    for (int i = 0; i < hits.size(); ++i)
        EXPECT_EQ(hits.at(i).count, i + 1);
}

} // namespace
