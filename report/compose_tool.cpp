// ultrasound-compose: composes the three report texts from a selection given
// on the command line, or lists the whole phrase vocabulary for review.
//
//   ultrasound-compose [--b-mode] SELECTION...
//   ultrasound-compose --catalog [--b-mode]

#include "app/command_line_tool.h"
#include "report/findings_catalog.h"
#include "report/quick_compose.h"
#include "report/region_rules.h"
#include "report/selection_text.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

using namespace report;

const app::CommandLineTool& tool()
{
    static const app::CommandLineTool t(u"ultrasound-compose"_s,
                                   u"ultrasound-compose [--b-mode] 选择...\n"
                                   "      ultrasound-compose --catalog [--b-mode]\n"
                                   "按快捷按钮的写法组成超声所见、超声提示和备注，以一个 JSON 对象输出。\n"
                                   "选择：部位名（勾选、正常），或 部位=疾病1,疾病2,…（疾病用列表名或代码）。\n"
                                   "--b-mode  B超报告（不写彩色多普勒的句子）；默认为彩超报告。\n"
                                   "--catalog 列出每个部位的正常描述和每种疾病的所见与提示，供审阅。\n"
                                   "退出码：0 成功，2 参数有误。"_s);
    return t;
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
            out += u"  （尚无措辞规则）\n"_s;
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
    app::CommandLineTool::writeOut(out);
    return app::CommandLineTool::Succeeded;
}

} // namespace

int main(int argc, char* argv[])
{
    tool();
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (app::CommandLineTool::asksForHelp(args))
        return tool().help();
    const bool colour = !args.removeAll(u"--b-mode"_s);
    const bool catalog = args.removeAll(u"--catalog"_s) > 0;

    if (catalog)
        return args.isEmpty() ? listCatalog(colour) : tool().badArguments(u"--catalog 不接受选择。"_s);
    if (args.isEmpty())
        return tool().badArguments(QStringList());
    for (const QString& a : args) {
        if (a.startsWith(u"--"_s))
            return tool().badArguments(u"不认识的选项：%1"_s.arg(a));
    }

    SelectionState selection;
    QString error;
    if (!readSelection(args, selection, &error))
        return tool().badArguments(error);

    QJsonObject texts;
    texts.insert(u"findings"_s, quickDescription(selection, colour));
    texts.insert(u"impression"_s, quickConclusion(selection, colour));
    texts.insert(u"remark"_s, quickRemark(selection));
    app::CommandLineTool::writeOut(QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact)) + u'\n');
    return app::CommandLineTool::Succeeded;
}
