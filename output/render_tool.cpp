// ultrasound-render INPUT.json OUTPUT.pdf|OUTPUT.jpg|OUTPUT.png
// ultrasound-render --example
// Draws one report from its values: the printed page as a PDF (16K or A4), or
// the report picture as a JPEG, through the same drawing routine the
// workstation prints and exports with. For reprinting from another system's
// data and for checking the layout without a window. Every key of the input is
// checked before anything is drawn, so a typing error in a script is named
// instead of printing a report with a blank field.

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

#include "app/app_resources.h"
#include "app/command_line_tool.h"
#include "output/report_painter.h"
#include "output/report_pictures.h"

using namespace Qt::StringLiterals;

namespace {

// The same keys as kKeys, each with a value that passes checkInput, printed by --example as a
// template.
const char* exampleInput()
{
    return R"({
  "title": "XX医院超声影像报告单",
  "paper": "16k",
  "name": "张三",
  "sex": "男",
  "age": "45",
  "ageUnit": "岁",
  "addressTitle": "住院号",
  "address": "20240307",
  "department": "内科",
  "findings": "肝脏大小形态正常，包膜光滑，实质回声均匀。",
  "impression": "1、肝未见明显异常声像。",
  "remark": "",
  "date": "2024-03-07",
  "referringDoctor": "李四",
  "examiningDoctor": "王五",
  "review": false,
  "picture": "",
  "logo": {"mode": "默认", "file": "", "tbhy": 0, "tbzy": 0, "tbzk": 0, "tbzg": 0}
}
)";
}

// Built on the first call and kept for the run; holds the help text, which also lists the exit
// codes.
const app::CommandLineTool& tool()
{
    static const app::CommandLineTool t(
        u"ultrasound-render"_s,
        u"ultrasound-render 输入.json 输出.pdf|输出.jpg|输出.png\n"
        "      ultrasound-render --example\n"
        "用工作站打印和导出报告的同一画法画出一份报告：.pdf 为打印页（16开或A4），.jpg 为桌面导出的报告图片。\n"
        "--example 输出一份写全所有键的输入。不认识的键、类型或取值不对的键、不存在的日期都会被拒绝。\n"
        "退出码：0 成功，1 文件无法读写，2 参数或输入有误。"_s);
    return t;
}

// The keys of an input and what each may hold.
enum class Kind { Text, Sex, AgeUnit, AddressTitle, Paper, Date, Flag, Logo };

// One known top-level key and the kind of check checkInput gives its value.
struct Key {
    const char16_t* name;
    Kind kind;
};

// Every key an input may hold; any other key is refused as unknown. Only "date" must be present;
// all other keys may be left out.
constexpr Key kKeys[] = {
    {u"title", Kind::Text},           {u"paper", Kind::Paper},        {u"name", Kind::Text},
    {u"sex", Kind::Sex},              {u"age", Kind::Text},           {u"ageUnit", Kind::AgeUnit},
    {u"addressTitle", Kind::AddressTitle}, {u"address", Kind::Text},  {u"department", Kind::Text},
    {u"findings", Kind::Text},        {u"impression", Kind::Text},    {u"remark", Kind::Text},
    {u"date", Kind::Date},            {u"referringDoctor", Kind::Text}, {u"examiningDoctor", Kind::Text},
    {u"review", Kind::Flag},          {u"picture", Kind::Text},       {u"logo", Kind::Logo},
};

const QStringList& allowed(Kind kind)
{
    // An empty text is allowed for sex, age unit and address title, but not for paper or logo
    // mode.
    static const QStringList sexes{u""_s, u"男"_s, u"女"_s};
    static const QStringList units{u""_s, u"岁"_s, u"月"_s, u"天"_s};
    static const QStringList titles{u""_s, u"地址"_s, u"住院号"_s, u"门诊号"_s, u"床号"_s, u"部位"_s};
    static const QStringList papers{u"16k"_s, u"a4"_s};
    static const QStringList logoModes{u"默认"_s, u"自选"_s, u"不显"_s};
    // Text, date and flag keys have no list of values; checkInput checks their type instead.
    static const QStringList none;
    switch (kind) {
    case Kind::Sex: return sexes;
    case Kind::AgeUnit: return units;
    case Kind::AddressTitle: return titles;
    case Kind::Paper: return papers;
    case Kind::Logo: return logoModes;
    case Kind::Text:
    case Kind::Date:
    case Kind::Flag: break;
    }
    return none;
}

