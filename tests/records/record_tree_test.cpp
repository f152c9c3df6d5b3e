// The item tree of the record database: rows in pre-order, 项目索引 equal to
// the record number minus one, and the tree view kept in step.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

#include "records/record_database.h"
#include "records/record_schema.h"
#include "tests/records/tree_rules.h"

using namespace Qt::StringLiterals;

using namespace records;
namespace fn = records::fieldname;

namespace {

struct Item {
    int parent;
    QString caption;
};

// What the rows hold, checked against what they must hold: 项目索引 = record
// number - 1, and the view shows the same tree.
std::vector<Item> rowsOf(RecordFile& f)
{
    std::vector<Item> rows;
    f.scan({fn::itemIndex(), fn::parentIndex(), fn::caption()}, [&](int n, const QVariantList& v) {
        EXPECT_EQ(v.at(0).toInt(), n - 1) << "row " << n;
        rows.push_back({v.at(1).toInt(), v.at(2).toString()});
    });
    return rows;
}

std::vector<Item> viewOf(const RecordTreeModel& m)
{
    std::vector<Item> items;
    for (int i = 0; i < m.itemCount(); ++i) {
        EXPECT_EQ(m.itemIndex(m.indexOf(i)), i);
        items.push_back({m.parentOf(i), m.caption(i)});
    }
    return items;
}

bool operator==(const Item& a, const Item& b) { return a.parent == b.parent && a.caption == b.caption; }

void PrintTo(const Item& i, std::ostream* os) { *os << i.parent << ":" << i.caption.toStdString(); }

class RecordTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(u"超声.edb"_s);
        ASSERT_TRUE(RecordDatabase::createRecordDatabase(path));
        reopen();
    }

    void reopen()
    {
        tree.reset();
        file.reset();
        file = RecordFile::open(path);
        ASSERT_TRUE(file);
        tree = std::make_unique<RecordDatabase>(*file, &view);
        tree->loadTree();
    }

    // 0 2023年 / 1 1月 / 2 1—甲 / 3 2—乙 / 4 2月 / 5 3—丙 /
    // 6 2024年 / 7 3月 / 8 5—丁 / 9 4月 / 10 6—戊
    void build()
    {
        const std::pair<int, const char*> items[] = {
            {-1, "2023年"}, {0, "1月"}, {1, "1—甲"}, {1, "2—乙"}, {0, "2月"}, {4, "3—丙"},
            {-1, "2024年"}, {6, "3月"}, {7, "5—丁"}, {6, "4月"}, {9, "6—戊"},
        };
        for (const auto& [parent, caption] : items) {
            const bool exam = QString::fromUtf8(caption).contains(u"—"_s);
            ASSERT_GE(tree->appendItem(parent, QString::fromUtf8(caption), exam ? MaleExamIcon : FolderClosedIcon), 0);
        }
    }

    QTemporaryDir dir;
    QString path;
    RecordTreeModel view;
    std::unique_ptr<RecordFile> file;
    std::unique_ptr<RecordDatabase> tree;
};

} // namespace

TEST_F(RecordTreeTest, FirstItemOfAnEmptyDatabase)
{
    EXPECT_EQ(tree->nextItemNumber(), 1);
    EXPECT_EQ(tree->appendItem(-1, u"2024年"_s, FolderClosedIcon), 0);
    EXPECT_EQ(file->read(fn::itemNumber()).toInt(), 1);
    EXPECT_EQ(file->read(fn::selectedIcon()).toInt(), 5);
    EXPECT_EQ(tree->subtreeEnd(0), 0) << "a year without months";
    EXPECT_EQ(view.itemCount(), 1);
}

TEST_F(RecordTreeTest, SubtreeEndAndAncestry)
{
    build();
    const std::pair<int, int> ends[] = {{0, 5}, {1, 3}, {2, 2}, {4, 5}, {6, 10}, {9, 10}, {10, 10}};
    for (const auto& [a, e] : ends)
        EXPECT_EQ(tree->subtreeEnd(a), e) << "item " << a;
    // Counting as the record page does: examinations of a month and a year.
    EXPECT_EQ(tree->subtreeEnd(1) - 1, 2);
    EXPECT_EQ(tree->subtreeEnd(0) - 0 - file->count(Field(fn::parentIndex()) == 0), 3);

    struct Case {
        int a, b;
        bool result;
    };
    const Case ancestry[] = {{0, 2, true}, {1, 5, false}, {2, 2, false}, {6, 10, true}, {9, 10, true}, {10, 9, false}, {0, 0, false}};
    for (const Case& c : ancestry)
        EXPECT_EQ(tree->isProperAncestor(c.a, c.b), c.result) << c.a << " over " << c.b;

    // The record shown by the viewer stays current while the tree is asked.
    ASSERT_TRUE(file->goTo(4));
    tree->subtreeEnd(6);
    tree->isProperAncestor(0, 10);
    tree->nextItemNumber();
    EXPECT_EQ(tree->itemRow(8), 9);
    EXPECT_EQ(file->recordNumber(), 4);
}

