// The personal template and note stores over their GBK text files: where
// saves, renames, moves and deletes put the lines, what they refuse, and that
// nothing of the file is lost on the way.
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "app/default_stores.h"
#include "app/examination.h"
#include "app/gbk_text.h"
#include "app/settings_values.h"
#include "report/personal_stores.h"

using namespace Qt::StringLiterals;
using report::MoveSide;
using report::PersonalNoteStore;
using report::PersonalTemplateStore;
using report::StoreOutcome;
using report::TemplateItem;

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

QByteArray storeBytes(std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* l : lines)
        text += u8(l) + u"\r\n"_s;
    return app::gbk::encode(text);
}

struct StoreFixture : ::testing::Test {
    QTemporaryDir dir;
    // Members are initialised in declaration order, so `dir` must stay above the two paths that
    // are built from it; each test gets a fresh directory, and both files go when it does.
    QString templatePath = dir.filePath(u"个人模板.txt"_s);
    QString notePath = dir.filePath(u"个人备注.txt"_s);

    // These overwrite the whole file with the given lines, so call them before the store is built,
    // or before the next operation when a test re-seeds a file in mid-test.
    void writeTemplates(std::initializer_list<const char*> lines) { writeFile(templatePath, storeBytes(lines)); }
    void writeNotes(std::initializer_list<const char*> lines) { writeFile(notePath, storeBytes(lines)); }
    // ASSERT_TRUE in a void helper returns only from the helper, not from the test, so a file that
    // cannot be opened shows up as a failed assertion and the test then carries on with a missing
    // or stale file.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // An unopenable file reads as an empty array rather than an error, so a byte comparison
    // against a saved "before" copy still fails visibly.
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Splitting on CRLF leaves an empty last element after the final "\r\n", which is dropped:
    // "a\r\nb\r\n" gives ["a","b",""] and then ["a","b"]; a bare "\n" would stay inside its line,
    // so these lists only match when every line ends in CRLF.
    static QStringList fileLines(const QString& path)
    {
        QStringList lines = app::gbk::decode(readFile(path)).split(u"\r\n"_s);
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    static QStringList expected(std::initializer_list<const char*> lines)
    {
        QStringList out;
        for (const char* l : lines)
            out << u8(l);
        return out;
    }
    // The tree as "organ:disease,disease|organ:…".
    static QString tree(const PersonalTemplateStore& store)
    {
        // Only names are compared here; the texts are checked through fileLines or text().
        QStringList parts;
        for (const report::TemplateOrgan& o : store.organs())
            parts << o.name + QLatin1Char(':') + o.diseases.join(QLatin1Char(','));
        return parts.join(QLatin1Char('|'));
    }
};

// --- saving -------------------------------------------------------------------

TEST_F(StoreFixture, SavingPutsEachEntryWhereTheTreeShowsIt)
{
    // `after` is the complete file expected once the save is done, with every line listed rather
    // than only the changed one.
    struct Case {
        const char* what;
        const char* organ;
        const char* disease;
        const char* description;
        const char* conclusion;
        std::initializer_list<const char*> after;
    };
    // Every case starts from the same five-line file. In the last one, the ASCII blank in the
    // organ and the full-width blank in the disease are removed, so the save lands in the existing
    // [胆囊] block. The trailing blanks of the description are dropped. The CRLF in the description
    // and the lone "\n" in the conclusion each become △▲, even at the very end of the conclusion.
    const Case cases[] = {
        {"a new organ goes to the end with its disease", "脾脏", "正常", "脾脏大小正常。", "脾未见异常。",
         {"[肝脏]", "正常=肝好★◎◆肝正常", "脂肪肝=肝亮★◎◆脂肪肝", "[胆囊]", "正常=★◎◆", "[脾脏]",
          "正常=脾脏大小正常。★◎◆脾未见异常。"}},
        {"a new disease goes to the end of its organ, before the next organ", "肝脏", "肝囊肿", "囊肿", "肝囊肿",
         {"[肝脏]", "正常=肝好★◎◆肝正常", "脂肪肝=肝亮★◎◆脂肪肝", "肝囊肿=囊肿★◎◆肝囊肿", "[胆囊]",
          "正常=★◎◆"}},
        {"the same organ and disease are overwritten in place", "肝脏", "正常", "新描述", "新结论",
         {"[肝脏]", "正常=新描述★◎◆新结论", "脂肪肝=肝亮★◎◆脂肪肝", "[胆囊]", "正常=★◎◆"}},
        {"blanks leave the names, trailing blanks the texts; lines join with △▲", "胆 囊", "胆囊　结石",
         "胆囊内强回声\r\n伴声影  ", "胆囊结石\n", {"[肝脏]", "正常=肝好★◎◆肝正常", "脂肪肝=肝亮★◎◆脂肪肝", "[胆囊]",
                                         "正常=★◎◆", "胆囊结石=胆囊内强回声△▲伴声影★◎◆胆囊结石△▲"}},
    };
    // The file is rewritten and a new store is built on each pass, so no case sees what an earlier
    // one saved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeTemplates({"[肝脏]", "正常=肝好★◎◆肝正常", "脂肪肝=肝亮★◎◆脂肪肝", "[胆囊]", "正常=★◎◆"});
        PersonalTemplateStore store(templatePath);
        // The spies must exist before save() runs to record its one emission of each signal.
        QSignalSpy changed(&store, &PersonalTemplateStore::changed);
        QSignalSpy saved(&store, &PersonalTemplateStore::saved);
        const StoreOutcome o = store.save(u8(c.organ), u8(c.disease), u8(c.description), u8(c.conclusion));
        EXPECT_EQ(o.kind, StoreOutcome::Done) << o.message.toStdString();
        EXPECT_EQ(fileLines(templatePath), expected(c.after));
        EXPECT_EQ(changed.count(), 1);
        // ASSERT rather than EXPECT, because the lines below index into the first recorded
        // emission.
        ASSERT_EQ(saved.count(), 1);
        // The saved signal carries the names as stored, with blanks removed, not as they were
        // passed in.
        EXPECT_EQ(saved.at(0).at(0).toString(), app::withoutBlanks(u8(c.organ)));
        EXPECT_EQ(saved.at(0).at(1).toString(), app::withoutBlanks(u8(c.disease)));
    }
}

