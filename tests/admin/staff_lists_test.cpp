// The staff and department lists as the settings file holds them.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "admin/staff_lists.h"
#include "app/gbk_text.h"
#include "app/settings_file.h"
#include "app/workstation_state.h"

namespace {

struct ListsFixture : ::testing::Test {
    QTemporaryDir dir;
    SettingsFile settings{dir.filePath(QStringLiteral("set.dll"))};
    WorkstationState state;
    StaffLists lists{settings, state};

    // What the next start would load.
    WorkstationState reloaded() { return loadWorkstationState(settings, dir.path()); }
    QString fileText() const
    {
        QFile f(settings.path());
        return f.open(QIODevice::ReadOnly) ? gbk::decode(f.readAll()) : QString();
    }
};

TEST_F(ListsFixture, ExaminingDoctorsAddedOneAfterTheOtherAreAllStored)
{
    lists.addExaminingDoctor(QStringLiteral("张三"));
    lists.addExaminingDoctor(QStringLiteral("李四"));
    lists.addExaminingDoctor(QStringLiteral("王五"));
    lists.deleteExaminingDoctor(1);

    EXPECT_EQ(settings.read(SettingKey::ExaminingDoctors), QStringLiteral("张三§王五§"));
    EXPECT_EQ(state.examiningDoctorNames, QStringLiteral("张三§王五§"));
    EXPECT_EQ(reloaded().examiningDoctorList, (QStringList{QStringLiteral("张三"), QStringLiteral("王五")}));
}

TEST_F(ListsFixture, DepartmentKeepsItsDoctorsUntilDeleted)
{
    lists.addDepartment(QStringLiteral("内科"));
    EXPECT_TRUE(fileText().contains(QStringLiteral("[sjks]\r\n内科=\r\n")));

    lists.addDepartment(QStringLiteral("外科"), QStringLiteral("赵一"));
    lists.addDepartmentDoctor(QStringLiteral("内科"), QStringLiteral("钱二"));
    lists.addDepartmentDoctor(QStringLiteral("内科"), QStringLiteral("孙三"));
    lists.deleteDepartmentDoctor(QStringLiteral("内科"), 0);
    EXPECT_EQ(lists.departmentDoctors(QStringLiteral("内科")), QStringList{QStringLiteral("孙三")});
    EXPECT_EQ(lists.departmentDoctors(QStringLiteral("外科")), QStringList{QStringLiteral("赵一")});

    EXPECT_EQ(lists.exportDepartmentItems(),
              (QStringList{QStringLiteral("所有科"), QStringLiteral("内科"), QStringLiteral("外科")}));

    lists.deleteDepartment(0);
    EXPECT_EQ(state.departmentList, QStringList{QStringLiteral("外科")});
    EXPECT_EQ(lists.exportDepartmentItems(), (QStringList{QStringLiteral("所有科"), QStringLiteral("外科")}))
        << "the export filter keeps 所有科 first";
    EXPECT_FALSE(fileText().contains(QStringLiteral("内科")));
    EXPECT_EQ(reloaded().departmentList, QStringList{QStringLiteral("外科")});
}

TEST(StaffNames, NamesThatWouldBreakTheFileAreRefused)
{
    for (const char* bad : {"张§三", "内=科", "[内科]", "内科]", ";内科", "张\n三", "张\r三"})
        EXPECT_FALSE(isStorableName(QString::fromUtf8(bad))) << bad;
    for (const char* good : {"张三", "B超室", "Li Lei", "（急诊）内科"})
        EXPECT_TRUE(isStorableName(QString::fromUtf8(good))) << good;
    EXPECT_EQ(withoutSpaces(QStringLiteral(" 张　三 医生")), QStringLiteral("张三医生"));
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
    lists.addDepartment(QStringLiteral("内科"), QStringLiteral("钱二"));
    lists.addExaminingDoctor(QStringLiteral("张三"));

    const LearnCase& c = GetParam();
    EXPECT_EQ(lists.learnFromFiling(QString::fromUtf8(c.department), QString::fromUtf8(c.referring), QString::fromUtf8(c.examining)), c.changed);

    EXPECT_EQ(state.departmentList.join(QLatin1Char('|')), QString::fromUtf8(c.departmentsAfter));
    EXPECT_EQ(settings.readValue(QStringLiteral("sjks"), QString::fromUtf8(c.key)), QString::fromUtf8(c.keyValue));
    EXPECT_EQ(settings.read(SettingKey::ExaminingDoctors), QString::fromUtf8(c.examiningAfter));
    EXPECT_EQ(reloaded().departmentList, state.departmentList);
}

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
                             return "case" + std::to_string(info.index);
                         });

TEST_F(ListsFixture, DepartmentInOtherLetterCaseIsTheListedOne)
{
    // Key names of the settings file ignore letter case: "ENT" and "ent"
    // would share one key, so filing "ent" files under the listed "ENT".
    lists.addDepartment(QStringLiteral("ENT"));
    EXPECT_TRUE(lists.learnFromFiling(QStringLiteral("ent"), QStringLiteral("赵一"), {}));
    EXPECT_EQ(state.departmentList, QStringList{QStringLiteral("ENT")});
    EXPECT_EQ(lists.departmentDoctors(QStringLiteral("ENT")), QStringList{QStringLiteral("赵一")});
}

} // namespace
