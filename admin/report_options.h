#pragma once
// The options that shape the report and the input of the examination form:
// report type, title, paper, input font size, review field and the personal
// template button. Each change updates its process-wide value and writes its
// key at once; the pages show the change through AppContext::optionsChanged.

#include <QList>
#include <QString>

class SettingsFile;
struct WorkstationState;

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
inline QString plainReportTitle() { return QStringLiteral("超声影像报告单"); }

class ReportOptions {
public:
    ReportOptions(SettingsFile& settings, WorkstationState& state);

    void setColourReport(bool colour);
    // Stores the title without blanks; an empty title stores an empty value
    // and uses the plain title until the next start. Returns the message.
    QString setReportTitle(const QString& typed);
    void setPaperIsA4(bool a4);
    void setReportFontSize(int size, bool store);
    void setReviewEnabled(bool on);
    void setTemplateButtonShown(bool shown);

private:
    SettingsFile& m_settings;
    WorkstationState& m_state;
};

inline QString templateButtonShownMode() { return QStringLiteral("显示"); }
inline QString templateButtonDefaultMode() { return QStringLiteral("默认"); }
