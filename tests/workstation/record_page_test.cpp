// Filing from the diagnosis page and the record page as the shell wires them:
// the viewer, the tree's events and menu, counting, deleting, and a search
// that is stopped part-way or emptied by a deletion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

#include "admin/staff_lists.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/layout.h"
#include "records/record_schema.h"
#include "records/record_session.h"
#include "records/ui/login_page.h"
#include "records/ui/record_page.h"
#include "records/ui/record_search_panel.h"
#include "records/ui/record_viewer.h"
#include "report/ui/diagnosis_page.h"
#include "report/ui/exam_form.h"
#include "output/ui/report_output_controls.h"
#include "department/ui/department_settings_group.h"
#include "dicom/ui/dicom_settings_group.h"
#include "workstation/dicom_station.h"
#include "workstation/department_station.h"
#include "workstation/examination_filing.h"
#include "workstation/main_window.h"
#include "tests/app/test_folders.h"
#include "tests/workstation/window_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// Fixture with a fresh record database under the test folders, opened and logged in. The record
// and diagnosis pages therefore start from an empty tree. Its helpers reach the pages, file
// examinations straight into the database and wait for the filing button's work.
struct Window : TestWindow {
    explicit Window(app::Layout l)
        : TestWindow(l)
    {
        const QString path = folders.root.filePath(u"超声.edb"_s);
        // The database file is created under the test root before opening, so each Window starts
        // with no records.
        EXPECT_TRUE(session().createDatabase(path));
        EXPECT_EQ(session().openRecordDatabase(path, {}), records::RecordSession::OpenResult::Ready);
        // Logging in enables the working pages the tests drive.
        Q_EMIT window.loginPage()->loggedIn();
    }

    records::RecordSession& session() { return window.recordSession(); }
    // These dereference the findChild result, so they assume the window holds a page of that type.
    records::RecordPage& page() { return *window.findChild<records::RecordPage*>(); }
    report::DiagnosisPage& diagnosis() { return *window.findChild<report::DiagnosisPage*>(); }
    report::ExamForm& form() { return diagnosis().form(); }
    QString viewerText(const char* stem) { return find<QLineEdit>(stem)->text(); }

    // Files an examination straight into the database (fixtures).
    void file(const QDate& day, const QString& name, const QString& sex = u"男"_s)
    {
        // Only time, name and sex are set; the time is fixed at 08:00 on the given day.
        app::Examination e;
        e.time = QDateTime(day, QTime(8, 0));
        e.name = name;
        // A sex caption that sexFromCaption does not recognise is filed as Unknown.
        e.sex = app::sexFromCaption(sex).value_or(app::Sex::Unknown);
        // ASSERT_TRUE in a helper ends only this helper on failure, not the calling test.
        ASSERT_TRUE(session().fileExamination(e).ok());
    }
    // The filing button's click, waited for: the report picture is encoded
    // off the window's thread.
    void clickFiling()
    {
        bool ended = false;
        // The connection is made before the click so a quick finish is not missed. It is removed
        // afterwards because the lambda refers to the local ended.
        const auto c = QObject::connect(&window.filing(), &workstation::ExaminationFiling::finished, &window, [&] { ended = true; });
        form().filingButton()->click();
        // Waits up to 10 seconds while processing events.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 10000));
        QObject::disconnect(c);
    }
    QString lastMessage() const
    {
        // Formats the last dialog recorded by app::dialogs as title|text; it is empty when none
        // was shown.
        const auto& shown = app::dialogs::shown();
        return shown.isEmpty() ? QString() : shown.last().title + u"|"_s + shown.last().text;
    }
};

class RecordPageTest : public ::testing::TestWithParam<app::Layout> {};

