// A second process for the record database tests: holds a database open, or
// writes to it without end until it is killed.
//
//   record_writer_helper hold FILE.edb    open, print "held", wait for stdin to close
//   record_writer_helper file FILE.edb    file examinations for ever
//   record_writer_helper churn FILE.edb   file and delete subtrees for ever
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdio>
#include <random>

#include "records/record_database.h"
#include "records/record_schema.h"

using namespace Qt::StringLiterals;

using namespace records;
namespace fn = records::fieldname;

namespace {

// One examination with all its fields, filed as the workstation files it:
// mostly into the last month, now and then into another month or year.
void fileOne(RecordDatabase& db, std::mt19937& rng, QDate& day)
{
    if (!day.isValid() || rng() % 20 == 0)
        day = QDate(2000 + int(rng() % 30), 1 + int(rng() % 12), 15);
    else if (rng() % 8 == 0)
        day = QDate(day.year(), 1 + int(rng() % 12), 15);
    app::Examination e;
    e.time = QDateTime(day, QTime::currentTime());
    e.name = u"病人"_s;
    e.sex = app::Sex::Male;
    e.findings = QString(2000, QChar(0x80DD));
    e.picture = QByteArray(40000, 'p');
    db.fileExamination(e);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    auto file = RecordFile::open(QString::fromLocal8Bit(argv[2]));
    if (!file) {
        std::puts("refused");
        return 1;
    }
    RecordDatabase db(*file);
    if (mode == u"hold"_s) {
        std::puts("held");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    std::mt19937 rng(std::random_device{}());
    QDate day;
    std::puts("writing");
    std::fflush(stdout);
    for (;;) {
        if (mode == u"churn"_s && file->count() > 20 && rng() % 2 == 0)
            db.deleteSubtree(int(rng() % unsigned(file->count())));
        else
            fileOne(db, rng, day);
    }
}
