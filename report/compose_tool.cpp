// ultrasound-compose: composes the three report texts from a selection given
// on the command line, or lists the whole phrase vocabulary for review.
//
//   ultrasound-compose [--b-mode] SELECTION...
//   ultrasound-compose --catalog [--b-mode]

#include "report/findings_catalog.h"
#include "report/quick_compose.h"
#include "report/region_rules.h"
#include "report/selection_text.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

using namespace report;

void print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

int usage()
{
    print(stderr,
          u"usage: ultrasound-compose [--b-mode] SELECTION...\n"
                         "       ultrasound-compose --catalog [--b-mode]\n"
                         "SELECTION is a region name (ticked, normal) or REGION=D1,D2,... with diseases\n"
                         "given by list name or by code.\n"_s);
    return 2;
}

// Line breaks shown as they would print, indented under their heading.
QString indented(QString text)
{
    while (text.endsWith(u"\r\n"_s))
        text.chop(2);
    text.replace(u"\r\n"_s, u"\n      "_s);
    return text;
}

int listCatalog(bool colour)
{
    QString out;
    out += u"报告类型：%1\n"_s.arg(colour ? u"彩超报告"_s : u"B超报告"_s);
    for (const OrganTemplate& organ : organTemplates()) {
        out += u"\n== %1 %2 ==\n"_s.arg(organ.number).arg(organ.name);
        const QString normal = normalDescription(organ.number, NormalCase::Alone, colour);
        if (!normal.isEmpty())
            out += u"  正常：%1\n"_s.arg(indented(normal));
        if (organ.twin != 0) {
            out += u"  双侧正常：%1\n"_s.arg(indented(normalDescription(organ.number, NormalCase::BothNormal, colour)));
            out += u"  对侧异常时：%1\n"_s
                       .arg(indented(normalDescription(organ.number, NormalCase::BesideAbnormalTwin, colour)));
        }
        const RegionRules rules = rulesFor(organ.number);
        if (!organ.diseases.isEmpty() && (!rules.describe || !rules.conclude))
            out += u"  (no phrase rules yet)\n"_s;
        for (const DiseaseOption& d : organ.diseases) {
            const QString codes(d.code);
            const Description desc = describeRegion(organ.number, codes, ruleSideWordOf(organ.number), colour);
            const Conclusion concl = concludeRegion(organ.number, codes, ruleSideWordOf(organ.number), colour);
            out += u"  %1 %2\n"_s.arg(d.code).arg(d.name);
            out += u"    所见：%1\n"_s.arg(indented(desc.text));
            out += u"    提示：%1%2\n"_s
                       .arg(concl.produced ? concl.phrase : u"（无提示行）"_s,
                            concl.produced ? QString() : u" 备注："_s + notShownNote(organ.number));
        }
    }
    print(stdout, out);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool colour = !args.removeAll(u"--b-mode"_s);
    const bool catalog = args.removeAll(u"--catalog"_s) > 0;

    if (catalog)
        return args.isEmpty() ? listCatalog(colour) : usage();
    for (const QString& a : args) {
        if (a.startsWith(u"--"_s))
            return usage();
    }

    SelectionState selection;
    QString error;
    if (!readSelection(args, selection, &error)) {
        print(stderr, u"ultrasound-compose: %1\n"_s.arg(error));
        return 2;
    }

    QJsonObject texts;
    texts.insert(u"findings"_s, quickDescription(selection, colour));
    texts.insert(u"impression"_s, quickConclusion(selection, colour));
    texts.insert(u"remark"_s, quickRemark(selection));
    print(stdout, QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact)) + u'\n');
    return 0;
}