TEST_F(StoreFixture, TextsComeBackAsTheyWereTypedInGbkWithCrLf)
{
    // Starting from the built-in default store checks that a save into real content leaves the
    // other organs and their order alone, as the tree at the end shows.
    writeFile(templatePath, app::defaultTemplateStore());
    PersonalTemplateStore store(templatePath);
    // The texts hold leading full-width blanks, a CRLF, '=', ';' and a bracketed organ name:
    // characters that names may not contain but texts may.
    const QString description = u"　　肝脏形态大小正常，左叶前后径60mm。\r\n门静脉主干内径11mm；CDFI：未见异常=血流。"_s;
    const QString conclusion = u"1、肝未见明显异常声像。\r\n2、[胆囊]未见异常。"_s;
    ASSERT_TRUE(store.save(u"肝脏"_s, u"正常"_s, description, conclusion).changed());

    const auto back = store.text(u"肝脏"_s, u"正常"_s);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->description, description); // leading full-width blanks stay
    EXPECT_EQ(back->conclusion, conclusion);
    const QByteArray bytes = readFile(templatePath);
    EXPECT_TRUE(bytes.startsWith(app::gbk::encode(u"[肝脏]\r\n正常=　　肝脏形态大小正常"_s)));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Equal counts mean that every "\n" in the file is part of a CRLF; no bare LF is written.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n"));
    EXPECT_EQ(tree(store), u"肝脏:正常,肝囊肿|胆囊:正常,胆囊结石|胰腺:正常,胰腺未显示,水肿型胰腺炎"_s);
}

TEST_F(StoreFixture, AStoredValueSplitsAtTheFirstJoinAndWithoutOneIsAllDescription)
{
    // Only the first join splits the value; later joins stay in the conclusion, and a break marker
    // in the description comes back as CRLF.
    const struct {
        const char* value;
        const char* description;
        const char* conclusion;
    } cases[] = {
        {"描述★◎◆结论", "描述", "结论"},
        {"只有描述", "只有描述", ""},
        {"★◎◆", "", ""},
        {"甲△▲乙★◎◆丙★◎◆丁", "甲\r\n乙", "丙★◎◆丁"},
    };
    for (const auto& c : cases) {
        const report::TemplateText t = report::templateTextFromValue(u8(c.value));
        EXPECT_EQ(t.description, u8(c.description)) << c.value;
        EXPECT_EQ(t.conclusion, u8(c.conclusion)) << c.value;
    }
}

