/*
 * Builds a small record database for the statistics tests. exams() lists nine examinations as
 * literals. Database creates the database pair in a QTemporaryDir, opens it and files every
 * examination through RecordDatabase::fileExamination inside one begin/commit. Each record's
 * impression is picked by index from three texts that impressionOf composes through the catalog,
 * so tests compare against what quickConclusion produces. The file stays open in Database::file;
 * the stats page test resets it before copying the pair.
 */
#pragma once
// A small record database for the statistics: a dozen examinations around
// the turn of 2023/2024 and the leap day, filed through the record
// database's own filing, with impressions composed from the catalog.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "records/record_database.h"
#include "records/record_file.h"
#include "report/quick_compose.h"
#include "report/selection_text.h"

namespace stats_fixture {

using namespace Qt::StringLiterals;

// Reads the selection strings into a SelectionState and returns quickConclusion for it. The error
// text is discarded, so a selection that fails to read is not reported here.
inline QString impressionOf(const QStringList& selection)
{
    report::SelectionState s;
    QString error;
    report::readSelection(selection, s, &error);
    return report::quickConclusion(s, true);
}

// Normal: "肝胆胰脾未见明显异常声像。"; positive: fatty liver, gallstones.
inline QString normalText() { return impressionOf({u"肝脏"_s, u"胆囊"_s, u"胰腺"_s, u"脾脏"_s}); }
inline QString fattyLiverText() { return impressionOf({u"肝脏=脂肪肝"_s, u"胆囊"_s}); }
inline QString gallstoneText() { return impressionOf({u"肝脏"_s, u"胆囊=胆囊结石"_s}); }

// One examination as plain literals. Database converts each string to QString and maps sex and
// ageUnit through the app's caption lookups.
struct Exam {
    QDateTime time;
    const char16_t* examining;
    const char16_t* referring;
    const char16_t* department;
    const char16_t* sex;
    const char16_t* age;
    const char16_t* ageUnit;
    // Used as an index into Database's three-text array, so it must be 0, 1 or 2.
    int impression; // 0 normal, 1 fatty liver, 2 gallstones
    bool colour;    // findings with a CDFI clause
};

// The times sit on boundaries: the last minute of 2023, midnight of 2024-01-01, the last minute of
// January, the leap day and midnight of March 1. January 2024 holds five examinations: 张 at 00:00,
// 李 at 08:00 and three by 王. The last January record has an empty referring doctor, and the
// leap-day record gives its age in 月 and has no CDFI clause.
inline QList<Exam> exams()
{
    // Omitted hour and minute default to 09:00.
    auto at = [](int y, int m, int d, int h = 9, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); };
    return {
        {at(2023, 2, 28), u"张医生", u"赵医生", u"内科", u"男", u"60", u"岁", 1, true},
        {at(2023, 12, 31, 23, 59), u"张医生", u"赵医生", u"内科", u"男", u"45", u"岁", 0, true},
        {at(2024, 1, 1, 0, 0), u"张医生", u"钱医生", u"内科", u"女", u"30", u"岁", 1, true},
        {at(2024, 1, 1, 8, 0), u"李医生", u"钱医生", u"外科", u"女", u"70", u"岁", 2, true},
        {at(2024, 1, 15), u"王医生", u"孙医生", u"妇产科", u"女", u"25", u"岁", 0, true},
        {at(2024, 1, 20), u"王医生", u"孙医生", u"妇产科", u"女", u"26", u"岁", 0, true},
        {at(2024, 1, 31, 23, 59), u"王医生", u"", u"妇产科", u"女", u"27", u"岁", 2, true},
        {at(2024, 2, 29, 10, 0), u"李医生", u"赵医生", u"内科", u"男", u"5", u"月", 0, false},
        {at(2024, 3, 1, 0, 0), u"张医生", u"赵医生", u"外科", u"女", u"50", u"岁", 1, true},
    };
}

// The database pair in a temporary folder, open.
struct Database {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<records::RecordFile> file;

    Database()
    {
        path = dir.filePath(u"统计.edb"_s);
        // The pair is created first and then opened; RecordDatabase only wraps the open file.
        records::RecordDatabase::createRecordDatabase(path);
        file = records::RecordFile::open(path);
        records::RecordDatabase db(*file);
        // The order matches Exam::impression: 0 normal, 1 fatty liver, 2 gallstones.
        const QString texts[] = {normalText(), fattyLiverText(), gallstoneText()};
        // All nine filings go into one transaction, committed at the end of the constructor.
        file->begin();
        for (const Exam& e : exams()) {
            app::Examination r;
            r.time = e.time;
            r.name = u"患者"_s;
            // A caption with no match falls back to Sex::Unknown rather than failing.
            r.sex = app::sexFromCaption(QString::fromUtf16(e.sex)).value_or(app::Sex::Unknown);
            r.age = QString::fromUtf16(e.age);
            // Likewise, an unknown age unit caption becomes AgeUnit::Days.
            r.ageUnit = app::ageUnitFromCaption(QString::fromUtf16(e.ageUnit)).value_or(app::AgeUnit::Days);
            r.department = QString::fromUtf16(e.department);
            r.examiningDoctor = QString::fromUtf16(e.examining);
            r.referringDoctor = QString::fromUtf16(e.referring);
            r.findings = e.colour ? u"肝脏形态大小正常。CDFI：上述脏器未探及异常血流信号。"_s : u"肝脏形态大小正常。"_s;
            r.impression = texts[e.impression];
            db.fileExamination(r);
        }
        file->commit();
    }
};

} // namespace stats_fixture
