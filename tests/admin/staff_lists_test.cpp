// The staff and department lists as the settings file holds them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "admin/staff_lists.h"
#include "app/examination.h"
#include "app/gbk_text.h"
#include "app/settings_file.h"

using namespace Qt::StringLiterals;
using namespace admin;

namespace {

// Each test gets a fresh temporary folder, a settings file in it and a StaffLists built on that
// file, so no test sees names left by another.
struct ListsFixture : ::testing::Test {
    QTemporaryDir dir;
    app::SettingsFile settings{dir.filePath(u"set.dll"_s)};
    StaffLists lists{settings};
    int announced = 0; // changed() signals seen

    ListsFixture()
    {
        // The lists object is the connection's context, so the lambda is dropped with the fixture;
        // tests reset announced to 0 right before the call they measure.
        QObject::connect(&lists, &StaffLists::changed, &lists, [this] { ++announced; });
    }
    // What the next start would load.
    QStringList reloadedDepartments() { return StaffLists(settings).departments(); }
    QStringList reloadedExaminingDoctors() { return StaffLists(settings).examiningDoctors(); }
    QString fileText() const
    {
        QFile f(settings.path());
        // Reads the raw bytes and decodes them as GBK, so tests can match the exact layout with
        // its \r\n line ends; a file that cannot be opened gives an empty string, so contains()
        // checks fail instead of passing by accident.
        return f.open(QIODevice::ReadOnly) ? app::gbk::decode(f.readAll()) : QString();
    }
};

TEST_F(ListsFixture, ExaminingDoctorsAddedOneAfterTheOtherAreAllStored)
{
    EXPECT_TRUE(lists.addExaminingDoctor(u"张三"_s));
    EXPECT_TRUE(lists.addExaminingDoctor(u"李四"_s));
    EXPECT_TRUE(lists.addExaminingDoctor(u"王五"_s));
    // Index 1 is the middle name 李四, so 张三 and 王五 remain; the stored value ends every name with §,
    // the last one included.
    EXPECT_TRUE(lists.deleteExaminingDoctor(1));

    EXPECT_EQ(settings.read(app::SettingKey::ExaminingDoctors), u"张三§王五§"_s);
    EXPECT_EQ(lists.examiningDoctors(), (QStringList{u"张三"_s, u"王五"_s}));
    EXPECT_EQ(reloadedExaminingDoctors(), lists.examiningDoctors());
}

TEST_F(ListsFixture, DepartmentKeepsItsDoctorsUntilDeleted)
{
    EXPECT_TRUE(lists.addDepartment(u"内科"_s));
    // A department added without a doctor is still written, as a key with an empty value under its
    // section.
    EXPECT_TRUE(fileText().contains(u"[sjks]\r\n内科=\r\n"_s));

    EXPECT_TRUE(lists.addDepartment(u"外科"_s, u"赵一"_s));
    EXPECT_TRUE(lists.addDepartmentDoctor(u"内科"_s, u"钱二"_s));
    EXPECT_TRUE(lists.addDepartmentDoctor(u"内科"_s, u"孙三"_s));
    // Index 0 is 钱二, the first doctor added to 内科, so only 孙三 is left; 外科 keeps the doctor it was
    // created with.
    EXPECT_TRUE(lists.deleteDepartmentDoctor(u"内科"_s, 0));
    EXPECT_EQ(lists.departmentDoctors(u"内科"_s), QStringList{u"孙三"_s});
    EXPECT_EQ(lists.departmentDoctors(u"外科"_s), QStringList{u"赵一"_s});

    // The export list puts 所有科 first and then the departments in the order they were added.
    EXPECT_EQ(lists.exportDepartmentItems(),
              (QStringList{u"所有科"_s, u"内科"_s, u"外科"_s}));

    // The index counts into departments(), so 0 is 内科; its key and the doctors under it leave the
    // file together.
    EXPECT_TRUE(lists.deleteDepartment(0));
    EXPECT_EQ(lists.departments(), QStringList{u"外科"_s});
    EXPECT_EQ(lists.exportDepartmentItems(), (QStringList{u"所有科"_s, u"外科"_s}))
        << "the export filter keeps 所有科 first";
    EXPECT_FALSE(fileText().contains(u"内科"_s));
    EXPECT_EQ(reloadedDepartments(), QStringList{u"外科"_s});
}

// A plain test rather than the fixture, because the file must already hold the lists before
// StaffLists is constructed.
TEST(StaffListsAtStart, ReadFromTheSettingsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"set.dll"_s);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each name in a value ends with §, and 外科 with an empty value still counts as a
        // department, one with no doctors.
        f.write(app::gbk::encode(u"[jcys]\r\njcysxm=王医生§李医生§\r\n[sjks]\r\n内科=张§\r\n外科=\r\n"_s));
    }
    app::SettingsFile settings(path);
    const StaffLists lists(settings);
    EXPECT_EQ(lists.examiningDoctors(), (QStringList{u"王医生"_s, u"李医生"_s}));
    EXPECT_EQ(lists.departments(), (QStringList{u"内科"_s, u"外科"_s}));
    EXPECT_EQ(lists.departmentDoctors(u"内科"_s), QStringList{u"张"_s});
}