TEST_F(StoreFixture, NotesSaveIntoTheirOneSectionAndComeBackWhole)
{
    writeNotes({"[个人备注]", "普通=仅供临床参考。"});
    PersonalNoteStore store(notePath);
    // The blank in the name is removed and the trailing blanks of the text are dropped; the join
    // marker is allowed in a note, since only the break marker is refused (see the refusal cases).
    ASSERT_TRUE(store.save(u"孕 期"_s, u"第一行\r\n第二行★◎◆  "_s).changed());
    ASSERT_TRUE(store.save(u"普通"_s, u"改过的备注"_s).changed());
    EXPECT_EQ(fileLines(notePath), expected({"[个人备注]", "普通=改过的备注", "孕期=第一行△▲第二行★◎◆"}));
    // The overwritten note keeps its place and the new one is appended after it.
    EXPECT_EQ(store.notes(), (QStringList{u"普通"_s, u"孕期"_s}));
    EXPECT_EQ(store.text(u"孕期"_s), u"第一行\r\n第二行★◎◆"_s);

    // A note store without its section gets it back on the first save.
    writeNotes({});
    // The result holds none of the entries saved above, so save works from the file as it is now,
    // not from what this store read before.
    ASSERT_TRUE(store.save(u"新"_s, u"内容"_s).changed());
    EXPECT_EQ(fileLines(notePath), expected({"[个人备注]", "新=内容"}));
}

// --- refusals -----------------------------------------------------------------

