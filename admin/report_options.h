#pragma once
// The options that shape the report and the input of the examination form:
// report type, title, paper, input font size, review field and the personal
// template button. One object for the run, owned by the workstation shell:
// it reads its keys at creation, writes each change at once and then says so
// through changed(), so every page showing an option shows the new value.

#include <QList>
#include <QObject>
#include <QString>

namespace app {
class SettingsFile;
}

namespace admin {

// The input font sizes of the three report texts, in the order of the
// settings list and of the editors' font menu.
const QList<int>& reportFontSizes();
// Place of a size in that order, -1 for any other size.
int reportFontSizeIndex(int size);
// A stored size that is not a usable point size (0 from a damaged value)
// falls back to the default 10 pt, so the report texts never vanish.
int usableReportFontSize(int size);

// The paper reminder of the hint line.
QString paperReminder(bool paperIsA4);

// Title used for the rest of the run when the title box is emptied.
inline QString plainReportTitle() { using namespace Qt::StringLiterals; return u"超声影像报告单"_s; }

class ReportOptions : public QObject {
    Q_OBJECT
public:
    explicit ReportOptions(app::SettingsFile& settings, QObject* parent = nullptr);

    bool colourReport() const { return m_colourReport; }
    // The stored title, the default title when none was ever stored.
    const QString& reportTitle() const { return m_reportTitle; }
    bool paperIsA4() const { return m_paperIsA4; }
    int reportFontSize() const { return m_reportFontSize; }
    bool reviewEnabled() const { return m_reviewEnabled; }
    const QString& templateButtonMode() const { return m_templateButtonMode; } // "默认" or "显示"
    bool templateButtonShown() const;

    // Each setter stores the option and then takes it up with changed(); an
    // option the settings file cannot keep stays as it was (the failure is
    // told where every settings write is told), with no changed(), and the
    // setter says false.
    [[nodiscard]] bool setColourReport(bool colour);
    // Stores the title without blanks; an empty title stores an empty value
    // and uses the plain title until the next start.
    [[nodiscard]] bool setReportTitle(const QString& typed);
    [[nodiscard]] bool setPaperIsA4(bool a4);
    // store false: for this run only (the form's own size steps).
    [[nodiscard]] bool setReportFontSize(int size, bool store);
    [[nodiscard]] bool setReviewEnabled(bool on);
    [[nodiscard]] bool setTemplateButtonShown(bool shown);

Q_SIGNALS:
    void changed();

private:
    app::SettingsFile& m_settings;
    bool m_colourReport = true;
    QString m_reportTitle;
    bool m_paperIsA4 = false;
    int m_reportFontSize = 10;
    bool m_reviewEnabled = false;
    QString m_templateButtonMode;
};

inline QString templateButtonShownMode() { using namespace Qt::StringLiterals; return u"显示"_s; }
inline QString templateButtonDefaultMode() { using namespace Qt::StringLiterals; return u"默认"_s; }

} // namespace admin
