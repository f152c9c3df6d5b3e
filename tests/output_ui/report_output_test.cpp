/*
 * Drives ReportOutputControls on a workbench page. The tests cover the button and its right-click
 * menu for each page, the stored paper choice, printing with no printer, and exports of pictures
 * and PDFs. Exports are drawn on a worker thread and written into a dated folder under the
 * desktop. Report values come from the callback given at construction, and exportFinished hands
 * back the written path, or an empty path on failure. The count of setBeforeExport calls shows
 * whether a page clears its selection. Error messages are read back from app::dialogs::shown().
 */
#include <gtest/gtest.h>

#include <QTest>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPushButton>

#include "admin/ui/settings_page.h"
#include "admin/staff_lists.h"
#include "app/settings_keys.h"
#include "app/ui/dialogs.h"
#include "output/report_painter.h"
#include "output/ui/report_output_controls.h"
#include "output_workbench.h"

using namespace Qt::StringLiterals;

namespace {

// An export draws and writes on a worker thread: the file it wrote (empty
// when none) once it has finished.
QString exported(output::ReportOutputControls& controls, void (output::ReportOutputControls::*start)())
{
    QString path;
    bool done = false;
    const auto connection = QObject::connect(&controls, &output::ReportOutputControls::exportFinished, &controls,
                                             [&](const QString& written) {
                                                 path = written;
                                                 done = true;
                                             });
    (controls.*start)();
    // qWaitFor keeps the event loop running so the worker's signal can arrive, and it gives up
    // after 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    // path and done are locals that the lambda holds by reference. The connection is cut here so
    // that a later export in the same test cannot write into this finished call.
    QObject::disconnect(connection);
    return path;
}

output::ReportValues zhangSan()
{
    output::ReportValues v;
    // The exported file names drop the space in this name. The examination time chooses the date
    // folder "24年3月7日".
    v.examination.name = u"张 三"_s;
    v.examination.sex = app::Sex::Male;
    v.examination.age = u"45"_s;
    v.examination.addressTitle = app::AddressTitle::InpatientNumber;
    v.examination.address = u"20240307"_s;
    v.examination.findings = u"肝脏大小形态正常。"_s;
    v.examination.time = QDateTime(QDate(2024, 3, 7), QTime(0, 0));
    return v;
}

// The rectangle pair that placePart takes for the print button; the workbench builds its context
// with the compact layout.
const app::Placement kButton{{576, 617, 84, 28}, {768, 745, 96, 30}};

struct Controls {
    OutputWorkbench bench;
    int clearedSelections = 0;
    std::unique_ptr<output::ReportOutputControls> controls;