TEST_P(RecordPageTest, FilingShowsTheRecordAndLearnsTheStaff)
{
    Window w(GetParam());
    report::ExamForm& form = w.form();
    // The name is typed with a space; the tree caption and viewer below show 张三 without it.
    form.nameEdit()->setText(u"张 三"_s);
    w.find<QLineEdit>("性别编辑框")->setText(u"女"_s);
    form.dateBox()->setDate(QDate(2024, 3, 7));
    w.find<QComboBox>("送检科室组合框")->setEditText(u"新科室"_s);
    w.find<QComboBox>("检查医师组合框")->setEditText(u"新医生"_s);
    form.findingsEdit()->setPlainText(u"肝脏大小正常"_s);
    // A 472 x 184 picture, so the filed record has an image for the viewer and the printing
    // snapshot to hold.
    w.window.filing().setPictureSource([] {
        QImage picture(472, 184, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        return picture;
    });

    w.clickFiling();
    EXPECT_EQ(form.filingIndicator(), u"记录成功！"_s);
    // Items are numbered in tree order: the year is 0, its month 1, and the first examination 2.
    EXPECT_EQ(w.page().currentItem(), 2) << "year 0, month 1, examination 2";
    EXPECT_EQ(w.session().treeModel().caption(2), u"7—张三"_s);
    EXPECT_EQ(w.viewerText("记录姓名编辑框"), u"张三"_s);
    EXPECT_EQ(w.viewerText("记录性别编辑框"), u"女"_s);
    EXPECT_EQ(w.page().shownRecord(), 3);
    EXPECT_FALSE(w.page().viewer()->canvas()->pixmap().isNull()) << "the picture is filed and shown";
    EXPECT_FALSE(w.window.recordPrinting()->snapshot().picture.isNull()) << "and printed";
    EXPECT_TRUE(w.window.staffLists().departments().contains(u"新科室"_s));
    EXPECT_TRUE(w.window.staffLists().examiningDoctors().contains(u"新医生"_s));

    // A right click resets the caption; pressing again files another item
    // under the same month.
    QTest::mouseClick(form.filingButton(), Qt::RightButton);
    EXPECT_EQ(form.filingIndicator(), u"记录备案"_s);
    w.clickFiling();
    EXPECT_EQ(w.page().currentItem(), 3);
    // The second filing of the same form lands as item 3 under the same March month, item 1.
    EXPECT_EQ(w.session().treeModel().parentOf(3), 1);
    EXPECT_EQ(w.page().shownRecord(), 4);
}

// With a room code set, the report printed from the form just filed and
// from the record carries the room's own number; a form changed since, and
// every report of a station without a room code, carries none.
TEST_P(RecordPageTest, TheReportOfAFiledExaminationCarriesTheRoomsOwnNumber)
{
    Window w(GetParam());
    // An empty picture source; the filings here succeed without a picture.
    w.window.filing().setPictureSource([] { return QImage(); });
    const auto fileOne = [&](const QString& name) {
        w.form().nameEdit()->setText(name);
        w.form().dateBox()->setDate(QDate(2024, 3, 7));
        w.clickFiling();
        EXPECT_EQ(w.form().filingIndicator(), u"记录成功！"_s);
    };
    fileOne(u"张三"_s);
    // Before the room has a code, neither printing snapshot carries a number.
    EXPECT_EQ(w.window.diagnosisPrinting()->snapshot().roomNumber, QString());
    EXPECT_EQ(w.window.recordPrinting()->snapshot().roomNumber, QString());

    QLineEdit* room = w.window.departmentStation().settingsGroup()->roomEdit();
    room->setText(u"B2"_s);
    // setText alone does not emit editingFinished, so it is emitted by hand to make the station
    // take the code.
    Q_EMIT room->editingFinished();
    fileOne(u"李四"_s);
    // The number joins the room code B2, the filing date 2024-03-07 written as 20240307, and a
    // four-digit count; the next filing that day gets 0002.
    EXPECT_EQ(w.window.diagnosisPrinting()->snapshot().roomNumber, u"B2-20240307-0001"_s);
    EXPECT_EQ(w.window.recordPrinting()->snapshot().roomNumber, u"B2-20240307-0001"_s);
    fileOne(u"王五"_s);
    EXPECT_EQ(w.window.diagnosisPrinting()->snapshot().roomNumber, u"B2-20240307-0002"_s);
    w.form().nameEdit()->setText(u"王五五"_s);
    // Editing the name after filing leaves the diagnosis form no longer matching what was filed,
    // so its snapshot drops the number.
    EXPECT_EQ(w.window.diagnosisPrinting()->snapshot().roomNumber, QString()) << "not what was filed";

    // Shown again later, each record prints its own number; the one filed
    // before the room had a code, none.
    const struct {
        int item;
        const char* number;
    } shown[] = {{2, ""}, {3, "B2-20240307-0001"}, {4, "B2-20240307-0002"}};
    for (const auto& s : shown) {
        w.page().showItem(s.item);
        EXPECT_EQ(w.window.recordPrinting()->snapshot().roomNumber, QString::fromUtf8(s.number)) << s.item;
    }
}

// The text of the PDF a queued DICOM object encapsulates, through poppler's
// pdftotext.
QString encapsulatedPdfText(const QByteArray& object)
{
    // The PDF is cut out of the object from the first %PDF to the last %%EOF.
    const qsizetype from = object.indexOf("%PDF");
    const qsizetype to = object.lastIndexOf("%%EOF");
    // Without both markers in order, the text is empty.
    if (from < 0 || to < from)
        return {};
    QTemporaryDir dir;
    QFile pdf(dir.filePath(u"report.pdf"_s));
    // to + 5 keeps the five bytes of %%EOF itself in the written file.
    if (!pdf.open(QIODevice::WriteOnly) || pdf.write(object.mid(from, to + 5 - from)) < 0)
        return {};
    pdf.close();
    QProcess process;
    // The - output argument makes pdftotext write the text to standard output, which is read
    // below.
    process.start(u"pdftotext"_s, {pdf.fileName(), u"-"_s});
    // Gives up with empty text if pdftotext does not start or finish within 30 seconds.
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The report sent to the PACS at filing is the report printed of that
// filing: it carries the room's number the filing got, also when the same
// form is filed twice.
TEST_P(RecordPageTest, TheReportSentToThePacsAtFilingCarriesTheFilingsOwnNumber)
{
    Window w(GetParam());
    w.window.filing().setPictureSource([] { return QImage(); });
    QLineEdit* room = w.window.departmentStation().settingsGroup()->roomEdit();
    room->setText(u"B2"_s);
    Q_EMIT room->editingFinished();
    // The automatic sending box, checked here, is what makes each filing queue a report in
    // dicom_outbox.
    auto* autoSend = w.window.dicomStation().settingsGroup()->findChild<QCheckBox*>(u"自动发送选择框"_s);
    ASSERT_TRUE(autoSend);
    autoSend->setChecked(true);
    w.form().nameEdit()->setText(u"李四"_s);
    w.form().dateBox()->setDate(QDate(2024, 3, 7));

    const QString numbers[] = {u"编号：B2-20240307-0001"_s, u"编号：B2-20240307-0002"_s};
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        // A right click before each round lets the same form be filed again.
        QTest::mouseClick(w.form().filingButton(), Qt::RightButton); // ready to file again
        w.clickFiling();
        ASSERT_EQ(w.form().filingIndicator(), u"记录成功！"_s);
        QList<QVariantList> reports;
        // Each poll clears reports first, so the size check counts only this query's rows; it
        // waits for n + 1 report objects.
        const auto queued = [&] {
            reports.clear();
            return w.session().file()->sideQuery(u"SELECT object FROM dicom_outbox WHERE kind = 'report' ORDER BY id"_s,
                                                 {}, &reports)
                   && reports.size() == n + 1;
        };
        // Waits up to 20 seconds for the queued report to appear.
        ASSERT_TRUE(QTest::qWaitFor(queued, 20000));
        const QString text = encapsulatedPdfText(reports.last().at(0).toByteArray());
        ASSERT_TRUE(text.contains(u"李四"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(numbers[n])) << text.toStdString();
        // mid(3) drops the three characters 编号：, leaving B2-20240307-0001 to compare with the
        // printing snapshot.
        EXPECT_EQ(w.window.diagnosisPrinting()->snapshot().roomNumber, numbers[n].mid(3)) << "as printed";
    }
}

// The record keeps 30 bytes of the department and the doctors; the lists
// (and the settings file behind them) learn the same cut text, not the
// 1,800 characters typed, which would grow the settings file at every filing.
TEST_P(RecordPageTest, TheListsLearnWhatTheRecordKeeps)
{
    Window w(GetParam());
    // 1800 characters, far more than the record keeps.
    const QString typed = QString(1800, u'科');
    w.find<QComboBox>("送检科室组合框")->setEditText(typed);
    w.find<QComboBox>("送检医师组合框")->setEditText(u"送"_s + typed);
    w.find<QComboBox>("检查医师组合框")->setEditText(u"查"_s + typed);
    w.form().nameEdit()->setText(u"张三"_s);
    w.window.filing().setPictureSource([] { return QImage(); });
    w.clickFiling();
    ASSERT_EQ(w.form().filingIndicator(), u"记录成功！"_s);

    const QString kept = w.viewerText("记录科室编辑框");
    // 15 characters of 科: two GBK bytes each, 30 in all.
    EXPECT_EQ(kept, QString(15, u'科')) << "30 GBK bytes";
    const admin::StaffLists& lists = w.window.staffLists();
    EXPECT_TRUE(lists.departments().contains(kept));
    // 送 followed by 14 科 is also 15 characters, or 30 bytes.
    EXPECT_TRUE(lists.departmentDoctors(kept).contains(u"送"_s + QString(14, u'科')));
    EXPECT_TRUE(lists.examiningDoctors().contains(u"查"_s + QString(14, u'科')));
    // The settings file stays under 2000 bytes, which 1800 typed characters could not fit.
    EXPECT_LT(QFileInfo(w.folders.accessory(u"set.dll"_s)).size(), 2000);
}

TEST_P(RecordPageTest, AFilingThatCannotBeStoredSaysWhyAndKeepsTheForm)
{
    Window w(GetParam());
    w.file(QDate(2024, 3, 1), u"甲"_s);
    w.page().setCurrentItem(2);
    w.page().showItem(2);
    w.form().nameEdit()->setText(u"李四"_s);
    w.session().close(); // the database closed under the page (which empties the viewer)
    // Reads the viewer's state after the close, to compare once the failed filing is done.
    const int shown = w.page().shownRecord();
    const QString shownName = w.viewerText("记录姓名编辑框");

    w.clickFiling();
    EXPECT_EQ(w.form().filingIndicator(), u"记录失败！"_s);
    const QString message = w.lastMessage();
    EXPECT_TRUE(message.startsWith(u"错误|"_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(u"已关闭"_s)) << message.toStdString();
    // The message must name the cause (已关闭) and say the form is kept (保留).
    EXPECT_TRUE(message.contains(u"保留"_s)) << "says the form is kept";
    EXPECT_EQ(w.form().nameEdit()->text(), u"李四"_s);
    EXPECT_EQ(w.page().shownRecord(), shown) << "the viewer is unchanged";
    EXPECT_EQ(w.viewerText("记录姓名编辑框"), shownName);
}

TEST_P(RecordPageTest, APictureThatCannotBeEncodedFailsTheFilingInsteadOfBeingDropped)
{
    Window w(GetParam());
    // Wider than a JPEG can be: the encoder refuses it.
    w.window.filing().setPictureSource([] { return QImage(70000, 1, QImage::Format_RGB32); });
    w.form().nameEdit()->setText(u"李四"_s);
    w.clickFiling();
    EXPECT_EQ(w.form().filingIndicator(), u"记录失败！"_s);
    EXPECT_TRUE(w.lastMessage().contains(u"报告图片"_s)) << w.lastMessage().toStdString();
    // The tree has no rows: the failed encoding stored nothing.
    EXPECT_EQ(w.session().treeModel().rowCount(), 0) << "nothing stored";
    EXPECT_EQ(w.form().nameEdit()->text(), u"李四"_s);
}

TEST_P(RecordPageTest, ClickShowsKeyboardDoesNotCollapseShowsTheMonth)
{
    Window w(GetParam());
    w.file(QDate(2024, 3, 1), u"甲"_s);
    w.file(QDate(2024, 3, 2), u"乙"_s, u"女"_s);
    QTreeView* tree = w.page().treeView();
    w.window.show();
    tree->expandAll();
    w.page().setCurrentItem(2);
    w.page().showItem(2);
    ASSERT_EQ(w.viewerText("记录姓名编辑框"), u"甲"_s);

    tree->setFocus();
    // The Down key moves the current item to 3 without changing the record shown.
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(w.page().currentItem(), 3);
    EXPECT_EQ(w.viewerText("记录姓名编辑框"), u"甲"_s) << "the keyboard does not show";

    const QRect r = tree->visualRect(w.session().treeModel().indexOf(2));
    // A click on item 2, already shown, keeps 甲.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(w.page().currentItem(), 2);
    EXPECT_EQ(w.viewerText("记录姓名编辑框"), u"甲"_s);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(w.session().treeModel().indexOf(3)).center());
    EXPECT_EQ(w.viewerText("记录姓名编辑框"), u"乙"_s) << "a click shows";
    EXPECT_EQ(w.viewerText("记录性别编辑框"), u"女"_s);

    // Item 1 is the March month; collapsing it both selects and shows it.
    tree->collapse(w.session().treeModel().indexOf(1));
    EXPECT_EQ(w.viewerText("记录姓名编辑框"), QString()) << "collapsing the month shows (empties) it";
    EXPECT_EQ(w.page().shownRecord(), 4) << "a folder leaves the shown record";
}

TEST_P(RecordPageTest, MenuOffersTheTwoItemsOfTheKind)
{
    Window w(GetParam());
    w.file(QDate(2024, 3, 1), u"甲"_s);
    QMenu* menu = w.page().treeMenu();
    ASSERT_EQ(menu->objectName(), u"树形框右键"_s);
    struct Case {
        int item;
        QStringList visible;
    } cases[] = {
        {2, {u"统计此日人数"_s, u"删除此项"_s}},
        {1, {u"统计此月人数"_s, u"删除此月全部记录"_s}},
        {0, {u"统计此年人数"_s, u"删除此年全部记录"_s}},
    };
    for (const Case& c : cases) {
        w.page().setCurrentItem(c.item);
        // Invokes the tree's context menu signal by name with a point, as a right click would.
        QMetaObject::invokeMethod(w.page().treeView(), "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
        QStringList visible;
        // Collects the visible actions other than separators, so each case lists just the pair for
        // its kind of item.
        for (QAction* a : menu->actions()) {
            if (a->isVisible() && !a->isSeparator())
                visible.append(a->text());
        }
        // The menu is hidden before the next case opens it again.
        menu->hide();
        EXPECT_EQ(visible, c.visible) << c.item;
    }
    // The last case right-clicked the year, item 0, and a year shows no record, so the viewer is
    // empty.
    EXPECT_EQ(w.viewerText("记录姓名编辑框"), QString()) << "the right-clicked item is shown first";
}

TEST_P(RecordPageTest, Counting)
{
    Window w(GetParam());
    // 2024年 0; 3月 1: days 1, 10, 11 (2, 3, 4); 4月 5: 6, 7, 8.
    for (int day : {1, 10, 11})
        w.file(QDate(2024, 3, day), u"甲"_s);
    for (int day : {1, 1, 2})
        w.file(QDate(2024, 4, day), u"乙"_s);
    struct Case {
        int item;
        // A pointer to the RecordPage member that counts, called on the page below.
        void (records::RecordPage::*count)();
        const char* message;
    } cases[] = {
        {2, &records::RecordPage::countDay, "提示|此日人数为：1"},
        {6, &records::RecordPage::countDay, "提示|此日人数为：2"},
        {1, &records::RecordPage::countMonth, "提示|此月人数为：3"},
        {0, &records::RecordPage::countYear, "提示|此年人数为：6"},
    };
    for (const Case& c : cases) {
        w.page().setCurrentItem(c.item);
        (w.page().*c.count)();
        EXPECT_EQ(w.lastMessage(), QString::fromUtf8(c.message)) << c.item;
    }
}

TEST_P(RecordPageTest, DeletingChoosesTheNextItem)
{
    struct Case {
        const char* what;
        int deleted;
        int current;
        const char* shownName;
    } cases[] = {
        {"the first of a month: the second moved into its place", 2, 2, "乙"},
        {"the last of a month: the item before it", 3, 2, "甲"},
    };
    for (const Case& c : cases) {
        // A fresh window per case, so one case's deletion does not carry into the next.
        Window w(GetParam());
        w.file(QDate(2024, 3, 1), u"甲"_s);
        w.file(QDate(2024, 3, 2), u"乙"_s);
        w.file(QDate(2024, 4, 2), u"丙"_s);
        w.page().setCurrentItem(c.deleted);
        // The question names the examination; No keeps it.
        app::dialogs::setNextAnswer(false);
        w.page().deleteItem();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.page().deleting(); }));
        // Item 2 is 甲 of March 1 and item 3 is 乙 of March 2; the question names the one chosen.
        EXPECT_EQ(w.lastMessage(), c.deleted == 2 ? u"询问|确定删除2024年3月1日“甲”的检查记录吗？"_s
                                                  : u"询问|确定删除2024年3月2日“乙”的检查记录吗？"_s);
        // Answering No leaves the count at 6.
        EXPECT_EQ(w.session().database()->file().count(), 6) << c.what;
        app::dialogs::setNextAnswer(true);
        w.page().deleteItem();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.page().deleting(); }));
        // Deleting 甲 moves 乙 into item 2. Deleting 乙, the last of March, makes 甲 at item 2
        // current.
        EXPECT_EQ(w.page().currentItem(), c.current) << c.what;
        EXPECT_EQ(w.viewerText("记录姓名编辑框"), QString::fromUtf8(c.shownName)) << c.what;
        // Answering Yes takes the count from 6 to 5.
        EXPECT_EQ(w.session().database()->file().count(), 5) << c.what;
    }
}

