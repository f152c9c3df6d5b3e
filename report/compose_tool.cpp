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
          QStringLiteral("usage: ultrasound-compose [--b-mode] SELECTION...\n"
                         "       ultrasound-compose --catalog [--b-mode]\n"
                         "SELECTION is a region name (ticked, normal) or REGION=D1,D2,... with diseases\n"
                         "given by list name or by code.\n"));
    return 2;
}

// Line breaks shown as they would print, indented under their heading.
QString indented(QString text)
{
    while (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n      "));
    return text;
}

int listCatalog(bool colour)
{
    QString out;
    out += QStringLiteral("报告类型：%1\n").arg(colour ? QStringLiteral("彩超报告") : QStringLiteral("B超报告"));
    for (const OrganTemplate& organ : organTemplates()) {
        out += QStringLiteral("\n== %1 %2 ==\n").arg(organ.number).arg(organ.name);
        const QString normal = normalDescription(organ.number, NormalCase::Alone, colour);
        if (!normal.isEmpty())
            out += QStringLiteral("  正常：%1\n").arg(indented(normal));
        if (organ.twin != 0) {
            out += QStringLiteral("  双侧正常：%1\n").arg(indented(normalDescription(organ.number, NormalCase::BothNormal, colour)));
            out += QStringLiteral("  对侧异常时：%1\n")
                       .arg(indented(normalDescription(organ.number, NormalCase::BesideAbnormalTwin, colour)));
        }
        const RegionRules rules = rulesFor(organ.number);
        if (!organ.diseases.isEmpty() && (!rules.describe || !rules.conclude))
            out += QStringLiteral("  (no phrase rules yet)\n");
        for (const DiseaseOption& d : organ.diseases) {
            const QString codes(d.code);
            const Description desc = describeRegion(organ.number, codes, ruleSideWordOf(organ.number), colour);
            const Conclusion concl = concludeRegion(organ.number, codes, ruleSideWordOf(organ.number), colour);
            out += QStringLiteral("  %1 %2\n").arg(d.code).arg(d.name);
            out += QStringLiteral("    所见：%1\n").arg(indented(desc.text));
            out += QStringLiteral("    提示：%1%2\n")
                       .arg(concl.produced ? concl.phrase : QStringLiteral("（无提示行）"),
                            concl.produced ? QString() : QStringLiteral(" 备注：") + notShownNote(organ.number));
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
    const bool colour = !args.removeAll(QStringLiteral("--b-mode"));
    const bool catalog = args.removeAll(QStringLiteral("--catalog")) > 0;

    if (catalog)
        return args.isEmpty() ? listCatalog(colour) : usage();
    for (const QString& a : args) {
        if (a.startsWith(QStringLiteral("--")))
            return usage();
    }

    SelectionState selection;
    QString error;
    if (!readSelection(args, selection, &error)) {
        print(stderr, QStringLiteral("ultrasound-compose: %1\n").arg(error));
        return 2;
    }

    QJsonObject texts;
    texts.insert(QStringLiteral("findings"), quickDescription(selection, colour));
    texts.insert(QStringLiteral("impression"), quickConclusion(selection, colour));
    texts.insert(QStringLiteral("remark"), quickRemark(selection));
    print(stdout, QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact)) + u'\n');
    return 0;
}