// Joins values for a fault message, e.g. {"", "男", "女"} becomes 空、“男”、“女”.
QString quoted(const QStringList& values)
{
    QStringList shown;
    for (const QString& v : values)
        shown << (v.isEmpty() ? u"空"_s : u"“"_s + v + u"”"_s);
    return shown.join(u"、"_s);
}

const char16_t* const kLogoOffsets[] = {u"tbhy", u"tbzy", u"tbzk", u"tbzg"};

// Every fault of the logo object, each named by its key.
void checkLogo(const QJsonValue& value, QStringList& faults)
{
    if (!value.isObject()) {
        faults << u"键“logo”应为一个对象，如 {\"mode\": \"默认\"}。"_s;
        return;
    }
    const QJsonObject logo = value.toObject();
    // Each key of the object is checked on its own, so several faults can be reported in one run.
    for (auto it = logo.begin(); it != logo.end(); ++it) {
        const QString key = it.key();
        const QJsonValue v = it.value();
        if (key == u"mode"_s) {
            if (!v.isString() || !allowed(Kind::Logo).contains(v.toString()))
                faults << u"键“logo.mode”只能是%1。"_s.arg(quoted(allowed(Kind::Logo)));
        } else if (key == u"file"_s) {
            if (!v.isString())
                faults << u"键“logo.file”应为文本（图片文件的路径）。"_s;
        } else if (std::any_of(std::begin(kLogoOffsets), std::end(kLogoOffsets),
                               [&](const char16_t* k) { return key == QStringView(k); })) {
            // JSON numbers are doubles: 3 and 3.0 pass, 2.5 fails the floor test, 100001 fails the
            // bound, and isDouble refuses any non-number.
            const double d = v.toDouble(0.5);
            if (!v.isDouble() || d != std::floor(d) || std::abs(d) > 100000)
                faults << u"键“logo.%1”应为整数（单位0.01毫米，绝对值不超过100000）。"_s.arg(key);
        } else {
            faults << u"不认识的键“logo.%1”。"_s.arg(key);
        }
    }
    // A missing mode reads as empty here, so only an explicit "自选" needs a file. A non-text file
    // also reads as empty and adds this line after its type fault.
    if (logo.value(u"mode"_s).toString() == u"自选"_s && logo.value(u"file"_s).toString().isEmpty())
        faults << u"自选标志需要在“logo.file”中给出图片文件。"_s;
}

// Every fault of the input, one line each; empty when it can be drawn.
QStringList checkInput(const QJsonObject& json)
{
    QStringList faults;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        // Linear search by name through the eighteen entries of kKeys.
        const auto known = std::find_if(std::begin(kKeys), std::end(kKeys),
                                        [&](const Key& k) { return key == QStringView(k.name); });
        if (known == std::end(kKeys)) {
            faults << u"不认识的键“%1”。"_s.arg(key);
            continue;
        }
        switch (known->kind) {
        case Kind::Logo:
            checkLogo(value, faults);
            break;
        case Kind::Flag:
            if (!value.isBool())
                faults << u"键“%1”应为 true 或 false。"_s.arg(key);
            break;
        case Kind::Date:
            if (!value.isString())
                faults << u"键“date”应为文本形式的日期，如 \"2024-03-07\"。"_s;
            else if (!QDate::fromString(value.toString(), u"yyyy-MM-dd"_s).isValid())
                faults << u"键“date”的值“%1”不是一个存在的日期（写法为 年-月-日，如 2024-03-07）。"_s.arg(value.toString());
            break;
        case Kind::Text:
            if (!value.isString())
                faults << u"键“%1”应为文本。"_s.arg(key);
            break;
        case Kind::Paper:
            // Paper is compared in lower case, so "A4" and "16K" pass as well.
            if (!value.isString() || !allowed(Kind::Paper).contains(value.toString().toLower()))
                faults << u"键“paper”只能是%1。"_s.arg(quoted(allowed(Kind::Paper)));
            break;
        case Kind::Sex:
        case Kind::AgeUnit:
        case Kind::AddressTitle:
            if (!value.isString() || !allowed(known->kind).contains(value.toString()))
                faults << u"键“%1”只能是%2。"_s.arg(key, quoted(allowed(known->kind)));
            break;
        }
    }
    // Reported after the key loop, so a missing date is listed along with every other fault.
    if (!json.contains(u"date"_s))
        faults << u"缺少键“date”（检查日期，如 \"2024-03-07\"）。"_s;
    return faults;
}

} // namespace