TEST_P(RecordPageTest, DeletingAYearAsksAndTheLastItemLeavesAnEmptyViewer)
{
    Window w(GetParam());
    w.file(QDate(2024, 3, 1), u"甲"_s);
    w.page().setCurrentItem(2);
    // Showing the examination first gives the viewer a record for the year's deletion to empty.
    w.page().showItem(2);
    w.page().setCurrentItem(0);
    app::dialogs::setNextAnswer(false);
    w.page().deleteYear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.page().deleting(); }));
    EXPECT_EQ(w.lastMessage(), u"询问|此操作将会删除此年全部记录，请问是否继续？"_s);
    // The count stays at 3 after No.
    EXPECT_EQ(w.session().database()->file().count(), 3) << "No changes nothing";

    app::dialogs::setNextAnswer(true);
    w.page().deleteYear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.page().deleting(); }));
    EXPECT_EQ(w.session().database()->file().count(), 0);
    EXPECT_EQ(w.viewerText("记录姓名编辑框"), QString());
    // Once the viewer is empty, its date box is reset to today.
    EXPECT_EQ(w.find<QDateEdit>("记录日期框")->date(), QDate::currentDate());
}

TEST_P(RecordPageTest, ADeletionThatTakesAMomentShowsProgressAndLeavesNoDialog)
{
    Window w(GetParam());
    w.file(QDate(2024, 3, 1), u"甲"_s);
    w.file(QDate(2024, 3, 2), u"乙"_s);
    w.file(QDate(2024, 4, 2), u"丙"_s);
    // A threshold of 0 makes any deletion show its progress.
    w.page().setProgressAfter(0);
    w.page().setCurrentItem(1);
    app::dialogs::setNextAnswer(true);
    // Item 1 is March, holding 甲 and 乙.
    w.page().deleteMonth();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.page().deleting(); }));
    EXPECT_TRUE(w.page().lastDeletionShowedProgress());
    // Deleting March takes the count from 6 to 3.
    EXPECT_EQ(w.session().database()->file().count(), 3);
    // April moves up into item 1 and becomes current.
    EXPECT_EQ(w.page().currentItem(), 1) << "the next month took the place";
    for (const QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<const QProgressDialog*>(top) && top->isVisible()) << "the dialog is gone";
}