    explicit Controls(output::ReportSource source, std::function<output::ReportValues()> values = zhangSan,
                      const QString& desktop = {})
        : bench(desktop)
    {
        // bench is built first because the controls are constructed from its context, options and
        // logo.
        controls = std::make_unique<output::ReportOutputControls>(*bench.context, *bench.options, *bench.logo,
                                                                   source, values);
        // The page puts the button at its place, under its page's name.
        app::placePart(controls->button(), bench.page.get(), bench.context->layout(),
                  source == output::ReportSource::DiagnosisPage ? "打印诊断报告按钮" : "打印记录报告按钮", kButton);
        controls->setBeforeExport([this] { ++clearedSelections; });
        // Keeps the rising-picture animation off; the animation test turns it back on.
        controls->setExportFeedback(false);
    }
    QString desktopFile(const QString& relative) const
    {
        return QDir(bench.folders.desktop()).filePath(relative);
    }
};

TEST(ReportOutputControls, EachPageMenuExportsItsOwnReportAndChoosesThePaper)
{
    const struct {
        output::ReportSource source;
        QString button;
        QString exportItem;
    } pages[] = {
        {output::ReportSource::DiagnosisPage, u"小打印诊断报告按钮"_s, u"导出诊断报告到桌面"_s},
        {output::ReportSource::RecordPage, u"小打印记录报告按钮"_s, u"导出记录报告到桌面"_s},
    };
    for (const auto& p : pages) {
        Controls c(p.source);
        // The button's object name is expected to be the placed name with "小" in front. Both pages
        // get the same menu items, and only the export item's object name differs.
        EXPECT_EQ(c.controls->button()->objectName(), p.button);
        EXPECT_EQ(c.controls->button()->text(), u"打印报告"_s);
        QMenu* menu = c.controls->menu();
        EXPECT_EQ(menu->objectName(), u"打印右键"_s);
        QStringList items;
        for (QAction* a : menu->actions())
            items << (a->isSeparator() ? u"-"_s : a->text());
        EXPECT_EQ(items, (QStringList{u"导出报告到桌面"_s, u"导出PDF报告"_s, u"-"_s, u"用16开纸打印"_s, u"用A4纸打印"_s}));
        EXPECT_EQ(c.controls->exportPictureAction()->objectName(), p.exportItem);
    }
}

TEST(ReportOutputControls, PaperFromTheMenuIsStoredAndShownOnTheSettingsPage)
{
    Controls c(output::ReportSource::DiagnosisPage);
    admin::StaffLists staff(c.bench.context->settings());
    admin::SettingsPage settings(*c.bench.context, staff, *c.bench.options, {}, nullptr);
    auto* paperBox = settings.findChild<QComboBox*>(u"小报告纸张组合框"_s);
    ASSERT_NE(paperBox, nullptr);

    // Choosing A4 stores "1" and a hint names the paper. The settings page's paper box follows to
    // index 1 without being touched.
    c.controls->a4Action()->trigger();
    EXPECT_EQ(c.bench.setting(app::SettingKey::Paper), u"1"_s);
    EXPECT_TRUE(c.bench.options->paperIsA4());
    EXPECT_EQ(paperBox->currentIndex(), 1);
    EXPECT_EQ(c.bench.hints->text(),
              u"当前用A4纸打印报告，若需16开纸打印请右击<打印报告>按钮或到设置标签页进行设置。"_s);

    // The print button tells the paper in use when the pointer moves over it.
    const auto hoverHint = [&] {
        // The hint is cleared first, so the text read afterwards can only come from the hover. A
        // move event sent straight to the button, with no mouse button pressed, is enough.
        c.bench.hints->setHint(QString());
        QPushButton* button = c.controls->button();
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &move);
        return c.bench.hints->text();
    };
    EXPECT_EQ(hoverHint(), u"当前按A4纸规格打印，右击<打印报告>按钮可以设置打印纸张大小。"_s);

    c.controls->sixteenmoAction()->trigger();
    EXPECT_EQ(hoverHint(), u"当前按16开纸规格打印，右击<打印报告>按钮可以设置打印纸张大小。"_s);
    // On the second trigger, 16开 is stored as an empty setting, and the paper hint replaces the
    // hover hint.
    c.controls->sixteenmoAction()->trigger();
    EXPECT_EQ(c.bench.setting(app::SettingKey::Paper), QString());
    EXPECT_FALSE(c.bench.options->paperIsA4());
    EXPECT_EQ(paperBox->currentIndex(), 0);
    EXPECT_EQ(c.bench.hints->text(),
              u"当前用16开纸打印报告，若需A4纸打印请右击<打印报告>按钮或到设置标签页进行设置。"_s);
}