int main(int argc, char** argv)
{
    // Builds the tool's static description on the first call, before the application object
    // exists.
    tool();
    // Fonts need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // mid(1) drops the program's own path.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (app::CommandLineTool::asksForHelp(args))
        return tool().help();
    // "--example" counts only as the sole argument; beside anything else it falls through to the
    // argument count check.
    if (args.size() == 1 && args.first() == u"--example"_s) {
        app::CommandLineTool::writeOut(QString::fromUtf8(exampleInput()));
        return app::CommandLineTool::Succeeded;
    }
    if (args.size() != 2)
        return tool().badArguments(args.isEmpty() ? QStringList() : QStringList{u"需要一个输入文件和一个输出文件。"_s});
    const QString target = args.at(1);
    // The output format follows the target's suffix alone, in any letter case; ".jpeg" is taken as
    // JPEG too.
    const bool pdf = target.endsWith(u".pdf"_s, Qt::CaseInsensitive);
    const bool png = target.endsWith(u".png"_s, Qt::CaseInsensitive);
    const bool jpeg = target.endsWith(u".jpg"_s, Qt::CaseInsensitive) || target.endsWith(u".jpeg"_s, Qt::CaseInsensitive);
    if (!pdf && !png && !jpeg)
        return tool().badArguments(u"输出文件的名称要以 .pdf、.jpg 或 .png 结尾：%1"_s.arg(target));

    QFile input(args.at(0));
    if (!input.open(QIODevice::ReadOnly))
        return tool().failed(u"无法读取输入文件“%1”。"_s.arg(args.at(0)));
    // A report's input is a few KB (a picture is named, not included).
    constexpr qint64 kLongestInput = 4 * 1024 * 1024;
    // Reading one byte past the limit tells a file of exactly 4 MB from a longer one, without
    // reading all of it.
    const QByteArray text = input.read(kLongestInput + 1);
    if (text.size() > kLongestInput)
        return tool().badArguments(u"输入文件“%1”超过4 MB，不是一份报告的内容，没有读取。"_s.arg(args.at(0)));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return tool().badArguments(
            u"输入文件“%1”不是有效的 JSON（错在第%2个字节附近）。"_s.arg(args.at(0)).arg(error.offset + 1));
    if (!document.isObject())
        return tool().badArguments(u"输入文件“%1”应为一个 JSON 对象 {…}，每个键是报告的一项。"_s.arg(args.at(0)));
    const QJsonObject json = document.object();
    const QStringList faults = checkInput(json);
    if (!faults.isEmpty())
        return tool().badArguments(faults);

    output::ReportValues values;
    values.title = json.value(u"title"_s).toString();
    app::Examination& exam = values.examination;
    // A missing key yields an empty string through toString.
    const auto textOf = [&](const char16_t* key) { return json.value(QString::fromUtf16(key)).toString(); };
    exam.name = textOf(u"name");
    // The check lets only "男", "女" or an empty text through, so value_or supplies Unknown for
    // empty.
    exam.sex = app::sexFromCaption(textOf(u"sex")).value_or(app::Sex::Unknown);
    exam.age = textOf(u"age");
    // Checked above: an empty unit or title is the one the form starts with.
    exam.ageUnit = app::ageUnitFromCaption(textOf(u"ageUnit")).value_or(app::AgeUnit::Years);
    exam.addressTitle = app::addressTitleFromCaption(textOf(u"addressTitle")).value_or(app::AddressTitle::Address);
    exam.address = textOf(u"address");
    exam.department = textOf(u"department");
    exam.findings = textOf(u"findings");
    exam.impression = textOf(u"impression");
    exam.remark = textOf(u"remark");
    // Midnight of the date; the check above already proved the date valid.
    exam.time = QDateTime(QDate::fromString(textOf(u"date"), u"yyyy-MM-dd"_s), QTime(0, 0));
    exam.referringDoctor = textOf(u"referringDoctor");
    exam.examiningDoctor = textOf(u"examiningDoctor");
    // A missing "review" reads as false.
    values.reviewEnabled = json.value(u"review"_s).toBool();

    QStringList unreadable;
    const QString picture = json.value(u"picture"_s).toString();
    // Picture and logo failures are collected, so both are named in one run before anything is
    // drawn.
    if (!picture.isEmpty() && !values.picture.load(picture))
        unreadable << u"图片“%1”无法读取或不是图片。"_s.arg(picture);
    const QJsonObject logo = json.value(u"logo"_s).toObject();
    // The default applies when "logo" or its "mode" is missing, giving the built-in logo; "不显"
    // leaves values.logo null.
    const QString mode = logo.value(u"mode"_s).toString(u"默认"_s);
    if (mode == u"默认"_s) {
        values.logo = app::builtInLogo();
    } else if (mode == u"自选"_s) {
        const QString file = logo.value(u"file"_s).toString();
        if (!values.logo.load(file))
            unreadable << u"标志图片“%1”无法读取或不是图片。"_s.arg(file);
        // Offsets apply only to an own logo; a missing offset reads as 0 through toInt.
        values.logoPlacement = {true, logo.value(u"tbhy"_s).toInt(), logo.value(u"tbzy"_s).toInt(),
                                logo.value(u"tbzk"_s).toInt(), logo.value(u"tbzg"_s).toInt()};
    }
    if (!unreadable.isEmpty())
        return tool().failed(unreadable);

    // A reason from reportTooLongReason is refused as an input fault before any output file is
    // written.
    if (const QString tooLong = output::reportTooLongReason(values); !tooLong.isEmpty())
        return tool().badArguments(tooLong);
    if (pdf) {
        // A missing paper reads as 16K; letter case is ignored, as in the check.
        const output::Paper paper = json.value(u"paper"_s).toString().toLower() == u"a4"_s ? output::Paper::A4
                                                                                        : output::Paper::Sixteenmo;
        QString reason;
        if (!output::writeReportPdf(target, paper, values, &reason))
            return tool().failed(reason);
        return app::CommandLineTool::Succeeded;
    }
    // The desktop export is a JPEG at quality 100; PNG is for looking at the
    // layout without compression. Texts too long for one picture go on in
    // "<name>-2.jpg" and so on, as the desktop export writes them.
    const QList<QImage> pictures = output::renderReportPictures(values);
    for (int i = 0; i < pictures.size(); ++i) {
        // The first picture takes the target's name; later ones are numbered from 2 by
        // continuedPicturePath.
        const QString file = i == 0 ? target : output::continuedPicturePath(target, i + 1);
        QString why;
        // "png" only for a .png target; .jpg and .jpeg both write "jpg". The loop stops at the
        // first failed write, keeping files already written.
        if (!output::writeReportPicture(file, pictures.at(i), &why, png ? "png" : "jpg"))
            return tool().failed(u"无法写入“%1”：%2。"_s.arg(file, why));
    }
    return app::CommandLineTool::Succeeded;
}