TEST_P(RecordPageTest, StoppedSearchKeepsItsRowsAndADeletionEmptiesTheList)
{
    Window w(GetParam());
    records::RecordFile& file = w.session().database()->file();
    // One transaction around the 3000 filings.
    ASSERT_TRUE(file.begin());
    for (int i = 0; i < 3000; ++i)
        w.file(QDate(2024, 3, 1 + i % 28), u"病人%1"_s.arg(i));
    ASSERT_TRUE(file.commit());

    records::RecordSearchPanel* panel = w.page().searchPanel();
    QPushButton* searchButton = w.find<QPushButton>("搜索按钮");
    QPushButton* clearButton = w.find<QPushButton>("清空搜索按钮");
    QTreeView* list = panel->resultList();
    QAbstractItemModel* rows = list->model();
    w.find<QLineEdit>("搜姓名编辑框")->setText(u"病人"_s);
    searchButton->click();
    EXPECT_EQ(searchButton->text(), u"正搜索中…"_s);
    EXPECT_EQ(clearButton->text(), u"停止搜索"_s);
    const int first = panel->hitCount();
    EXPECT_GT(first, 0) << "the first hits show at once";
    EXPECT_LT(first, 3000);
    // Before the stop, at most 256 hit rows are in the list.
    EXPECT_EQ(rows->rowCount(), std::min(first, 256));
    clearButton->click(); // 停止搜索
    EXPECT_FALSE(panel->isRunning());
    EXPECT_EQ(searchButton->text(), u"搜索"_s);
    EXPECT_EQ(clearButton->text(), u"清空"_s);
    EXPECT_EQ(panel->hitCount(), first) << "rows found so far stay";
    // 病人2999 is the newest: 2999 % 28 = 3, so its day is 4, as the path in column 2 shows.
    EXPECT_EQ(rows->index(0, 0).data().toString(), u"病人2999"_s) << "newest first";
    // Column 3 numbers the hits from 1; the last row reads 3000 below.
    EXPECT_EQ(rows->index(0, 3).data().toString(), u"1"_s);
    EXPECT_EQ(rows->index(0, 2).data().toString(), u"2024年\\3月\\4—病人2999"_s);
    // The state picture stands beside the icon.
    const QImage shown = rows->index(0, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(list->iconSize()).toImage();
    ASSERT_EQ(shown.size(), list->iconSize());
    // Pixel (8, 8) lies in the state picture at the left, and the second check lies near the right
    // edge in the icon.
    EXPECT_GT(qAlpha(shown.pixel(8, 8)), 0) << "the state picture";
    EXPECT_GT(qAlpha(shown.pixel(list->iconSize().width() - 8, 12)), 0) << "the icon";

    // A click on a hit shows it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(rows->index(1, 0)).center());
    EXPECT_EQ(w.viewerText("记录姓名编辑框"), u"病人2998"_s);

    // Searching to the end: the count says how many; the list gives rows
    // as it scrolls.
    searchButton->click();
    while (panel->isRunning())
        QCoreApplication::processEvents();
    EXPECT_EQ(panel->hitCount(), 3000);
    EXPECT_EQ(w.find<QLabel>("搜索结果计数标签")->text(), u"共找到 3000 条"_s);
    EXPECT_LT(rows->rowCount(), 3000);
    // Rows are fetched in parts, so the list fills only as fetchMore is called.
    while (rows->canFetchMore({}))
        rows->fetchMore({});
    EXPECT_EQ(rows->rowCount(), 3000);
    EXPECT_EQ(rows->index(2999, 3).data().toString(), u"3000"_s);
    // The columns fit the list: the count column ends inside the viewport.
    EXPECT_LE(list->header()->sectionViewportPosition(3) + list->header()->sectionSize(3), list->viewport()->width());

    // Deleting: the hits would point elsewhere.
    w.page().setCurrentItem(w.page().currentItem());
    app::dialogs::setNextAnswer(true);
    w.page().deleteItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.page().deleting(); }));
    // Any deletion empties the hit list.
    EXPECT_EQ(rows->rowCount(), 0);
}

