#pragma once
// The figures of the statistics page: examinations per group with their
// share and positive rate, the commonest catalog phrases, and the same
// figures for the period before, side by side. Worked out from the plain
// rows of StatsQuery with the one impression rule (impression_reading.h).

#include <QList>
#include <QString>
#include <QStringList>

#include "stats/stats_request.h"

namespace stats {

class ImpressionReader;
class StatsQuery;

struct Tally {
    qint64 count = 0;
    qint64 positive = 0;
};

struct GroupFigures {
    QString label;   // doctor, department, or the date bucket ("2024-03-05", "2024-03", "2024")
    Tally now;
    Tally before;    // the previous period's figures of the same group (the same place in time)
    bool hasBefore = true; // false: the previous period has no such day (31 March beside February)
};

struct PhraseFigures {
    QString phrase;
    qint64 now = 0;    // examinations carrying it
    qint64 before = 0;
};

struct Statistics {
    StatsRequest request;
    DateRange previous;
    QList<GroupFigures> groups;
    Tally total;
    Tally previousTotal;
    QList<PhraseFigures> phrases; // the commonest, at most kTopPhrases
};

constexpr int kTopPhrases = 20;

// Reads both periods and works the figures out. False when the database
// could not be read (figures then empty).
bool computeStatistics(const StatsQuery& query, const ImpressionReader& reader, const StatsRequest& request,
                       Statistics& out);

// part / whole as a percentage with one decimal, rounded half away from
// zero in whole numbers ("12.5%"); "—" when whole is 0.
QString percentText(qint64 part, qint64 whole);
// The change from before to now: "+3", "-2", "0".
QString changeText(qint64 now, qint64 before);
// The shown label of a group ("（未填）" for an empty doctor or department).
QString groupLabel(const QString& stored);

// The tables as text rows, header first, as the screen, the print and the
// spreadsheet show them. The group table ends with the total row "合计".
QList<QStringList> groupTable(const Statistics& s);
QList<QStringList> phraseTable(const Statistics& s);
// "统计期：…；上期：…；按…；筛选…", the line above the tables.
QString statisticsCaption(const Statistics& s);

} // namespace stats