// Every combo box showing a list refills on changed(): a change that is not
// announced leaves stale names on the screen, one announced for nothing
// refills needlessly.
TEST_F(ListsFixture, EveryChangeIsAnnouncedOnce)
{
    struct Step {
        const char* what;
        std::function<void()> run;
        int announced;
    };
    // The steps share one lists object and run in order, so each depends on the state left by
    // those before it: deleting examining doctor 1 fails because only 张三 at index 0 exists, and
    // deleting department doctor 2 fails because 内科 then holds 钱二 and 孙三 at indices 0 and 1.
    const Step steps[] = {
        {"add examining doctor", [&] { EXPECT_TRUE(lists.addExaminingDoctor(u"张三"_s)); }, 1},
        {"add examining doctor without name", [&] { EXPECT_FALSE(lists.addExaminingDoctor({})); }, 0},
        {"delete examining doctor out of range", [&] { EXPECT_FALSE(lists.deleteExaminingDoctor(1)); }, 0},
        {"delete examining doctor", [&] { EXPECT_TRUE(lists.deleteExaminingDoctor(0)); }, 1},
        {"add department", [&] { EXPECT_TRUE(lists.addDepartment(u"内科"_s, u"钱二"_s)); }, 1},
        {"add department doctor", [&] { EXPECT_TRUE(lists.addDepartmentDoctor(u"内科"_s, u"孙三"_s)); }, 1},
        {"delete department doctor out of range", [&] { EXPECT_FALSE(lists.deleteDepartmentDoctor(u"内科"_s, 2)); }, 0},
        {"delete department doctor", [&] { EXPECT_TRUE(lists.deleteDepartmentDoctor(u"内科"_s, 0)); }, 1},
        {"delete department out of range", [&] { EXPECT_FALSE(lists.deleteDepartment(1)); }, 0},
        {"delete department", [&] { EXPECT_TRUE(lists.deleteDepartment(0)); }, 1},
    };
    for (const Step& s : steps) {
        // Resetting before each step makes the count that step's alone, so one stray signal shows
        // up under the step that sent it.
        announced = 0;
        s.run();
        EXPECT_EQ(announced, s.announced) << s.what;
    }
}

// A settings file that cannot be written keeps nothing: the lists stay as
// they were and nothing is announced, so no box offers a name the next start
// would not have.
TEST_F(ListsFixture, AChangeTheFileCannotKeepIsNotTakenUp)
{
    ASSERT_TRUE(lists.addDepartment(u"内科"_s, u"钱二"_s));
    ASSERT_TRUE(lists.addExaminingDoctor(u"张三"_s));
    const QString path = settings.path();
    ASSERT_TRUE(QFile::remove(path));
    // With a folder at the file's path every write fails, while settings.path() still names the
    // same place.
    ASSERT_TRUE(QDir().mkpath(path)); // a folder in the file's place
    announced = 0;
    EXPECT_FALSE(lists.addExaminingDoctor(u"李四"_s));
    EXPECT_FALSE(lists.deleteExaminingDoctor(0));
    EXPECT_FALSE(lists.addDepartment(u"外科"_s));
    EXPECT_FALSE(lists.addDepartmentDoctor(u"内科"_s, u"孙三"_s));
    EXPECT_EQ(announced, 0);
    // The names added before the file broke are still there, and 李四 and 外科 were not taken up.
    EXPECT_EQ(lists.examiningDoctors(), QStringList{u"张三"_s});
    EXPECT_EQ(lists.departments(), QStringList{u"内科"_s});
}