TEST_F(StoreFixture, RefusedOperationsSayWhyAndLeaveTheFilesAsTheyWere)
{
    writeTemplates({"[肝脏]", "正常=肝好★◎◆肝正常", "脂肪肝=肝亮★◎◆脂肪肝", "[胆囊]", "正常=★◎◆", "胆囊结石=石★◎◆结石"});
    writeNotes({"[个人备注]", "甲=一", "乙=二"});
    PersonalTemplateStore templates(templatePath);
    PersonalNoteStore notes(notePath);
    QSignalSpy templatesChanged(&templates, &PersonalTemplateStore::changed);
    QSignalSpy notesChanged(&notes, &PersonalNoteStore::changed);
    const QByteArray templatesBefore = readFile(templatePath);
    const QByteArray notesBefore = readFile(notePath);
    // The same message is expected for every forbidden character in a name: brackets, '=', ';',
    // the join and the break.
    const QString badName = app::unstorableNameMessage(u"="_s);

    // Each operation is a lambda over the two stores, so the cases run one after another against
    // the same objects; because each one is refused, their order does not matter.
    const struct {
        const char* what;
        std::function<StoreOutcome()> operation;
        QString message;
    } cases[] = {
        {"empty organ", [&] { return templates.save(u"  "_s, u"正常"_s, u"x"_s, u"y"_s); }, u"器官名称不能为空！"_s},
        {"empty disease", [&] { return templates.save(u"肝脏"_s, u"　"_s, u"x"_s, u"y"_s); }, u"疾病名称不能为空！"_s},
        {"organ with brackets", [&] { return templates.save(u"[肝]"_s, u"正常"_s, u"x"_s, u"y"_s); }, badName},
        {"disease with =", [&] { return templates.save(u"肝脏"_s, u"a=b"_s, u"x"_s, u"y"_s); }, badName},
        {"disease with ;", [&] { return templates.save(u"肝脏"_s, u";注"_s, u"x"_s, u"y"_s); }, badName},
        {"organ with the join", [&] { return templates.save(u"肝★◎◆"_s, u"正常"_s, u"x"_s, u"y"_s); }, badName},
        {"disease with the break", [&] { return templates.save(u"肝脏"_s, u"甲△▲乙"_s, u"x"_s, u"y"_s); }, badName},
        {"description with the join",
         [&] { return templates.save(u"肝脏"_s, u"正常"_s, u"甲★◎◆乙"_s, u"y"_s); },
         u"描述和结论中不能含有“★◎◆”或“△▲”，请修改后再保存。"_s},
        {"conclusion with the break",
         [&] { return templates.save(u"肝脏"_s, u"正常"_s, u"x"_s, u"甲△▲"_s); },
         u"描述和结论中不能含有“★◎◆”或“△▲”，请修改后再保存。"_s},
        {"organ renamed onto another", [&] { return templates.renameOrgan(u"肝脏"_s, u"胆 囊"_s); },
         u"不可与其他器官同名"_s},
        {"organ renamed to nothing", [&] { return templates.renameOrgan(u"肝脏"_s, u" "_s); },
         u"器官名称不能为空！"_s},
        {"organ renamed with a bracket", [&] { return templates.renameOrgan(u"肝脏"_s, u"肝]"_s); }, badName},
        {"disease renamed onto a sibling", [&] { return templates.renameDisease(u"肝脏"_s, u"正常"_s, u"脂肪肝"_s); },
         u"不可与同组其他疾病同名"_s},
        {"disease moved onto an organ",
         [&] { return templates.move({u"肝脏"_s, u"正常"_s}, {u"胆囊"_s, {}}, MoveSide::Before); },
         u"疾病项不能移动到器官项，本次平移取消。"_s},
        {"organ moved onto a disease",
         [&] { return templates.move({u"肝脏"_s, {}}, {u"胆囊"_s, u"正常"_s}, MoveSide::After); },
         u"器官项不能移动到疾病项，本次平移取消。"_s},
        {"disease moved to an organ that has its namesake",
         [&] { return templates.move({u"肝脏"_s, u"正常"_s}, {u"胆囊"_s, u"胆囊结石"_s}, MoveSide::After); },
         u"同一器官项内不许有两个同名疾病，本次平移取消。"_s},
        {"empty note name", [&] { return notes.save(QString(), u"x"_s); }, u"备注名称不能为空！"_s},
        {"note text with the break", [&] { return notes.save(u"丙"_s, u"a△▲b"_s); },
         u"备注中不能含有“△▲”，请修改后再保存。"_s},
        {"note renamed onto another", [&] { return notes.rename(u"甲"_s, u"乙"_s); }, u"不可与其他项同名"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StoreOutcome o = c.operation();
        EXPECT_EQ(o.kind, StoreOutcome::Refused);
        EXPECT_EQ(o.message, c.message);
    }
    // Byte-for-byte equality after all the cases shows that no refused operation wrote anything,
    // not even a rewrite of the same content.
    EXPECT_EQ(readFile(templatePath), templatesBefore);
    EXPECT_EQ(readFile(notePath), notesBefore);
    EXPECT_EQ(templatesChanged.count(), 0);
    EXPECT_EQ(notesChanged.count(), 0);
}

TEST_F(StoreFixture, AFailedWriteSaysSoAndKeepsTheFile)
{
    writeTemplates({"[肝脏]", "正常=肝好★◎◆肝正常"});
    const QByteArray before = readFile(templatePath);
    // The injected writer reports failure on every call, so no operation can reach the disk.
    PersonalTemplateStore store(templatePath, [](const QString&, const QByteArray&) { return false; });
    QSignalSpy changed(&store, &PersonalTemplateStore::changed);
    // The braced list evaluates the three calls left to right before the loop starts; remove({肝脏})
    // still finds 肝脏 because the rename before it failed and the file kept the old name.
    for (const StoreOutcome& o : {store.save(u"肝脏"_s, u"正常"_s, u"新"_s, u"新"_s), store.renameOrgan(u"肝脏"_s, u"肝"_s),
                                  store.remove({u"肝脏"_s, {}})}) {
        EXPECT_EQ(o.kind, StoreOutcome::WriteFailed);
        // The message names the file so the user knows which store could not be written.
        EXPECT_TRUE(o.message.contains(u"个人模板.txt"_s));
    }
    EXPECT_EQ(readFile(templatePath), before);
    EXPECT_EQ(changed.count(), 0);
}

// A store that is there but cannot be opened reads as empty; writing that
// empty reading back would replace every saved entry with the new one.
TEST_F(StoreFixture, AStoreThatCannotBeOpenedIsNotWrittenOver)
{
    // A directory in place of the file makes the path exist while it cannot be opened as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"个人模板.txt"_s));
    int writes = 0;
    // The writer counts its calls and reports success, so `writes == 0` proves the store gave up
    // before trying to write, rather than writing and being told it failed.
    PersonalTemplateStore store(templatePath, [&](const QString&, const QByteArray&) { return ++writes > 0; });
    const StoreOutcome o = store.save(u"肝脏"_s, u"正常"_s, u"新"_s, u"新"_s);
    EXPECT_EQ(o.kind, StoreOutcome::WriteFailed);
    EXPECT_TRUE(o.message.contains(u"个人模板.txt"_s));
    EXPECT_EQ(writes, 0);
}

// --- renaming -----------------------------------------------------------------

TEST_F(StoreFixture, RenamesKeepThePlaceAndChangeOnlyTheNamedLine)
{
    // Two values contain the text "[肝脏]"; only the real header line may change when the organ is
    // renamed.
    writeTemplates({"[肝脏]", "正常=见[肝脏]一节★◎◆肝正常", "脂肪肝=肝亮★◎◆脂肪肝", "[胆囊]", "正常=参考[肝脏]★◎◆"});
    PersonalTemplateStore store(templatePath);
    // The trailing blank is removed, so the header becomes "[肝]"; the following calls use that
    // stored name.
    ASSERT_TRUE(store.renameOrgan(u"肝脏"_s, u"肝 "_s).changed());
    ASSERT_TRUE(store.renameDisease(u"肝"_s, u"正常"_s, u"肝正常"_s).changed());
    // Renaming to the current name is Unchanged, not Refused, even though that name is already
    // taken in the group, namely by the disease itself.
    EXPECT_EQ(store.renameDisease(u"肝"_s, u"脂肪肝"_s, u"脂肪肝"_s).kind, StoreOutcome::Unchanged);
    EXPECT_EQ(fileLines(templatePath), expected({"[肝]", "肝正常=见[肝脏]一节★◎◆肝正常", "脂肪肝=肝亮★◎◆脂肪肝",
                                                 "[胆囊]", "正常=参考[肝脏]★◎◆"}));

    writeNotes({"[个人备注]", "甲=一", "乙=二", "丙=三"});
    PersonalNoteStore notes(notePath);
    // A renamed note keeps its position between its neighbours.
    ASSERT_TRUE(notes.rename(u"乙"_s, u"丁"_s).changed());
    EXPECT_EQ(fileLines(notePath), expected({"[个人备注]", "甲=一", "丁=二", "丙=三"}));
}

// --- moving -------------------------------------------------------------------

TEST_F(StoreFixture, MovesPutThePickedItemBeforeOrAfterTheTarget)
{
    struct Case {
        const char* what;
        TemplateItem picked;
        TemplateItem target;
        MoveSide side;
        StoreOutcome::Kind kind;
        const char* tree;
    };
    // All cases start from the three-organ file written at the top of the loop. For example,
    // moving 囊肿 before 胆囊/正常 removes it from 肝脏 and yields 胆囊:囊肿,正常,结石. A move that would leave
    // the order as it is reports Unchanged.
    const Case cases[] = {
        {"organ after the last goes to the end", {u"肝脏"_s, {}}, {u"胰腺"_s, {}}, MoveSide::After, StoreOutcome::Done,
         "胆囊:正常,结石|胰腺:正常|肝脏:正常,囊肿"},
        {"organ before the first", {u"胰腺"_s, {}}, {u"肝脏"_s, {}}, MoveSide::Before, StoreOutcome::Done,
         "胰腺:正常|肝脏:正常,囊肿|胆囊:正常,结石"},
        {"organ after the one it already follows", {u"胆囊"_s, {}}, {u"肝脏"_s, {}}, MoveSide::After,
         StoreOutcome::Unchanged, "肝脏:正常,囊肿|胆囊:正常,结石|胰腺:正常"},
        {"organ before the one it already precedes", {u"肝脏"_s, {}}, {u"胆囊"_s, {}}, MoveSide::Before,
         StoreOutcome::Unchanged, "肝脏:正常,囊肿|胆囊:正常,结石|胰腺:正常"},
        {"organ onto itself", {u"胆囊"_s, {}}, {u"胆囊"_s, {}}, MoveSide::Before, StoreOutcome::Unchanged,
         "肝脏:正常,囊肿|胆囊:正常,结石|胰腺:正常"},
        {"disease within its organ", {u"肝脏"_s, u"正常"_s}, {u"肝脏"_s, u"囊肿"_s}, MoveSide::After,
         StoreOutcome::Done, "肝脏:囊肿,正常|胆囊:正常,结石|胰腺:正常"},
        {"disease to another organ without a namesake", {u"肝脏"_s, u"囊肿"_s}, {u"胆囊"_s, u"正常"_s},
         MoveSide::Before, StoreOutcome::Done, "肝脏:正常|胆囊:囊肿,正常,结石|胰腺:正常"},
        {"disease after its predecessor", {u"胆囊"_s, u"结石"_s}, {u"胆囊"_s, u"正常"_s}, MoveSide::After,
         StoreOutcome::Unchanged, "肝脏:正常,囊肿|胆囊:正常,结石|胰腺:正常"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeTemplates({"[肝脏]", "正常=a★◎◆b", "囊肿=c★◎◆d", "[胆囊]", "正常=e★◎◆", "结石=f★◎◆g", "[胰腺]", "正常=h★◎◆i"});
        PersonalTemplateStore store(templatePath);
        EXPECT_EQ(store.move(c.picked, c.target, c.side).kind, c.kind);
        EXPECT_EQ(tree(store), u8(c.tree));
    }
    // The values travel with their names, and a moved organ block keeps its lines.
    PersonalTemplateStore store(templatePath);
    ASSERT_TRUE(store.move({u"肝脏"_s, {}}, {u"胰腺"_s, {}}, MoveSide::After).changed());
    // The whole 肝脏 block, header and values, ends up after 胰腺 with its lines in their old order.
    EXPECT_EQ(fileLines(templatePath), expected({"[胆囊]", "正常=e★◎◆", "结石=f★◎◆g", "[胰腺]", "正常=h★◎◆i", "[肝脏]",
                                                 "正常=a★◎◆b", "囊肿=c★◎◆d"}));

    writeNotes({"[个人备注]", "甲=一", "乙=二", "丙=三"});
    PersonalNoteStore notes(notePath);
    // 甲 after 丙 gives 乙,丙,甲; then 乙 already stands right before 丙, so the second move is Unchanged
    // and the file stays as the first move left it.
    ASSERT_TRUE(notes.move(u"甲"_s, u"丙"_s, MoveSide::After).changed());
    EXPECT_EQ(notes.move(u"乙"_s, u"丙"_s, MoveSide::Before).kind, StoreOutcome::Unchanged);
    EXPECT_EQ(fileLines(notePath), expected({"[个人备注]", "乙=二", "丙=三", "甲=一"}));
}

// --- deleting -----------------------------------------------------------------

TEST_F(StoreFixture, DeletingAnOrganTakesItsDiseasesWithIt)
{
    writeTemplates({"[肝脏]", "正常=a★◎◆b", "囊肿=c★◎◆d", "[胆囊]", "正常=e★◎◆"});
    PersonalTemplateStore store(templatePath);
    // Removing an organ drops its header together with all its disease lines.
    ASSERT_TRUE(store.remove({u"肝脏"_s, {}}).changed());
    EXPECT_EQ(fileLines(templatePath), expected({"[胆囊]", "正常=e★◎◆"}));
    // Removing the last disease of an organ leaves the empty header in place; the organ is not
    // removed with it.
    ASSERT_TRUE(store.remove({u"胆囊"_s, u"正常"_s}).changed());
    EXPECT_EQ(fileLines(templatePath), expected({"[胆囊]"}));

    writeNotes({"[个人备注]", "甲=一", "乙=二"});
    PersonalNoteStore notes(notePath);
    ASSERT_TRUE(notes.remove(u"甲"_s).changed());
    EXPECT_EQ(fileLines(notePath), expected({"[个人备注]", "乙=二"}));
}

// --- what the file may hold -----------------------------------------------------

TEST_F(StoreFixture, EveryOrganIsReadHoweverLongTheList)
{
    // 300 organs, each with one disease, check that reading does not stop at some fixed count; the
    // last organ must come back with its name and disease.
    QString text;
    for (int i = 0; i < 300; ++i)
        text += u"[器官第"_s + QString::number(i) + u"号]\r\n正常=描述★◎◆结论\r\n"_s;
    writeFile(templatePath, app::gbk::encode(text));
    PersonalTemplateStore store(templatePath);
    const QList<report::TemplateOrgan> organs = store.organs();
    ASSERT_EQ(organs.size(), 300);
    EXPECT_EQ(organs.last().name, u"器官第299号"_s);
    EXPECT_EQ(organs.last().diseases, QStringList{u"正常"_s});
}

TEST_F(StoreFixture, UnreadableLinesAreToldOnceAndKeptInPlace)
{
    // An arbitrary byte run that includes a zero byte; the explicit length keeps the bytes after
    // the zero, which a plain C-string constructor would cut off.
    const QByteArray junk("\x81\x30\xff\x00\x01garbage", 13);
    QByteArray bytes = storeBytes({"[肝脏]", "正常=a★◎◆b"});
    bytes += junk + "\r\n";
    // A line without '=' is the second unreadable line.
    bytes += storeBytes({"没有等号的一行", "[胆囊]", "正常=e★◎◆"});
    writeFile(templatePath, bytes);

    PersonalTemplateStore store(templatePath);
    EXPECT_EQ(tree(store), u"肝脏:正常|胆囊:正常"_s);
    const QString notice = store.takeUnreadableNotice();
    // The notice is expected to carry the count of unreadable lines, here the junk line and the
    // line without '='.
    EXPECT_TRUE(notice.contains(u"2"_s)) << notice.toStdString();
    // Taking the notice clears it, so a second call returns empty and the user is told only once.
    EXPECT_TRUE(store.takeUnreadableNotice().isEmpty());

    // The new disease goes at the end of 肝脏's block, after the two unreadable lines. The organ
    // move then carries those lines along unchanged, byte for byte, as expectedBytes shows.
    ASSERT_TRUE(store.save(u"肝脏"_s, u"囊肿"_s, u"c"_s, u"d"_s).changed());
    ASSERT_TRUE(store.move({u"肝脏"_s, {}}, {u"胆囊"_s, {}}, MoveSide::After).changed());
    QByteArray expectedBytes = storeBytes({"[胆囊]", "正常=e★◎◆", "[肝脏]", "正常=a★◎◆b"});
    expectedBytes += junk + "\r\n";
    expectedBytes += storeBytes({"没有等号的一行", "囊肿=c★◎◆d"});
    EXPECT_EQ(readFile(templatePath), expectedBytes);
}

// --- against a model ----------------------------------------------------------------

// A random run of saves, renames, moves and deletes, checked after every step
// against plain lists that do what the tree shows.
TEST_F(StoreFixture, ARandomRunMatchesASimpleModel)
{
    // The model keeps each disease's stored value, joined description and conclusion, so texts are
    // checked as well as order.
    struct Disease {
        QString name, value;
    };
    struct Organ {
        QString name;
        QList<Disease> diseases;
    };
    QList<Organ> model;
    // An empty but existing file, so the first save creates the first organ.
    writeFile(templatePath, QByteArray());
    PersonalTemplateStore store(templatePath);
    // A fixed seed makes every run the same sequence, so a failure repeats at the same step that
    // SCOPED_TRACE reports.
    QRandomGenerator random(20261213);
    const QStringList organNames{u"肝脏"_s, u"胆囊"_s, u"胰腺"_s, u"脾脏"_s, u"左肾"_s};
    const QStringList diseaseNames{u"正常"_s, u"结石"_s, u"囊肿"_s, u"息肉"_s};
    const auto pick = [&](const QStringList& from) { return from.at(int(random.bounded(int(from.size())))); };
    // Returns -1 when the organ is absent; the steps below use that to skip operations whose
    // preconditions do not hold.
    const auto organAt = [&](const QString& name) {
        for (int i = 0; i < model.size(); ++i)
            if (model.at(i).name == name)
                return i;
        return -1;
    };
    const auto diseaseAt = [&](int organ, const QString& name) {
        for (int i = 0; i < model.at(organ).diseases.size(); ++i)
            if (model.at(organ).diseases.at(i).name == name)
                return i;
        return -1;
    };

    // Each step draws an operation and two names of each kind; when an operation's preconditions
    // fail, nothing is done, but the full comparison below still runs.
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const int op = int(random.bounded(6));
        const QString o1 = pick(organNames), o2 = pick(organNames);
        const QString d1 = pick(diseaseNames), d2 = pick(diseaseNames);
        const MoveSide side = random.bounded(2) ? MoveSide::After : MoveSide::Before;
        // Indices are taken before the operation, so the model updates below use positions as they
        // were before the change.
        const int a = organAt(o1), b = organAt(o2);
        const int da = a >= 0 ? diseaseAt(a, d1) : -1, db = b >= 0 ? diseaseAt(b, d2) : -1;
        if (op == 0) {
            // The text includes the step number, so every save, including an overwrite, differs
            // from what is stored and must report changed().
            const QString text = u"描述"_s + QString::number(step);
            ASSERT_TRUE(store.save(o1, d1, text, u"结论"_s).changed());
            const QString value = text + u"★◎◆结论"_s;
            if (a < 0)
                model << Organ{o1, {{d1, value}}};
            else if (da < 0)
                model[a].diseases << Disease{d1, value};
            else
                model[a].diseases[da].value = value;
        } else if (op == 1 && a >= 0) {
            const StoreOutcome o = store.renameOrgan(o1, o2);
            // Renaming onto another existing organ is refused; renaming onto itself (b == a) is
            // allowed, and the model's name then stays as it was.
            if (b >= 0 && b != a) {
                EXPECT_EQ(o.kind, StoreOutcome::Refused);
            } else {
                EXPECT_FALSE(o.failed());
                model[a].name = o2;
            }
        } else if (op == 2 && da >= 0) {
            const StoreOutcome o = store.renameDisease(o1, d1, d2);
            // Only a clash with a different sibling in the same organ is refused; renaming a
            // disease to its own name is accepted.
            if (diseaseAt(a, d2) >= 0 && d2 != d1) {
                EXPECT_EQ(o.kind, StoreOutcome::Refused);
            } else {
                EXPECT_FALSE(o.failed());
                model[a].diseases[da].name = d2;
            }
        } else if (op == 3 && a >= 0 && b >= 0) {
            EXPECT_FALSE(store.move({o1, {}}, {o2, {}}, side).failed());
            // The target index is looked up again after takeAt, because removing the picked organ
            // shifts the later ones: with [A,B,C], moving A after C gives [B,C], then t = 1, and A
            // is inserted at 2 to make [B,C,A].
            if (a != b) {
                const Organ moved = model.takeAt(a);
                const int t = organAt(o2);
                model.insert(side == MoveSide::Before ? t : t + 1, moved);
            }
        } else if (op == 4 && da >= 0 && db >= 0) {
            const StoreOutcome o = store.move({o1, d1}, {o2, d2}, side);
            // Moving into another organ that already has a disease of the same name is refused,
            // whatever the target disease is.
            if (a != b && diseaseAt(b, d1) >= 0) {
                EXPECT_EQ(o.kind, StoreOutcome::Refused);
            } else if (!(a == b && da == db)) {
                EXPECT_FALSE(o.failed());
                const Disease moved = model[a].diseases.takeAt(da);
                const int t = diseaseAt(b, d2);
                model[b].diseases.insert(side == MoveSide::Before ? t : t + 1, moved);
            }
        } else if (op == 5 && a >= 0) {
            // When the disease exists, a coin flip chooses between removing only it, which leaves
            // the organ even if it is now empty, and removing the whole organ.
            if (da >= 0 && random.bounded(2)) {
                ASSERT_TRUE(store.remove({o1, d1}).changed());
                model[a].diseases.removeAt(da);
            } else {
                ASSERT_TRUE(store.remove({o1, {}}).changed());
                model.removeAt(a);
            }
        }
        // After every step the store's names, their order and every stored text must match the
        // model exactly.
        const QList<report::TemplateOrgan> organs = store.organs();
        ASSERT_EQ(organs.size(), model.size());
        for (int i = 0; i < model.size(); ++i) {
            ASSERT_EQ(organs.at(i).name, model.at(i).name);
            ASSERT_EQ(organs.at(i).diseases.size(), model.at(i).diseases.size());
            for (int j = 0; j < model.at(i).diseases.size(); ++j) {
                const Disease& d = model.at(i).diseases.at(j);
                ASSERT_EQ(organs.at(i).diseases.at(j), d.name);
                const auto t = store.text(model.at(i).name, d.name);
                ASSERT_TRUE(t);
                // Rejoining the two halves with the join marker must give back the stored value,
                // because each value written in this test contains exactly one join.
                ASSERT_EQ(t->description + u"★◎◆"_s + t->conclusion, d.value);
            }
        }
    }
}

} // namespace

