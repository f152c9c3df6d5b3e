/*
 * Owns the print button of one page, its right-click menu, and the print, export and paper
 * actions. Every action starts from snapshot(), which joins the page's values with the title, the
 * review flag and the logo. hasReport then stops any action whose examination date is invalid,
 * with a hint. Printing and both exports run off the window's thread on that copy, and their
 * answers come back as hints, error dialogs and the printFinished or exportFinished signals.
 * m_exporting allows one export at a time; printing has no such guard.
 */
#include "output/ui/report_output_controls.h"


#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

#include "admin/report_options.h"
#include "app/long_work.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "app/ui/right_click_button.h"
#include "output/export_path.h"
#include "output/export_sound.h"
#include "output/logo_choice.h"
#include "output/report_painter.h"
#include "output/report_pictures.h"
#include "output/ui/export_animation.h"
#include "output/ui/report_printer.h"

using namespace Qt::StringLiterals;

namespace output {

ReportOutputControls::ReportOutputControls(app::AppContext& context, admin::ReportOptions& options, LogoChoice& logo,
                                           ReportSource source, std::function<ReportValues()> values)
    : m_context(context)
    , m_options(options)
    , m_logo(logo)
    , m_source(source)
    , m_values(std::move(values))
{
    // Only the object name of the picture-export action depends on the page.
    const bool diagnosis = source == ReportSource::DiagnosisPage;
    m_button = new app::RightClickButton(u"打印报告"_s);
    // Made a child of the button, these controls are deleted along with it.
    setParent(m_button);

    m_menu = new QMenu(m_button);
    m_menu->setObjectName(u"打印右键"_s);
    m_exportPicture = m_menu->addAction(u"导出报告到桌面"_s);
    m_exportPicture->setObjectName(diagnosis ? u"导出诊断报告到桌面"_s : u"导出记录报告到桌面"_s);
    m_exportPdf = m_menu->addAction(u"导出PDF报告"_s);
    m_menu->addSeparator();
    m_sixteenmo = m_menu->addAction(u"用16开纸打印"_s);
    m_a4 = m_menu->addAction(u"用A4纸打印"_s);

    connect(m_button, &QPushButton::clicked, this, &ReportOutputControls::print);
    connect(m_button, &app::RightClickButton::rightPressed, this, [this] { m_menu->popup(QCursor::pos()); });
    connect(m_exportPicture, &QAction::triggered, this, &ReportOutputControls::exportPicture);
    connect(m_exportPdf, &QAction::triggered, this, &ReportOutputControls::exportPdf);
    connect(m_sixteenmo, &QAction::triggered, this, [this] { choosePaper(false); });
    connect(m_a4, &QAction::triggered, this, [this] { choosePaper(true); });

    if (app::HintLine* hints = context.hints()) {
        // The text is built each time it is asked for, so it names the paper chosen at that
        // moment.
        hints->declare(m_button, [this] {
            return (m_options.paperIsA4() ? u"当前按A4纸规格打印，"_s : u"当前按16开纸规格打印，"_s)
                + u"右击<打印报告>按钮可以设置打印纸张大小。"_s;
        });
    }
}

QPushButton* ReportOutputControls::button() const
{
    return m_button;
}

ReportValues ReportOutputControls::snapshot() const
{
    // With no values function, a default ReportValues is used, which hasReport then refuses if its
    // date is invalid.
    ReportValues v = m_values ? m_values() : ReportValues{};
    v.title = m_options.reportTitle();
    v.reviewEnabled = m_options.reviewEnabled();
    v.logo = m_logo.picture();
    v.logoPlacement = m_logo.placement();
    return v;
}

bool ReportOutputControls::hasReport(const ReportValues& values)
{
    if (values.examination.time.date().isValid())
        return true;
    // Only a hint is given here, not a dialog.
    m_context.setHint(m_source == ReportSource::RecordPage ? u"当前没有显示记录，没有可以打印或导出的报告。"_s
                                                           : u"检查日期无效，报告未能打印或导出。"_s);
    return false;
}

void ReportOutputControls::failed(const QString& text)
{
    // The dialog is parented to whatever window holds the button at that moment.
    app::dialogs::error(m_button->window(), app::dialogs::errorTitle(), text);
}

void ReportOutputControls::print()
{
    // The job works on a copy of the values taken now: the form may change
    // and the next patient may be typed in while the printer works.
    const ReportValues values = snapshot();
    if (!hasReport(values))
        return;
    const Paper paper = m_options.paperIsA4() ? Paper::A4 : Paper::Sixteenmo;
    // this is the context, so the outcome is dropped if these controls are deleted before the job
    // ends.
    printReportInBackground(values, paper, this, [this](const PrintOutcome& outcome) {
        if (outcome.sent)
            m_context.setHint(u"报告已送往打印机“%1”。"_s.arg(outcome.printer));
        else
            failed(outcome.reason);
        Q_EMIT printFinished(outcome.sent);
    });
}

QString ReportOutputControls::desktopFolder() const
{
    const QString& folder = m_context.folders().desktopFolder;
    // An empty configured desktop folder falls back to the system desktop.
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) : folder;
}

