// ultrasound-render INPUT.json OUTPUT.pdf|OUTPUT.jpg|OUTPUT.png
// Draws one report from its values: the printed page as a PDF (16K or A4), or
// the report picture as a JPEG, through the same drawing routine the
// workstation prints and exports with. For reprinting from another system's
// data and for checking the layout without a window.

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "app/app_resources.h"
#include "output/report_painter.h"

using namespace Qt::StringLiterals;

namespace {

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

void fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 1 && args.first() == u"--example"_s) {
        std::fputs(exampleInput(), stdout);
        return 0;
    }
    if (args.size() != 2) {
        fail(u"usage: ultrasound-render INPUT.json OUTPUT.pdf|OUTPUT.jpg\n       ultrasound-render --example"_s);
        return 2;
    }

    QFile input(args.at(0));
    if (!input.open(QIODevice::ReadOnly)) {
        fail(u"cannot read %1"_s.arg(args.at(0)));
        return 1;
    }
    // A report's input is a few KB (a picture is named, not included).
    constexpr qint64 kLongestInput = 4 * 1024 * 1024;
    const QByteArray text = input.read(kLongestInput + 1);
    if (text.size() > kLongestInput) {
        fail(u"%1: input over 4 MB, not a report (refused)"_s.arg(args.at(0)));
        return 2;
    }
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(text, &error).object();
    if (error.error != QJsonParseError::NoError) {
        fail(u"%1: %2"_s.arg(args.at(0), error.errorString()));
        return 2;
    }

    output::ReportValues values;
    values.title = json.value(u"title"_s).toString();
    values.name = json.value(u"name"_s).toString();
    values.sex = json.value(u"sex"_s).toString();
    values.age = json.value(u"age"_s).toString() + json.value(u"ageUnit"_s).toString();
    values.addressTitle = json.value(u"addressTitle"_s).toString();
    values.address = json.value(u"address"_s).toString();
    values.department = json.value(u"department"_s).toString();
    values.findings = json.value(u"findings"_s).toString();
    values.impression = json.value(u"impression"_s).toString();
    values.remark = json.value(u"remark"_s).toString();
    values.date = QDate::fromString(json.value(u"date"_s).toString(), Qt::ISODate);
    values.referringDoctor = json.value(u"referringDoctor"_s).toString();
    values.examiningDoctor = json.value(u"examiningDoctor"_s).toString();
    values.reviewEnabled = json.value(u"review"_s).toBool();
    const QString picture = json.value(u"picture"_s).toString();
    if (!picture.isEmpty() && !values.picture.load(picture)) {
        fail(u"%1 is not a picture"_s.arg(picture));
        return 1;
    }
    const QJsonObject logo = json.value(u"logo"_s).toObject();
    const QString mode = logo.value(u"mode"_s).toString(u"默认"_s);
    if (mode == u"默认"_s) {
        values.logo = builtInLogo();
    } else if (mode == u"自选"_s) {
        values.logo.load(logo.value(u"file"_s).toString()); // not a picture: no logo
        values.logoPlacement = {true, logo.value(u"tbhy"_s).toInt(), logo.value(u"tbzy"_s).toInt(),
                                logo.value(u"tbzk"_s).toInt(), logo.value(u"tbzg"_s).toInt()};
    }

    const QString target = args.at(1);
    if (const QString tooLong = output::reportTooLongReason(values); !tooLong.isEmpty()) {
        fail(tooLong);
        return 2;
    }
    if (target.endsWith(u".pdf"_s, Qt::CaseInsensitive)) {
        const output::Paper paper =
            json.value(u"paper"_s).toString().compare(u"a4"_s, Qt::CaseInsensitive) == 0 ? output::Paper::A4
                                                                                       : output::Paper::Sixteenmo;
        QString reason;
        if (!output::writeReportPdf(target, paper, values, &reason)) {
            fail(reason);
            return 1;
        }
        return 0;
    }
    const bool png = target.endsWith(u".png"_s, Qt::CaseInsensitive);
    if (png || target.endsWith(u".jpg"_s, Qt::CaseInsensitive) || target.endsWith(u".jpeg"_s, Qt::CaseInsensitive)) {
        // The desktop export is a JPEG at quality 100; PNG is for looking
        // at the layout without compression.
        if (!output::renderReportPicture(values).save(target, png ? "PNG" : "JPG", 100)) {
            fail(u"cannot write %1"_s.arg(target));
            return 1;
        }
        return 0;
    }
    fail(u"the output must end in .pdf, .jpg or .png"_s);
    return 2;
}