// Calling a template into an impression whose items are numbered: the
// conclusion goes on as the next items, never onto the last one's line.
TEST(CallingATemplate, ConclusionStartsTheNextNumberedLine)
{
    // The first case shows that the last numbered line sets the next number (5, so the conclusion
    // becomes "6、…") and that an unnumbered conclusion is numbered too. In the second, CRLF
    // becomes "\n", the trailing newline is dropped, and the conclusion's items 1 and 2 are
    // renumbered 3 and 4. Without numbers, the texts are joined with "\n"; an empty side leaves
    // the other side trimmed. In the last case the numbering goes on from "1、" even though an
    // unnumbered line follows it.
    const struct {
        const char* impression;
        const char* conclusion;
        const char* result;
    } cases[] = {
        {"1、脂肪肝。\n5、建议复查。", "甲状腺右叶结节。", "1、脂肪肝。\n5、建议复查。\n6、甲状腺右叶结节。"},
        {"1、脂肪肝。\r\n2、胆囊结石。\r\n", "1、甲状腺结节。\r\n2、建议复查。",
         "1、脂肪肝。\n2、胆囊结石。\n3、甲状腺结节。\n4、建议复查。"},
        {"脂肪肝。", "胆囊结石。", "脂肪肝。\n胆囊结石。"},
        {"", "甲状腺右叶结节。  ", "甲状腺右叶结节。"},
        {"1、脂肪肝。 ", "", "1、脂肪肝。"},
        {"1、脂肪肝。\n建议复查", "胆囊结石。", "1、脂肪肝。\n建议复查\n2、胆囊结石。"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(report::impressionWithConclusion(QString::fromUtf8(c.impression), QString::fromUtf8(c.conclusion)),
                  QString::fromUtf8(c.result))
            << c.impression << " + " << c.conclusion;
    }
}