QString ReportOutputControls::exportTarget(const ReportValues& values, const QString& suffix)
{
    // Each refusal emits exportFinished(QString()) here, so callers just return on an empty path.
    // A missing report gives only a hint; the other failures show a dialog.
    if (!hasReport(values)) {
        Q_EMIT exportFinished(QString());
        return {};
    }
    // Refused before the export folders are made.
    QString reason = reportTooLongReason(values);
    QString path;
    if (reason.isEmpty()) {
        const ExportPathResult target =
            exportPath(desktopFolder(), values.examination.time.date(), values.examination.name, suffix);
        path = target.path;
        reason = target.reason;
    }
    if (path.isEmpty()) {
        failed(reason);
        Q_EMIT exportFinished(QString());
    }
    return path;
}

void ReportOutputControls::exportPicture()
{
    if (m_exporting)
        return;
    // Runs before snapshot, so the snapshot sees the page as the action leaves it. It also runs
    // when the export is then refused.
    if (m_source == ReportSource::DiagnosisPage && m_beforeExport)
        m_beforeExport();
    const ReportValues values = snapshot();
    const QString path = exportTarget(values, u"jpg"_s);
    if (path.isEmpty())
        return;
    // Drawing and writing the pictures takes a few tenths of a second: it
    // runs on a worker thread with a copy of the values taken now, while the
    // window goes on (the wait cursor shows when it lasts).
    m_exporting = true;
    app::runLongWork<WrittenPictures>(
        this,
        [values, path] { return writeReportPictures(path, values); },
        [this, path](WrittenPictures written) {
            m_exporting = false;
            if (!written.ok) {
                failed(written.reason);
                Q_EMIT exportFinished(QString());
                return;
            }
            QString hint = u"报告已导出到桌面：%1"_s.arg(QDir::toNativeSeparators(path));
            // Texts too long for one picture go on in further pictures: say
            // so, lest the second be missed.
            if (written.paths.size() > 1)
                hint += u"（文字较长，共%1张图片，续页为“%2”）"_s.arg(QString::number(written.paths.size()),
                                                                   QFileInfo(written.paths.at(1)).fileName());
            m_context.setHint(hint);
            // The first picture is the one animated. The sound file is passed through
            // ensureExportSoundFile with the accessory folder.
            if (m_feedback)
                showExportAnimation(m_button, written.pictures.constFirst(),
                                    ensureExportSoundFile(m_context.folders().accessoryFolder));
            Q_EMIT exportFinished(path);
        });
}

// Unlike the picture export, this skips the before-export action and the animation.
void ReportOutputControls::exportPdf()
{
    if (m_exporting)
        return;
    const ReportValues values = snapshot();
    const QString path = exportTarget(values, u"pdf"_s);
    if (path.isEmpty())
        return;
    m_exporting = true;
    // Read at click time and copied into the worker, like the values.
    const Paper paper = m_options.paperIsA4() ? Paper::A4 : Paper::Sixteenmo;
    app::runLongWork<QString>(
        this,
        [values, path, paper] {
            QString reason;
            if (!writeReportPdf(path, paper, values, &reason))
                return reason.isEmpty() ? u"PDF报告未能写入。"_s : reason;
            return QString();
        },
        [this, path](QString reason) {
            m_exporting = false;
            if (!reason.isEmpty()) {
                failed(reason);
                Q_EMIT exportFinished(QString());
                return;
            }
            m_context.setHint(u"PDF报告已导出到桌面：%1"_s.arg(QDir::toNativeSeparators(path)));
            Q_EMIT exportFinished(path);
        });
}

void ReportOutputControls::choosePaper(bool a4)
{
    // The options store the choice and announce it; the settings page's
    // paper box follows.
    if (m_options.setPaperIsA4(a4))
        m_context.setHint(admin::paperReminder(a4));
}

} // namespace output