TEST_F(RecordTreeTest, DeletingTheOnlyExaminationOfTheLastMonth)
{
    build();
    ASSERT_TRUE(tree->deleteSubtree(10));
    const auto rows = rowsOf(*file);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.back(), (Item{6, u"4月"_s}));
    EXPECT_EQ(viewOf(view), rows);
    EXPECT_EQ(tree->nextItemNumber(), 11) << "the largest number is handed out again";
}

TEST_F(RecordTreeTest, ALongDeletionReportsItsStagesAsItRunsAndIsWhole)
{
    // Three months of 600 examinations each, with their texts and pictures.
    ASSERT_TRUE(file->begin());
    for (int m = 1; m <= 3; ++m) {
        for (int d = 0; d < 600; ++d) {
            app::Examination e;
            e.time = QDateTime(QDate(2024, m, 1 + d % 28), QTime(9, 0));
            e.name = u"病人%1"_s.arg(d);
            e.findings = u"肝脏大小形态正常。"_s.repeated(20);
            e.picture = QByteArray(30000, char(m));
            ASSERT_TRUE(tree->fileExamination(e).ok());
        }
    }
    ASSERT_TRUE(file->commit());
    const int before = file->count();

    std::vector<std::pair<int, int>> reports;
    ASSERT_TRUE(tree->deleteSubtree(602, [&](int done, int total) { reports.emplace_back(done, total); }));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().first, 0);
    EXPECT_EQ(reports.back().first, reports.back().second) << "ends at its total";
    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_GE(reports[i].first, reports[i - 1].first) << "never goes back";
    EXPECT_GT(reports.size(), size_t(reports.back().second + 1)) << "called while a stage runs, not only between";

    EXPECT_EQ(file->count(), before - 601);
    EXPECT_EQ(treeRulesBroken(*file), QString());
    EXPECT_EQ(viewOf(view), rowsOf(*file));
    reopen();
    EXPECT_EQ(file->count(), before - 601);
    EXPECT_EQ(file->readAt(tree->itemRow(603), fn::picture()).toByteArray(), QByteArray(30000, char(3))) << "the later pictures stay with their rows";
}

TEST_F(RecordTreeTest, DeletingAMonthInTheMiddleRenumbersTheLaterRows)
{
    build();
    tree->setExpanded(0, true);
    ASSERT_TRUE(tree->deleteSubtree(1));
    const std::vector<Item> expected = {
        {-1, u"2023年"_s}, {0, u"2月"_s}, {1, u"3—丙"_s}, {-1, u"2024年"_s},
        {3, u"3月"_s},     {4, u"5—丁"_s}, {3, u"4月"_s}, {6, u"6—戊"_s},
    };
    EXPECT_EQ(rowsOf(*file), expected);
    EXPECT_EQ(viewOf(view), expected);

    // The year folder is remembered closed; the view keeps its icon until
    // the next loading.
    ASSERT_TRUE(tree->goToItem(0));
    EXPECT_EQ(file->read(fn::icon()).toInt(), int(FolderClosedIcon));
    EXPECT_EQ(file->read(fn::selectedIcon()).toInt(), 5);
    EXPECT_FALSE(file->read(fn::expanded()).toBool());
    EXPECT_EQ(view.icon(0), int(FolderOpenIcon));

    reopen();
    EXPECT_EQ(viewOf(view), expected);
    EXPECT_EQ(view.icon(0), int(FolderClosedIcon));
}

TEST_F(RecordTreeTest, ExpandedStateAndFolderIcons)
{
    build();
    tree->setExpanded(7, true);
    ASSERT_TRUE(tree->goToItem(7));
    EXPECT_TRUE(file->read(fn::expanded()).toBool());
    EXPECT_EQ(file->read(fn::icon()).toInt(), 6);
    EXPECT_EQ(file->read(fn::selectedIcon()).toInt(), 7);
    EXPECT_EQ(view.icon(7), 6);
    EXPECT_EQ(view.selectedIcon(7), 7);

    // Loading shows the stored icons, whatever the item's open state.
    reopen();
    EXPECT_EQ(view.icon(7), 6);
    tree->setExpanded(7, false);
    EXPECT_EQ(view.icon(7), 4);
    ASSERT_TRUE(tree->goToItem(7));
    EXPECT_FALSE(file->read(fn::expanded()).toBool());
    EXPECT_EQ(file->read(fn::icon()).toInt(), 4);

    // An examination's icon is never a folder's.
    tree->setExpanded(8, true);
    EXPECT_EQ(view.icon(8), int(MaleExamIcon));
}