TEST(StaffNames, NamesThatWouldBreakTheFileAreRefused)
{
    // Each refused name holds a character the file's own layout uses: the § separator, =, a
    // bracket, a leading ; or a line break.
    for (const char* bad : {"张§三", "内=科", "[内科]", "内科]", ";内科", "张\n三", "张\r三"})
        EXPECT_FALSE(app::isStorableName(QString::fromUtf8(bad))) << bad;
    for (const char* good : {"张三", "B超室", "Li Lei", "（急诊）内科"})
        EXPECT_TRUE(app::isStorableName(QString::fromUtf8(good))) << good;
    // Both the ASCII space and the full-width space are removed, wherever they stand in the name.
    EXPECT_EQ(app::withoutBlanks(u" 张　三 医生"_s), u"张三医生"_s);
}

struct LearnCase {
    const char* what;
    const char* department;
    const char* referring;
    const char* examining;
    const char* departmentsAfter;     // "|"-separated
    const char* key;                  // a department key of the file
    const char* keyValue;             // and its value after filing
    const char* examiningAfter;       // stored examining doctor text after
    bool changed;
};

class LearnOnFiling : public ListsFixture, public ::testing::WithParamInterface<LearnCase> {};

TEST_P(LearnOnFiling, LearnsWhatIsNotListedYet)
{
    // Listed before filing: 内科 with 钱二, examining doctor 张三.
    EXPECT_TRUE(lists.addDepartment(u"内科"_s, u"钱二"_s));
    // This state is the baseline every case's expected values are written against.
    EXPECT_TRUE(lists.addExaminingDoctor(u"张三"_s));

    const LearnCase& c = GetParam();
    announced = 0;
    // The arguments are the department, the referring doctor and the examining doctor; the result
    // tells whether any list changed.
    EXPECT_EQ(lists.learnFromFiling(QString::fromUtf8(c.department), QString::fromUtf8(c.referring), QString::fromUtf8(c.examining)), c.changed);

    EXPECT_EQ(lists.departments().join(QLatin1Char('|')), QString::fromUtf8(c.departmentsAfter));
    EXPECT_EQ(settings.readValue(u"sjks"_s, QString::fromUtf8(c.key)), QString::fromUtf8(c.keyValue));
    EXPECT_EQ(settings.read(app::SettingKey::ExaminingDoctors), QString::fromUtf8(c.examiningAfter));
    EXPECT_EQ(reloadedDepartments(), lists.departments());
    EXPECT_EQ(announced, c.changed ? 1 : 0) << "a filing that changed a list is announced once";
}

// Blanks are removed before learning, so "外 科" and "赵 一" are stored as 外科 with 赵一§; a refused
// department takes its doctor down with it, while a storable department with a refused doctor is
// still learnt, empty, and so counts as a change.
const LearnCase kLearnCases[] = {
    {"nothing new", "内科", "钱二", "张三", "内科", "内科", "钱二§", "张三§", false},
    {"new department with its first doctor", "外 科", "赵 一", "", "内科|外科", "外科", "赵一§", "张三§", true},
    {"new department without doctor", "外科", "", "", "内科|外科", "外科", "", "张三§", true},
    {"new doctor of a listed department", "内科", "孙三", "", "内科", "内科", "钱二§孙三§", "张三§", true},
    {"doctor without department is not learnt", "", "孙三", "", "内科", "内科", "钱二§", "张三§", false},
    {"new examining doctor", "", "", "李 四", "内科", "内科", "钱二§", "张三§李四§", true},
    {"department breaking the file stays unlearnt", "外=科", "赵一", "", "内科", "内科", "钱二§", "张三§", false},
    {"doctor breaking the file stays unlearnt", "外科", "赵§一", "", "内科|外科", "外科", "", "张三§", true},
    {"examining doctor breaking the file stays unlearnt", "", "", "李§四", "内科", "内科", "钱二§", "张三§", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, LearnOnFiling, ::testing::ValuesIn(kLearnCases),
                         [](const ::testing::TestParamInfo<LearnCase>& info) {
                             // gtest allows only letters, digits and underscores in parameter
                             // names, so the index is used instead of the Chinese description.
                             return "case" + std::to_string(info.index);
                         });

TEST_F(ListsFixture, DepartmentInOtherLetterCaseIsTheListedOne)
{
    // Key names of the settings file ignore letter case: "ENT" and "ent"
    // would share one key, so filing "ent" files under the listed "ENT".
    EXPECT_TRUE(lists.addDepartment(u"ENT"_s));
    // The call returns true because 赵一 is new to the department, even though no department is
    // added.
    EXPECT_TRUE(lists.learnFromFiling(u"ent"_s, u"赵一"_s, {}));
    EXPECT_EQ(lists.departments(), QStringList{u"ENT"_s});
    EXPECT_EQ(lists.departmentDoctors(u"ENT"_s), QStringList{u"赵一"_s});
}

} // namespace