// No print server answers here, so there is no printer at all.
TEST(ReportOutputControls, PrintWithoutAPrinterSaysSoInAMessage)
{
    // Pointing CUPS at a socket that does not exist leaves no printer. The variable is unset
    // before the first ASSERT, so an early return cannot leave it set.
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    Controls c(output::ReportSource::DiagnosisPage);
    bool finished = false;
    // Starts true, so a false value can only come from printFinished.
    bool sent = true;
    QObject::connect(c.controls.get(), &output::ReportOutputControls::printFinished, c.controls.get(),
                     [&](bool s) {
                         finished = true;
                         sent = s;
                     });
    c.controls->button()->click();
    QElapsedTimer timer;
    timer.start();
    // Printing finishes asynchronously, so events are pumped in 50 ms slices for up to 10 seconds.
    while (!finished && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    qunsetenv("CUPS_SERVER");

    ASSERT_TRUE(finished);
    EXPECT_FALSE(sent);
    ASSERT_EQ(app::dialogs::shown().size(), 1);
    EXPECT_EQ(app::dialogs::shown().at(0).title, u"错误"_s);
    EXPECT_TRUE(app::dialogs::shown().at(0).text.contains(u"未能打印"_s)) << app::dialogs::shown().at(0).text.toStdString();
}

TEST(ReportOutputControls, ExportsNumberThePatientsReportsInTheDateFolder)
{
    Controls c(output::ReportSource::DiagnosisPage);
    // Each export takes the next free number for the patient, so two pictures get 1 and 2.
    const QString first = exported(*c.controls, &output::ReportOutputControls::exportPicture);
    const QString second = exported(*c.controls, &output::ReportOutputControls::exportPicture);
    EXPECT_EQ(first, c.desktopFile(u"导出报告/24年3月7日/张三1.jpg"_s));
    EXPECT_EQ(second, c.desktopFile(u"导出报告/24年3月7日/张三2.jpg"_s));
    EXPECT_EQ(QImage(second).size(), QSize(570, 770));
    EXPECT_EQ(c.clearedSelections, 2); // the diagnosis page starts the next patient clean
    EXPECT_TRUE(c.bench.hints->text().contains(u"张三2.jpg"_s));

    // Numbers are kept per extension, so the first PDF gets 1 even after two pictures.
    const QString pdf = exported(*c.controls, &output::ReportOutputControls::exportPdf);
    EXPECT_EQ(pdf, c.desktopFile(u"导出报告/24年3月7日/张三1.pdf"_s));
    EXPECT_TRUE(TestFolders::readFile(pdf).startsWith("%PDF"));
    EXPECT_TRUE(app::dialogs::shown().isEmpty());
}

// Findings too long for one picture, even at the smallest size, go on in a
// second picture beside the first, and the hint says so; the next export of
// the patient does not take the number whose second picture is there.
TEST(ReportOutputControls, FindingsTooLongForOnePictureGoOnInASecondPicture)
{
    // Seventy sentences are too long for one picture at any size, so a second picture is written
    // with "-2" after the number.
    const auto longReport = [] {
        output::ReportValues v = zhangSan();
        QString findings;
        for (int i = 1; i <= 70; ++i)
            findings += u"第%1句：肝脏大小形态正常，包膜光滑，实质回声均匀。"_s.arg(i);
        v.examination.findings = findings + u"最后一句。"_s;
        return v;
    };
    Controls c(output::ReportSource::DiagnosisPage, longReport);
    const QString first = exported(*c.controls, &output::ReportOutputControls::exportPicture);
    EXPECT_EQ(first, c.desktopFile(u"导出报告/24年3月7日/张三1.jpg"_s));
    const QString second = c.desktopFile(u"导出报告/24年3月7日/张三1-2.jpg"_s);
    ASSERT_TRUE(QFileInfo::exists(second));
    EXPECT_EQ(QImage(second).size(), QSize(570, 770));
    EXPECT_TRUE(c.bench.hints->text().contains(u"张三1-2.jpg"_s)) << c.bench.hints->text().toStdString();

    QFile::remove(first); // the user deleted the first picture only
    // The next number skips 1, because 张三1-2.jpg still exists after 张三1.jpg is gone.
    EXPECT_EQ(exported(*c.controls, &output::ReportOutputControls::exportPicture), c.desktopFile(u"导出报告/24年3月7日/张三2.jpg"_s));
    EXPECT_TRUE(app::dialogs::shown().isEmpty());
}

// The picture rising out of the button is a window of its own; it must go
// away by itself and leave the export sound in the working files.
TEST(ReportOutputControls, ExportAnimationFadesAwayByItself)
{
    Controls c(output::ReportSource::DiagnosisPage);
    c.controls->setExportFeedback(true);
    // Counts visible top-level windows that are 74 pixels wide; this is how the test tells the
    // rising picture from other windows.
    const auto risingWindows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() && w->width() == 74;
        return n;
    };
    ASSERT_FALSE(exported(*c.controls, &output::ReportOutputControls::exportPicture).isEmpty());
    EXPECT_EQ(risingWindows(), 1);
    QElapsedTimer timer;
    timer.start();
    // The rising window must close on its own within 5 seconds while events run.
    while (risingWindows() > 0 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(risingWindows(), 0);
    EXPECT_TRUE(TestFolders::readFile(c.bench.folders.accessory(u"导出.wav"_s)).startsWith("RIFF"));
}

TEST(ReportOutputControls, RecordPageExportLeavesTheSelectionAndNeedsARecord)
{
    Controls shown(output::ReportSource::RecordPage);
    EXPECT_FALSE(exported(*shown.controls, &output::ReportOutputControls::exportPicture).isEmpty());
    // A record-page export leaves the selection alone and never calls the before-export callback.
    EXPECT_EQ(shown.clearedSelections, 0);

    Controls none(output::ReportSource::RecordPage, [] { return output::ReportValues{}; });
    // With empty values there is no record. Both exports give an empty path, no export folder is
    // made, and a hint says why instead of a dialog.
    EXPECT_TRUE(exported(*none.controls, &output::ReportOutputControls::exportPicture).isEmpty());
    EXPECT_TRUE(exported(*none.controls, &output::ReportOutputControls::exportPdf).isEmpty());
    EXPECT_FALSE(QDir(none.desktopFile(u"导出报告"_s)).exists());
    EXPECT_TRUE(none.bench.hints->text().contains(u"没有显示记录"_s));
    EXPECT_TRUE(app::dialogs::shown().isEmpty());
}

TEST(ReportOutputControls, AnExportThatCannotBeWrittenSaysSo)
{
    TestFolders other;
    // A plain file stands where the desktop folder should be, so the export folders cannot be made
    // and each export shows one error message.
    const QString notAFolder = QDir(other.desktop()).filePath(u"桌面"_s);
    TestFolders::writeFile(notAFolder, "a file where the desktop should be");
    Controls c(output::ReportSource::DiagnosisPage, zhangSan, notAFolder);
    EXPECT_TRUE(exported(*c.controls, &output::ReportOutputControls::exportPicture).isEmpty());
    EXPECT_TRUE(exported(*c.controls, &output::ReportOutputControls::exportPdf).isEmpty());
    ASSERT_EQ(app::dialogs::shown().size(), 2);
    EXPECT_EQ(app::dialogs::shown().at(0).title, u"错误"_s);
}

// Texts longer than the pages can hold: the picture and the PDF are refused
// with the reason, and nothing lands on the desktop.
TEST(ReportOutputControls, ATextTooLongForThePagesIsRefusedByEveryExport)
{
    Controls c(output::ReportSource::DiagnosisPage, [] {
        output::ReportValues v = zhangSan();
        // One character over kLongestReportText, so the message counts 20001 characters.
        v.examination.findings = QString(output::kLongestReportText + 1, u'字');
        return v;
    });
    EXPECT_TRUE(exported(*c.controls, &output::ReportOutputControls::exportPicture).isEmpty());
    EXPECT_TRUE(exported(*c.controls, &output::ReportOutputControls::exportPdf).isEmpty());
    ASSERT_EQ(app::dialogs::shown().size(), 2);
    for (const auto& shown : app::dialogs::shown())
        EXPECT_TRUE(shown.text.startsWith(u"“超声所见”有20001个字"_s)) << shown.text.toStdString();
    QStringList written;
    // Walks the desktop, subfolders and hidden files included, so a refused export must leave no
    // file at all.
    for (QDirIterator it(c.bench.folders.desktop(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        written << it.next();
    EXPECT_TRUE(written.isEmpty()) << written.join(u' ').toStdString();
}

TEST(ReportOutputControls, SnapshotCarriesTitleReviewAndLogo)
{
    Controls c(output::ReportSource::DiagnosisPage);
    // A snapshot reads the title, the review switch and the logo at the moment it is taken. The
    // second snapshot, after useBuiltIn, therefore carries the built-in picture with placement.own
    // false.
    EXPECT_TRUE(c.bench.options->setReviewEnabled(true));
    c.bench.logo->hide();
    output::ReportValues v = c.controls->snapshot();
    EXPECT_EQ(v.title, c.bench.options->reportTitle());
    EXPECT_TRUE(v.reviewEnabled);
    EXPECT_TRUE(v.logo.isNull());
    c.bench.logo->useBuiltIn();
    v = c.controls->snapshot();
    EXPECT_FALSE(v.logo.isNull());
    EXPECT_FALSE(v.logoPlacement.own);
}

} // namespace
