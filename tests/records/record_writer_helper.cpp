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

int lastChild(RecordFile& f, int parent)
{
    return f.count(Field(fn::parentIndex()) == parent) ? f.maxValue(fn::itemIndex(), Field(fn::parentIndex()) == parent).toInt()
                                                        : -1;
}

// One examination with all its fields, as filing stores it: one transaction.
void fileOne(RecordDatabase& db, std::mt19937& rng)
{
    RecordFile& f = db.file();
    f.begin();
    int year = lastChild(f, -1);
    if (year < 0 || rng() % 20 == 0)
        year = db.appendItem(-1, u"%1年"_s.arg(2000 + int(rng() % 30)), FolderClosedIcon);
    int month = lastChild(f, year);
    if (month < 0 || rng() % 8 == 0)
        month = db.appendItem(year, u"%1月"_s.arg(1 + int(rng() % 12)), FolderClosedIcon);
    db.appendItem(month, u"15—病人"_s, MaleExamIcon);
    f.write(fn::sex(), 1);
    f.write(fn::name(), u"病人"_s);
    f.write(fn::findings(), QString(2000, QChar(0x80DD)));
    f.write(fn::examTime(), QDateTime::currentDateTime());
    f.write(fn::picture(), QByteArray(40000, 'p'));
    f.commit();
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
    std::puts("writing");
    std::fflush(stdout);
    for (;;) {
        if (mode == u"churn"_s && file->count() > 20 && rng() % 2 == 0)
            db.deleteSubtree(int(rng() % unsigned(file->count())));
        else
            fileOne(db, rng);
    }
}