TEST_F(RecordTreeTest, ARowWithADamagedParentShowsUnderThatParentOrNotAtAll)
{
    build();
    // Row 11 claims a parent (3, an examination) that is not among its
    // ancestors: data the operations never write, but a damaged file may hold.
    // The tree shows it where its row says, so it can still be opened and
    // deleted.
    file->addBlankRecord();
    file->write(fn::itemIndex(), 11);
    file->write(fn::parentIndex(), 3);
    file->write(fn::caption(), u"7—己"_s);
    tree->loadTree();
    ASSERT_EQ(view.itemCount(), 12);
    EXPECT_EQ(view.itemIndex(view.indexOf(11)), 11);
    EXPECT_EQ(view.parentOf(11), 3);
    EXPECT_TRUE(view.hasChildren(view.indexOf(3)));
    ASSERT_TRUE(tree->deleteSubtree(11));
    EXPECT_FALSE(view.hasChildren(view.indexOf(3)));
    EXPECT_EQ(viewOf(view), rowsOf(*file));
}

// Item 3 claims a parent that follows it: the tree cannot place it (reading
// a month's examinations must not read the whole file), while the stored
// parents count it in the subtree of item 2. Deleting item 2 removes both and
// leaves the view exactly the remaining rows.
TEST_F(RecordTreeTest, DeletingBesideAnUnplacedRowKeepsTheViewWhole)
{
    ASSERT_EQ(tree->appendItem(-1, u"2023年"_s, FolderClosedIcon), 0);
    ASSERT_EQ(tree->appendItem(0, u"1月"_s, FolderClosedIcon), 1);
    ASSERT_EQ(tree->appendItem(1, u"1—甲"_s, MaleExamIcon), 2);
    file->addBlankRecord();
    file->write(fn::itemIndex(), 3);
    file->write(fn::parentIndex(), 5);
    file->write(fn::caption(), u"2—乙"_s);
    tree->loadTree();
    EXPECT_FALSE(view.indexOf(3).isValid());
    view.fetchMore(view.indexOf(1)); // as the view does on expanding
    ASSERT_EQ(view.rowCount(view.indexOf(1)), 1);
    ASSERT_EQ(tree->subtreeEnd(2), 3);

    ASSERT_TRUE(tree->deleteSubtree(2));
    EXPECT_EQ(viewOf(view), rowsOf(*file));
    EXPECT_EQ(view.rowCount(view.indexOf(1)), 0);
    EXPECT_FALSE(view.hasChildren(view.indexOf(1)));
}

// Appends and deletes in random order, checked after every step against a
// plain list of parents.
TEST_F(RecordTreeTest, RandomAppendsAndDeletesKeepTheTreeRules)
{
    std::vector<Item> model;
    std::vector<int> numbers; // 项目编号 of each item
    std::mt19937 rng(20240315);
    int made = 0;

    auto lastChildOf = [&](int parent) {
        for (int i = int(model.size()) - 1; i >= 0; --i) {
            if (model[size_t(i)].parent == parent)
                return i;
        }
        return -1;
    };
    auto isAncestor = [&](int a, int b) {
        for (int x = model[size_t(b)].parent; x >= 0; x = model[size_t(x)].parent) {
            if (x == a)
                return true;
        }
        return false;
    };
    auto subtreeEnd = [&](int a) {
        int e = a;
        while (e + 1 < int(model.size()) && isAncestor(a, e + 1))
            ++e;
        return e;
    };

    for (int step = 0; step < 300; ++step) {
        const int kind = int(rng() % 10);
        const int lastYear = lastChildOf(-1);
        const int lastMonth = lastYear >= 0 ? lastChildOf(lastYear) : -1;
        int parent = -2;
        if (kind < 1 || lastYear < 0)
            parent = -1;
        else if (kind < 3 || lastMonth < 0)
            parent = lastYear;
        else if (kind < 8)
            parent = lastMonth;
        if (parent != -2) {
            const QString caption = u"项%1"_s.arg(++made);
            const int next = numbers.empty() ? 1 : *std::max_element(numbers.begin(), numbers.end()) + 1;
            ASSERT_EQ(tree->nextItemNumber(), next);
            ASSERT_EQ(tree->appendItem(parent, caption, FolderClosedIcon), int(model.size()));
            model.push_back({parent, caption});
            numbers.push_back(next);
        } else if (!model.empty()) {
            const int a = int(rng() % model.size());
            const int e = subtreeEnd(a);
            ASSERT_EQ(tree->subtreeEnd(a), e);
            const int n = e - a + 1;
            ASSERT_TRUE(tree->deleteSubtree(a));
            model.erase(model.begin() + a, model.begin() + e + 1);
            numbers.erase(numbers.begin() + a, numbers.begin() + e + 1);
            for (size_t i = size_t(a); i < model.size(); ++i) {
                if (model[i].parent > e)
                    model[i].parent -= n;
            }
        }
        ASSERT_EQ(rowsOf(*file), model) << "after step " << step;
        ASSERT_EQ(viewOf(view), model) << "after step " << step;
        if (model.size() >= 2) {
            const int a = int(rng() % model.size()), b = int(rng() % model.size());
            ASSERT_EQ(tree->isProperAncestor(a, b), isAncestor(a, b)) << a << " over " << b;
        }
    }
    reopen();
    EXPECT_EQ(viewOf(view), model);
}
