/*
 * Tests the settings store. Files of [section] and key=value lines, GBK-encoded with CRLF endings,
 * are written byte for byte into a temporary folder and read back through app::SettingsFile. A
 * table of read cases runs each row against a fresh fixture, so every row starts from either no
 * file or exactly its own text. The write tests compare the whole file text after each call, which
 * fixes where a new key lands, what a deletion leaves behind and that a rewrite leaves no extra
 * file. The last two tests cover the integer parse of a setting and the GBK helpers the store is
 * built on.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/gbk_text.h"
#include "app/settings_file.h"

using namespace Qt::StringLiterals;

namespace {


class SettingsFileTest : public ::testing::Test {
protected:
    // Declared before path because members are built in declaration order, so the folder already
    // exists when path is taken from it; swapping the two would call filePath on a QTemporaryDir
    // not yet constructed.
    QTemporaryDir dir;
    QString path = dir.filePath(u"set.dll"_s);

    // Writes the text as GBK and adds no line ending, so each case spells out its own CRLFs; a
    // failed open ends only this helper, not the calling test.
    void writeText(const char* utf8)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(app::gbk::encode(QString::fromUtf8(utf8)));
    }
    // Reads the whole file back as text, or gives an empty string when the file cannot be opened.
    QString fileText() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? app::gbk::decode(f.readAll()) : QString();
    }
};

struct ReadCase {
    const char* name;
    const char* file; // nullptr: no file
    const char* section;
    const char* key;
    const char* expected;
};

// Every row is read with the default "DEF", so an expected "DEF" means the default came back,
// while an expected "" means an empty value was found. The empty-section row passes a single
// blank, which reads as empty once trimmed.
const ReadCase kReads[] = {
    {"missing file gives default", nullptr, "set", "ztdx", "DEF"},
    {"missing section gives default", "[dz]\r\ndzh=1\r\n", "set", "ztdx", "DEF"},
    {"missing key gives default", "[set]\r\nbgdzz=1\r\n", "set", "ztdx", "DEF"},
    {"empty value is not the default", "[set]\r\nztdx=\r\n", "set", "ztdx", ""},
    {"value found", "[set]\r\nztdx=12\r\n", "set", "ztdx", "12"},
    {"names ignore letter case", "[SET]\r\nZtDx=9\r\n", "set", "ztdx", "9"},
    {"blanks around names and values ignored", " [ set ] \r\n  ztdx =  11  \r\n", "set", "ztdx", "11"},
    {"key of another section not found", "[a]\r\nk=1\r\n[b]\r\nx=2\r\n", "b", "k", "DEF"},
    {"GBK section and key", "[sjks]\r\n内科=张三§李四§\r\n", "sjks", "内科", "张三§李四§"},
    {"empty section name reads empty", "[set]\r\nztdx=1\r\n", " ", "ztdx", ""},
    {"empty key reads empty", "[set]\r\nztdx=1\r\n", "set", "", ""},
    {"first of duplicated keys", "[set]\r\nk=1\r\nk=2\r\n", "set", "k", "1"},
    {"value with equals sign", "[set]\r\nk=a=b\r\n", "set", "k", "a=b"},
};

class SettingsReadTest : public SettingsFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadTest, ReadsValueOrDefault)
{
    const ReadCase& c = GetParam();
    // Leaving the file absent is what the missing-file row tests.
    if (c.file)
        writeText(c.file);
    app::SettingsFile s(path);
    EXPECT_EQ(s.readValue(QString::fromUtf8(c.section), QString::fromUtf8(c.key), u"DEF"_s), QString::fromUtf8(c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsReadTest, ::testing::ValuesIn(kReads));

TEST_F(SettingsFileTest, FileIsGbkWithCrLf)
{
    app::SettingsFile s(path);
    // Writing an empty value to a file that does not exist creates it holding just the section
    // line and the key line.
    EXPECT_TRUE(s.writeValue(u"sjks"_s, u"内科"_s, QString()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), app::gbk::encode(u"[sjks]\r\n内科=\r\n"_s));
}

TEST_F(SettingsFileTest, DepartmentListLifecycle)
{
    app::SettingsFile s(path);
    EXPECT_TRUE(s.writeValue(u"sjks"_s, u"内科"_s, QString()));
    EXPECT_TRUE(s.writeValue(u"sjks"_s, u"外科"_s, QString()));
    // Rewriting a key that exists keeps it in its place: the expected text still has it before the
    // key that was added after it.
    EXPECT_TRUE(s.writeValue(u"sjks"_s, u"内科"_s, u"张三§"_s));
    EXPECT_EQ(fileText(), u"[sjks]\r\n内科=张三§\r\n外科=\r\n"_s);
    EXPECT_EQ(s.keyNames(u"sjks"_s), (QStringList{u"内科"_s, u"外科"_s}));
    EXPECT_TRUE(s.deleteKey(u"sjks"_s, u"内科"_s));
    EXPECT_EQ(fileText(), u"[sjks]\r\n外科=\r\n"_s);
}

TEST_F(SettingsFileTest, NewKeyJoinsItsSectionNotTheFileEnd)
{
    writeText("[set]\r\nztdx=10\r\n\r\n[dz]\r\ndzh=1\r\n");
    app::SettingsFile s(path);
    // The new key goes straight after ztdx, ahead of the blank line and the next section, so the
    // file's layout is kept.
    EXPECT_TRUE(s.writeValue(u"set"_s, u"bgdzz"_s, u"1"_s));
    EXPECT_EQ(fileText(), u"[set]\r\nztdx=10\r\nbgdzz=1\r\n\r\n[dz]\r\ndzh=1\r\n"_s);
}

TEST_F(SettingsFileTest, DeleteSectionKeepsTheOthers)
{
    writeText("[肝脏]\r\n正常=a\r\n[胆囊]\r\n正常=b\r\n[胰腺]\r\n正常=c\r\n");
    app::SettingsFile s(path);
    EXPECT_TRUE(s.deleteSection(u"胆囊"_s));
    EXPECT_EQ(s.sectionNames(), (QStringList{u"肝脏"_s, u"胰腺"_s}));
    EXPECT_EQ(s.readValue(u"胰腺"_s, u"正常"_s), u"c"_s);
}

TEST_F(SettingsFileTest, LongValuesAndLongKeyListsAreReadWhole)
{
    // Older versions cut a value at 10,239 bytes and the department list at a
    // 255-byte buffer; both are read whole now.
    app::SettingsFile s(path);
    // U+8D85 takes two GBK bytes, so 20,000 of them make 40,000 bytes.
    const QString longValue(20000, QChar(0x8d85)); // 40,000 GBK bytes
    EXPECT_TRUE(s.writeValue(u"set"_s, u"k"_s, longValue));
    EXPECT_EQ(s.readValue(u"set"_s, u"k"_s), longValue);

    QStringList departments;
    // Sixty keys, each with an empty value, must come back from keyNames whole and in the order
    // they were written.
    for (int i = 0; i < 60; ++i) {
        departments << u"科室"_s + QString::number(i);
        EXPECT_TRUE(s.writeValue(u"sjks"_s, departments.last(), QString()));
    }
    EXPECT_EQ(s.keyNames(u"sjks"_s), departments);
}

TEST_F(SettingsFileTest, LineBreakInAValueCannotAddAnEntry)
{
    app::SettingsFile s(path);
    EXPECT_TRUE(s.writeValue(u"set"_s, u"bgdbt"_s, u"标题\r\n[jcys]\r\ndlmm="_s));
    // The CR LF and the bracketed text stay inside the one value, so the file still has only the
    // set section.
    EXPECT_EQ(s.sectionNames(), QStringList{u"set"_s});
}

TEST_F(SettingsFileTest, RewriteIsAtomic)
{
    // A write never leaves a partial file or a stray temporary file behind.
    app::SettingsFile s(path);
    // Twenty rewrites in a row; afterwards the folder must hold set.dll and nothing else.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(s.writeValue(u"set"_s, u"k"_s + QString::number(i), QString::number(i)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"set.dll"_s});

    // An unwritable target leaves the old file as it was.
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // Taking away write permission on the folder stops any file being created in it; the line
    // after restores it so that QTemporaryDir can remove the folder.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool ok = s.writeValue(u"set"_s, u"k0"_s, u"changed"_s);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!ok) { // root may still write; then there is nothing to check
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), before);
    }
}

TEST(SettingToInt, ParsesAsSettingsAreRead)
{
    // Cases trace the parse: blanks are trimmed, a leading sign is accepted, and digits are read
    // up to the first other character ("11.7" gives 11, "7x" gives 7). Empty text or text with no
    // leading digit gives 0.
    const struct { const char* text; int value; } cases[] = {
        {"10", 10}, {" 12 ", 12}, {"-5", -5}, {"+3", 3}, {"", 0}, {"abc", 0}, {"11.7", 11}, {"7x", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::settingToInt(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(GbkText, RoundTripAndWidth)
{
    const QString text = u"超声所见：mm§α"_s;
    // The four CJK characters, the full-width colon, the section sign and alpha take two bytes
    // each, and each letter of "mm" takes one, which makes 16.
    EXPECT_EQ(app::gbk::encode(text).size(), 8 + 2 + 2 + 2 + 2); // 超声所见 ： mm § α
    EXPECT_EQ(app::gbk::decode(app::gbk::encode(text)), text);
    EXPECT_EQ(app::gbk::byteLength(text), 16);
    // A character outside GBK survives the round trip.
    const QString rare = QString::fromUcs4(U"𠀀");
    EXPECT_EQ(app::gbk::decode(app::gbk::encode(rare)), rare);
}

} // namespace
