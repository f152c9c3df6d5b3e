// Pictures of the workstation's pages in both layouts, for the help pages
// and for looking at the pages 知识 and 帮助: help_shots OUTPUT_FOLDER.
// Not a test.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "admin/staff_lists.h"
#include "app/ui/app_context.h"
#include "app/ui/layout.h"
#include "help/ui/help_page.h"
#include "records/record_session.h"
#include "records/ui/login_page.h"
#include "report/ui/diagnosis_page.h"
#include "report/ui/exam_form.h"
#include "workstation/examination_filing.h"
#include "workstation/main_window.h"

using namespace Qt::StringLiterals;
using namespace help;

namespace {

// The pictures show what a user with these lists sees; a list the settings
// file did not keep would show the wrong page.
void stored(bool kept)
{
    // qFatal ends the process at once, so no further picture is taken in either layout.
    if (!kept)
        qFatal("a setting for the pictures was not stored");
}

// Takes every picture for one layout from a fresh MainWindow over folders in a temporary home,
// which is removed when the function returns. File names carry the layout's prefix, so
// compact-help.png and wide-help.png sit side by side. The order matters: the login and help
// pictures come before any database exists, the diagnosis picture needs the login and the lists,
// and the record picture needs the filing to have ended.
void shoot(app::Layout layout, const QString& out)
{
    QTemporaryDir home;
    app::WorkingFolders folders;
    folders.executablePath = home.filePath(u"ultrasound-workstation"_s);
    folders.dataFolder = home.path();
    folders.accessoryFolder = home.filePath(u"工作站附属文件"_s);
    folders.desktopFolder = home.filePath(u"desktop"_s);
    // Only the accessory and desktop folders are made; the data folder is the temporary home
    // itself.
    QDir().mkpath(folders.accessoryFolder);
    QDir().mkpath(folders.desktopFolder);
    app::AppContext context(folders, layout);
    workstation::MainWindow window(context);
    const QString prefix = layout == app::Layout::Compact ? u"compact-"_s : u"wide-"_s;
    // Each picture waits 80 ms so queued layout and paint events run before the window is grabbed;
    // whether the save succeeded is not checked.
    auto save = [&](const QString& name) {
        QTest::qWait(80);
        window.grab().save(QDir(out).filePath(prefix + name + u".png"_s));
    };
    window.show();
    // The activation event is sent straight to the window, so it is treated as active even when no
    // window manager gives it focus.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&window, &activate);
    save(u"login"_s);

    // The help page is shot before any database is open, as it is reached from the login page.
    window.pages()->setCurrentIndex(workstation::MainWindow::HelpIndex);
    save(u"help"_s);

    // A new empty database in the temporary home; emitting loggedIn directly replaces typing into
    // the login form.
    const QString database = home.filePath(u"超声.edb"_s);
    window.recordSession().createDatabase(database);
    window.recordSession().openRecordDatabase(database, {});
    Q_EMIT window.loginPage()->loggedIn();
    for (const char* department : {"内科", "外科", "妇产科"})
        stored(window.staffLists().addDepartment(QString::fromUtf8(department)));
    stored(window.staffLists().addExaminingDoctor(u"王医师"_s));

    // Looked up before switching pages. form() is used below without a check, so the diagnosis
    // page must exist as a child of the window.
    auto* page = window.findChild<report::DiagnosisPage*>();
    window.pages()->setCurrentIndex(workstation::MainWindow::DiagnosisIndex);
    QTest::qWait(800); // the test picture runs
    // The grab button is looked up under the layout's control name and may be absent, in which
    // case the clicks are skipped. Each click is followed by 300 ms so its result is shown.
    if (auto* grab = window.findChild<QPushButton*>(app::controlName(layout, "采集图像按钮"))) {
        grab->click();
        QTest::qWait(300);
        grab->click();
        QTest::qWait(300);
    }
    // The four check boxes and three buttons are found by names that app::controlName gives for
    // this layout.
    page->form().nameEdit()->setText(u"张三"_s);
    for (const char* box : {"肝脏选择框", "胆囊选择框", "胰腺选择框", "脾脏选择框"})
        window.findChild<QCheckBox*>(app::controlName(layout, box))->click();
    for (const char* b : {"快速描述按钮", "快速结论按钮", "快速备注按钮"})
        window.findChild<QPushButton*>(app::controlName(layout, b))->click();
    save(u"diagnosis"_s);
    // Filing is waited for up to 10 s. On timeout only a warning is printed and the remaining
    // pictures are still taken.
    page->form().filingButton()->click();
    // The report picture is encoded off the window thread: the record page
    // shows the new record once the filing has ended.
    if (!QTest::qWaitFor([&] { return !window.filing().isFiling(); }, 10000))
        qWarning("the filing did not end");

    window.pages()->setCurrentIndex(workstation::MainWindow::RecordIndex);
    save(u"record"_s);
    window.pages()->setCurrentIndex(workstation::MainWindow::SettingsIndex);
    save(u"settings"_s);
    window.pages()->setCurrentIndex(workstation::MainWindow::KnowledgeIndex);
    save(u"knowledge"_s);
    // Each radio button is clicked in turn, giving help-1.png for the first; afterwards the first
    // is selected again.
    window.pages()->setCurrentIndex(workstation::MainWindow::HelpIndex);
    // Every help page as the radio buttons show it.
    if (auto* helpPage = window.findChild<HelpPage*>()) {
        const QList<QRadioButton*>& radios = helpPage->radioButtons();
        for (int i = 0; i < radios.size(); ++i) {
            radios.at(i)->click();
            save(u"help-"_s + QString::number(i + 1));
        }
        radios.first()->click();
    }
    // A search across the help pages, its last hit opened.
    if (auto* helpPage = window.findChild<HelpPage*>()) {
        // search is called with the box's text directly rather than through a key press, and
        // openHit gets the last row, count minus one.
        helpPage->searchBox()->setText(u"备份"_s);
        helpPage->search(helpPage->searchBox()->text());
        helpPage->openHit(helpPage->hitList()->count() - 1);
        save(u"help-search"_s);
    }
}

// The connection from the ultrasound machine to the workstation, drawn for
// the page 设备连接.
void drawConnection(const QString& out)
{
    // A 770×200 canvas holds three 100 px high boxes side by side, joined by two arrows at y 100
    // (the boxes' middle), with a note line at y 165.
    QImage image(770, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(15);
    p.setFont(font);
    struct Box {
        QRect rect;
        const char* title;
        const char* note;
    };
    const Box boxes[] = {
        {{10, 50, 210, 100}, "超声诊断仪", "视频输出口\nHDMI / DVI / VGA / S端子"},
        {{290, 50, 190, 100}, "视频采集盒或采集卡", "USB 或 PCIe\n/dev/video0"},
        {{550, 50, 210, 100}, "工作站电脑", "澄衡超声工作站\n“视频设备”中选择"},
    };
    // The pen is set again for each box because the text drawing below changes it. The font is
    // changed and then set again, since setFont takes a copy.
    for (const Box& b : boxes) {
        p.setPen(QPen(QColor(31, 78, 121), 2));
        p.setBrush(QColor(232, 241, 250));
        p.drawRoundedRect(b.rect, 8, 8);
        p.setPen(QColor(31, 78, 121));
        font.setBold(true);
        p.setFont(font);
        // The title starts 8 px inside the box top and the note 36 px in, leaving room for one
        // bold title line.
        p.drawText(b.rect.adjusted(6, 8, -6, 0), Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8(b.title));
        font.setBold(false);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(b.rect.adjusted(6, 36, -6, -6), Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8(b.note));
    }
    const char* cables[] = {"视频线", "USB 线"};
    // Arrow i runs from 4 px right of box i to 4 px left of box i+1. For the first arrow, right()
    // of the rect at 10 with width 210 is 219, so x0 = 223 and x1 = 290 - 4 = 286. The line stops
    // 10 px short of x1, and a filled triangle 14 px long and 16 px high ends exactly at x1. The
    // cable name sits in the 24 px band above the line.
    for (int i = 0; i < 2; ++i) {
        const int x0 = boxes[i].rect.right() + 4;
        const int x1 = boxes[i + 1].rect.left() - 4;
        p.setPen(QPen(QColor(200, 90, 20), 3));
        p.drawLine(x0, 100, x1 - 10, 100);
        QPainterPath head;
        head.moveTo(x1, 100);
        head.lineTo(x1 - 14, 92);
        head.lineTo(x1 - 14, 108);
        head.closeSubpath();
        p.fillPath(head, QColor(200, 90, 20));
        p.setPen(Qt::black);
        p.drawText(QRect(x0, 70, x1 - x0, 24), Qt::AlignCenter, QString::fromUtf8(cables[i]));
    }
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(10, 165, 750, 24), Qt::AlignCenter,
               u"工作站只接收图像，不向超声仪发送信号"_s);
    p.end();
    image.save(QDir(out).filePath(u"connection.png"_s));
}

} // namespace

// QApplication receives a made-up argument list: the program name and the test-pattern option. The
// output folder is therefore read from the real argv. QApplication needs argc and argv to stay
// valid while it lives, hence the static string and the locals of main. Without an argument,
// pictures go to the current folder. The event loop is never run; the QTest waits inside shoot
// process events.
int main(int argc, char** argv)
{
    // The moving test picture stands in for the ultrasound machine.
    static char pattern[] = "--video-source=test-pattern";
    char* args[] = {argv[0], pattern, nullptr};
    int count = 2;
    QApplication app(count, args);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(out);
    drawConnection(out);
    shoot(app::Layout::Compact, out);
    shoot(app::Layout::Wide, out);
    return 0;
}
