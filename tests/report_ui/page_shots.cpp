// Pictures of the diagnosis and settings pages in both layouts, for looking
// at the geometry: page_shots OUTPUT_FOLDER. Not a test.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include "app/default_stores.h"
#include "app/startup.h"
#include "app/ui/app_context.h"
#include "admin/report_options.h"
#include "admin/staff_lists.h"
#include "records/ui/login_page.h"
#include "report/ui/diagnosis_page.h"
#include "report/ui/exam_form.h"
#include "report/ui/personal_entry_page.h"
#include "report/ui/personal_fields.h"
#include "report/ui/personal_template_window.h"
#include "output/ui/logo_window.h"
#include "output/ui/report_output_controls.h"
#include "workstation/main_window.h"

using namespace Qt::StringLiterals;

namespace {

// The pictures show what a user with these lists sees; a list the settings
// file did not keep would show the wrong page.
void stored(bool kept)
{
    // Aborts the whole run through qFatal when a setting write reports failure, so no pictures are
    // taken of a half-configured window.
    if (!kept)
        qFatal("a setting for the pictures was not stored");
}

// Builds a full main window whose accessory, data and desktop folders all point at home, so
// settings, stores and exports land there. Both layouts get the same home, so the second run also
// sees the files the first one wrote.
void shoot(app::Layout layout, const QString& out, const QString& home)
{
    app::WorkingFolders folders;
    folders.accessoryFolder = home;
    folders.dataFolder = home;
    folders.desktopFolder = home;
    stored(app::SettingsFile(folders.settingsPath()).write(app::SettingKey::AddressTitle, u"1"_s));
    app::AppContext context(folders, layout);
    workstation::MainWindow window(context);
    for (const char* department : {"内科", "外科", "妇产科"})
        stored(window.staffLists().addDepartment(QString::fromUtf8(department)));
    stored(window.staffLists().addExaminingDoctor(u"张医生"_s));
    stored(window.reportOptions().setTemplateButtonShown(true));
    window.show();
    // Emitting loggedIn directly moves past the login page without entering credentials.
    Q_EMIT window.loginPage()->loggedIn();
    const QString prefix = layout == app::Layout::Compact ? u"compact"_s : u"wide"_s;

    auto* page = window.findChild<report::DiagnosisPage*>();
    window.pages()->setCurrentIndex(workstation::MainWindow::DiagnosisIndex);
    // Object names carry a one-character layout prefix, so each name stem is prefixed before the
    // lookup.
    const QString p = layout == app::Layout::Compact ? u"小"_s : u"大"_s;
    for (const char* box : {"肝脏选择框", "胆囊选择框", "胰腺选择框", "脾脏选择框"})
        window.findChild<QCheckBox*>(p + QString::fromUtf8(box))->click();
    for (const char* b : {"快速描述按钮", "快速结论按钮", "快速备注按钮"})
        window.findChild<QPushButton*>(p + QString::fromUtf8(b))->click();
    // Waiting lets pending events and repaints run before the window is grabbed.
    QTest::qWait(50);
    window.grab().save(QDir(out).filePath(prefix + u"-diagnosis.png"_s));

    QCheckBox* kidney = window.findChild<QCheckBox*>(p + u"右肾选择框"_s);
    // QTest::mouseClick sends a right-button press and release, which opens the kidney's disease
    // list for the panel picture.
    QTest::mouseClick(kidney, Qt::RightButton);
    QTest::qWait(50);
    window.grab().save(QDir(out).filePath(prefix + u"-panel.png"_s));
    (void)page;

    // The window "个人模板" over the default stores, and the wide layout's
    // template page beside "快捷模板".
    for (const auto& [name, bytes] : {std::pair{u"个人模板.txt"_s, app::defaultTemplateStore()},
                                      std::pair{u"个人备注.txt"_s, app::defaultNoteStore()}}) {
        QFile f(QDir(home).filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    page->form().personalTemplateButton()->click();
    // The window is grabbed and closed only when the page returns one.
    if (report::PersonalTemplateWindow* templates = page->personalTemplateWindow()) {
        templates->templatePage()->reload();
        templates->templatePage()->tree()->expandAll();
        QTest::qWait(50);
        templates->grab().save(QDir(out).filePath(prefix + u"-template-window.png"_s));
        templates->close();
    }
    if (layout == app::Layout::Wide) {
        // Tab 1 is the template page beside the quick templates. Its entry pages are reloaded to
        // read the stores just written, and tab 0 is restored afterwards.
        page->templateTabs()->setCurrentIndex(1);
        for (auto* p : page->findChildren<report::PersonalEntryPage*>())
            p->reload();
        QTest::qWait(50);
        window.grab().save(QDir(out).filePath(prefix + u"-template-page.png"_s));
        page->templateTabs()->setCurrentIndex(0);
    }

    window.pages()->setCurrentIndex(workstation::MainWindow::SettingsIndex);
    QTest::qWait(50);
    window.grab().save(QDir(out).filePath(prefix + u"-settings.png"_s));

    // The medical logo window and the report picture of the form above.
    window.logoWindow()->openWindow();
    QTest::qWait(50);
    window.logoWindow()->grab().save(QDir(out).filePath(prefix + u"-logo.png"_s));
    window.logoWindow()->hide();
    window.diagnosisPrinting()->setExportFeedback(false);
    // The spy exists before exportPicture is called, so a signal emitted during the call is
    // already recorded. Only when none arrived does it wait, for up to 20 seconds.
    QSignalSpy finished(window.diagnosisPrinting(), &output::ReportOutputControls::exportFinished);
    window.diagnosisPrinting()->exportPicture();
    if (finished.isEmpty() && !finished.wait(20000))
        qFatal("the report picture was not exported");
    // The first argument of the first exportFinished emission is the exported file's path, copied
    // into the output folder.
    const QString exported = finished.first().first().toString();
    QFile::copy(exported, QDir(out).filePath(prefix + u"-export.jpg"_s));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Without an argument, the pictures go to the current directory.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // The temporary home is removed when main returns, after both layouts are shot.
    QTemporaryDir home;
    shoot(app::Layout::Compact, out, home.path());
    shoot(app::Layout::Wide, out, home.path());
    return 0;
}
