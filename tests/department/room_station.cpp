// One examination room's workstation in a process of its own, for the test of
// several rooms side by side: the whole main window as the shell builds it
// (offscreen), its working folders in FOLDER, the group "科室服务器" filled in
// as a user would, a new record database logged in to, and COUNT
// examinations filed through the 记录备案 button. Once the upload queue has
// sent them all it prints one line per examination: the room's own number as
// the report prints it, the department-wide number and the UUID; exit 0.
//
//   room_station FOLDER PORT DATABASE ROOM PASSWORD COUNT

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QComboBox>

#include <cstdio>

#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "department/ui/department_settings_group.h"
#include "department/upload_queue.h"
#include "output/ui/report_output_controls.h"
#include "records/record_schema.h"
#include "records/record_session.h"
#include "records/ui/login_page.h"
#include "records/ui/record_page.h"
#include "report/ui/diagnosis_page.h"
#include "report/ui/exam_form.h"
#include "tests/support/loopback.h"
#include "workstation/department_station.h"
#include "workstation/examination_filing.h"
#include "workstation/main_window.h"

using namespace Qt::StringLiterals;

namespace {

int fail(const QString& why)
{
    std::fprintf(stderr, "%s\n", why.toUtf8().constData());
    return 1;
}

using test_support::waitFor;

void type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    Q_EMIT edit->editingFinished();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 6)
        return fail(u"room_station FOLDER PORT DATABASE ROOM PASSWORD COUNT"_s);
    app::dialogs::setTestMode(true);
    bool questioned = false;
    app::dialogs::setUnansweredQuestionHandler([&](const QString& title, const QString& text) {
        questioned = true;
        std::fprintf(stderr, "question: %s: %s\n", title.toUtf8().constData(), text.toUtf8().constData());
    });

    const QDir root(args.at(0));
    app::WorkingFolders folders;
    folders.dataFolder = root.filePath(u"程序"_s);
    folders.executablePath = QDir(folders.dataFolder).filePath(u"workstation"_s);
    folders.accessoryFolder = QDir(folders.dataFolder).filePath(u"工作站附属文件"_s);
    folders.desktopFolder = root.filePath(u"desktop"_s);
    folders.tempFolder = root.filePath(u"tmp"_s);
    for (const QString& d : {folders.accessoryFolder, folders.desktopFolder, folders.tempFolder})
        QDir().mkpath(d);
    QFile executable(folders.executablePath);
    if (!executable.open(QIODevice::WriteOnly) || executable.write("#!/bin/sh\n") < 0)
        return fail(u"the working folders could not be made"_s);
    executable.close();
    app::AppContext context(folders, app::Layout::Compact);
    workstation::MainWindow window(context);

    department::DepartmentSettingsGroup& group = *window.departmentStation().settingsGroup();
    type(group.hostEdit(), u"127.0.0.1"_s);
    group.portBox()->setValue(args.at(1).toInt());
    Q_EMIT group.portBox()->editingFinished();
    type(group.databaseEdit(), args.at(2));
    type(group.userEdit(), u"app"_s);
    type(group.roomEdit(), args.at(3));
    group.tlsBox()->setCurrentIndex(group.tlsBox()->findData(u"disable"_s));
    type(group.passwordEdit(), args.at(4));

    const QString path = root.filePath(u"超声.edb"_s);
    records::RecordSession& session = window.recordSession();
    if (!session.createDatabase(path) || session.openRecordDatabase(path, {}) != records::RecordSession::OpenResult::Ready)
        return fail(u"the record database could not be made"_s);
    Q_EMIT window.loginPage()->loggedIn();

    window.filing().setPictureSource([] {
        QImage picture(472, 184, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        return picture;
    });
    report::ExamForm& form = window.diagnosisPage()->form();
    QList<QPair<int, QString>> filed; // 项目编号 and the number the report prints
    for (int i = 1; i <= args.at(5).toInt(); ++i) {
        form.nameEdit()->setText(u"%1室患者%2"_s.arg(args.at(3)).arg(i));
        form.dateBox()->setDate(QDate::currentDate());
        bool ended = false, stored = false;
        const auto c = QObject::connect(&window.filing(), &workstation::ExaminationFiling::finished, &window,
                                        [&](bool ok) { ended = true; stored = ok; });
        form.filingButton()->click();
        if (!waitFor([&] { return ended; }, 20000) || !stored)
            return fail(u"filing %1 did not say 记录成功！"_s.arg(i));
        QObject::disconnect(c);
        const int item = session.file()->readAt(window.recordPage()->shownRecord(), records::fieldname::itemNumber()).toInt();
        filed.append({item, window.diagnosisPrinting()->snapshot().roomNumber});
    }
    department::UploadQueue& queue = window.departmentStation().queue();
    if (!waitFor([&] { return !queue.busy() && queue.waiting() == 0; }, 60000))
        return fail(u"the queue did not drain: %1"_s.arg(queue.hint()));
    for (const auto& [item, printed] : std::as_const(filed)) {
        const department::UploadQueue::Status st = queue.status(item);
        std::printf("%s %s %s %s\n", printed.toUtf8().constData(), st.number.toUtf8().constData(),
                    st.uuid.toUtf8().constData(), department::UploadQueue::statusText(st).toUtf8().constData());
    }
    return questioned ? 1 : 0;
}