TEST_P(RecordPageTest, ASearchWithoutHitsSaysSo)
{
    Window w(GetParam());
    w.file(QDate(2024, 3, 1), u"张三"_s);
    w.find<QLineEdit>("搜姓名编辑框")->setText(u"李四"_s);
    w.find<QPushButton>("搜索按钮")->click();
    while (w.page().searchPanel()->isRunning())
        QCoreApplication::processEvents();
    // With no hits, the count label says 未找到 rather than a count.
    EXPECT_EQ(w.find<QLabel>("搜索结果计数标签")->text(), u"未找到"_s);
}

// Deleting a month among expanded ones: the rows above it stay where they
// were and the month that takes its place is drawn where it was, so the next
// right click lands where the user aims.
TEST_P(RecordPageTest, ADeletionMovesNothingUnderTheMouse)
{
    Window w(GetParam());
    records::RecordFile& file = w.session().database()->file();
    ASSERT_TRUE(file.begin());
    // Months 1 to 11 are filed in 2015 and December in 2024; February and December get 40
    // examinations each, the others 3.
    for (int month = 1; month <= 12; ++month)
        for (int i = 0; i < (month == 2 || month == 12 ? 40 : 3); ++i)
            w.file(QDate(month == 12 ? 2024 : 2015, month, 1 + i % 28), u"病人%1-%2"_s.arg(month).arg(i));
    ASSERT_TRUE(file.commit());
    w.window.show();
    w.window.pages()->setCurrentIndex(workstation::MainWindow::RecordIndex);
    QTreeView* tree = w.page().treeView();
    const records::RecordTreeModel& model = w.session().treeModel();
    // Both years open, February 2015 and December 2024 open.
    int february = -1, december = -1;
    for (int item = 0; item < model.itemCount(); ++item) {
        // 12月 also contains 2月; the parent check separates February, under item 0, from December,
        // under a later year.
        if (model.caption(item).contains(u"2月"_s) && model.parentOf(item) == 0)
            february = item;
        if (model.caption(item).contains(u"12月"_s) && model.parentOf(item) > 0)
            december = item;
    }
    ASSERT_GT(february, 0);
    ASSERT_GT(december, 0);
    tree->expandAll();
    // Collapses every month, meaning an item whose parent is a top-level year, except the two
    // found; both years stay expanded.
    for (int item = 0; item < model.itemCount(); ++item)
        if (model.parentOf(item) >= 0 && model.parentOf(model.parentOf(item)) < 0 && item != february && item != december)
            tree->collapse(model.indexOf(item));
    QCoreApplication::processEvents();

    // February in the middle of the view, as the user right-clicks it.
    const QModelIndex aimed = model.indexOf(february);
    tree->scrollTo(aimed, QAbstractItemView::PositionAtCenter);
    QCoreApplication::processEvents();
    const int aimedY = tree->visualRect(aimed).center().y();
    // Notes the row at the top of the viewport, to check that it does not move.
    const QModelIndex top = tree->indexAt(QPoint(4, 2));
    const QString topCaption = top.data().toString();
    const int topY = tree->visualRect(top).y();
    w.page().setCurrentItem(february);
    app::dialogs::setNextAnswer(true);
    w.page().deleteMonth();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.page().deleting(); }));
    QCoreApplication::processEvents();

    const QModelIndex current = tree->currentIndex();
    EXPECT_TRUE(current.data().toString().contains(u"3月"_s)) << current.data().toString().toStdString();
    // March takes February's place on screen, at the same height.
    EXPECT_EQ(tree->visualRect(current).center().y(), aimedY) << "March is drawn where February was";
    EXPECT_EQ(tree->indexAt(QPoint(4, 2)).data().toString(), topCaption) << "the rows above stay";
    EXPECT_EQ(tree->visualRect(tree->indexAt(QPoint(4, 2))).y(), topY);
    EXPECT_TRUE(tree->viewport()->rect().contains(tree->visualRect(current)));
}

