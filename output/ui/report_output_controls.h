#pragma once
// The "打印报告" button of a page with its right-click menu "打印右键":
// print, export the report picture or a PDF to the desktop, and choose the
// paper. The diagnosis page and the record page each have one: the shell
// builds it with a function that takes a snapshot of what the page shows,
// and the page puts its button at its place.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "app/ui/layout.h"
#include "output/report_values.h"

namespace app {
class AppContext;
}
class QAction;
class QMenu;
class QPushButton;
class QWidget;
namespace app {
class RightClickButton;
}
namespace admin {
class ReportOptions;
}

namespace output {

class LogoChoice;

enum class ReportSource { DiagnosisPage, RecordPage };

class ReportOutputControls : public QObject {
    Q_OBJECT
public:
    // values gives the page's particulars, texts, date, doctors and picture;
    // the title, the review caption and the logo are added here. A report
    // without a valid date means the page shows nothing to print.
    // The button is built without a page; the controls go with it.
    ReportOutputControls(app::AppContext& context, admin::ReportOptions& options, LogoChoice& logo, ReportSource source,
                         std::function<ReportValues()> values);

    // Run before a desktop export of the diagnosis page (the selection is
    // cleared for the next patient).
    void setBeforeExport(std::function<void()> action) { m_beforeExport = std::move(action); }
    // The rising picture and its sound after an export (off in tests).
    void setExportFeedback(bool on) { m_feedback = on; }

    QPushButton* button() const;
    QMenu* menu() const { return m_menu; }
    QAction* exportPictureAction() const { return m_exportPicture; }
    QAction* exportPdfAction() const { return m_exportPdf; }
    QAction* sixteenmoAction() const { return m_sixteenmo; }
    QAction* a4Action() const { return m_a4; }

    // The complete report as it stands now.
    ReportValues snapshot() const;

    void print();
    // Both draw and write on a worker thread and return at once;
    // exportFinished() follows with the written file (empty when nothing
    // was written). One export at a time.
    void exportPicture();
    void exportPdf();
    bool exporting() const { return m_exporting; }
    void choosePaper(bool a4);

Q_SIGNALS:
    // A print job was handed to the printer or failed (after the message).
    void printFinished(bool sent);
    // An export has ended, after its message: the file written, or empty.
    void exportFinished(const QString& path);

private:
    QString desktopFolder() const;
    // The desktop file of a picture or PDF export ("jpg"/"pdf"); empty when
    // there is nothing to export or it cannot be made (the user told, and
    // exportFinished sent).
    QString exportTarget(const ReportValues& values, const QString& suffix);
    bool hasReport(const ReportValues& values);
    void failed(const QString& text);

    app::AppContext& m_context;
    admin::ReportOptions& m_options;
    LogoChoice& m_logo;
    ReportSource m_source;
    std::function<ReportValues()> m_values;
    std::function<void()> m_beforeExport;
    bool m_feedback = true;
    bool m_exporting = false;
    app::RightClickButton* m_button = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_exportPicture = nullptr;
    QAction* m_exportPdf = nullptr;
    QAction* m_sixteenmo = nullptr;
    QAction* m_a4 = nullptr;
};

} // namespace output