// After another database is opened (a login, 新建, 恢复备份), nothing of the
// previous one stays on the record page: not the viewer's record, not the
// hits, not the export strip's patient.
TEST_P(RecordPageTest, AnotherDatabaseStartsTheRecordPageEmpty)
{
    Window w(GetParam());
    w.file(QDate(2024, 3, 1), u"甲"_s);
    w.page().setCurrentItem(2);
    w.page().showItem(2);
    ASSERT_EQ(w.viewerText("记录姓名编辑框"), u"甲"_s);
    w.find<QLineEdit>("搜姓名编辑框")->setText(u"甲"_s);
    w.find<QPushButton>("搜索按钮")->click();
    while (w.page().searchPanel()->isRunning())
        QCoreApplication::processEvents();
    QAbstractItemView* hits = w.page().searchPanel()->findChild<QAbstractItemView*>();
    ASSERT_TRUE(hits);
    ASSERT_GT(hits->model()->rowCount(), 0);
    // Switches the export strip to exporting one person, to check that opening another database
    // switches it back.
    w.page().exportStrip()->toggleVariant();
    ASSERT_EQ(w.page().exportStrip()->button()->text(), u"导出此人"_s);

    const QString other = w.folders.root.filePath(u"另一个.edb"_s);
    // Creates and opens the other database directly through the session.
    ASSERT_TRUE(w.session().createDatabase(other));
    ASSERT_EQ(w.session().openRecordDatabase(other, {}), records::RecordSession::OpenResult::Ready);
    EXPECT_EQ(w.viewerText("记录姓名编辑框"), QString());
    EXPECT_EQ(w.page().shownRecord(), 0) << "printing shows no record of the old database";
    EXPECT_EQ(hits->model()->rowCount(), 0);
    // The export button is back to exporting everyone.
    EXPECT_EQ(w.page().exportStrip()->button()->text(), u"导出全员"_s);
    EXPECT_EQ(w.page().viewedPatient().name, QString());
}

TEST_P(RecordPageTest, SearchRefusals)
{
    Window w(GetParam());
    // A name made only of spaces counts as nothing to search for.
    w.find<QLineEdit>("搜姓名编辑框")->setText(u"  "_s);
    w.find<QPushButton>("搜索按钮")->click();
    EXPECT_EQ(w.lastMessage(), u"提示|您还没有输入要搜索的内容呢~"_s);
    w.find<QLineEdit>("关键字编辑框")->setText(u"肝囊肿"_s);
    w.find<QLineEdit>("排除字编辑框")->setText(u"囊肿"_s);
    w.find<QPushButton>("搜索按钮")->click();
    EXPECT_EQ(w.lastMessage(), u"错误|排除字与搜索内容有重叠！"_s);
    // The overlapping exclusion text is cleared, and no search starts.
    EXPECT_EQ(w.find<QLineEdit>("排除字编辑框")->text(), QString());
    EXPECT_FALSE(w.page().searchPanel()->isRunning());
}

INSTANTIATE_TEST_SUITE_P(Layouts, RecordPageTest, ::testing::Values(app::Layout::Compact, app::Layout::Wide));

} // namespace
