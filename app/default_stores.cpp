/*
 * Builds the stores written when a personal template or note store is missing. Each line is ended
 * with CR LF and the whole text is encoded with gbk::encode. Lines are grouped under bracketed
 * section headers, and each entry is written as name=text.
 */
#include "app/default_stores.h"

#include <QString>
#include <QStringList>

#include "app/gbk_text.h"

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The last line also gets CR LF, so {"a", "b"} becomes "a\r\nb\r\n" before encoding.
QByteArray linesToStore(std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* l : lines) {
        // The literals are UTF-8 source text, so they are decoded with fromUtf8 before being
        // re-encoded as GBK.
        text += QString::fromUtf8(l);
        text += u"\r\n"_s;
    }
    return gbk::encode(text);
}

} // namespace

QByteArray defaultTemplateStore()
{
    return linesToStore({
        "[肝脏]",
        "正常=肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝内管状结构无扩张，门脉主干内径mm，胆总管内径mm。CDFI：上述脏器未探及异常血流信号。★◎◆肝未见明显异常声像。",
        "肝囊肿=肝叶实质内探及一类圆形薄壁囊肿，大小mmXmmXmm，内透声好，后方回声增强，CDFI囊肿内无彩色血流信号。★◎◆肝囊肿。",
        "[胆囊]",
        "正常=★◎◆",
        "胆囊结石=胆囊内见一高回声团伴声影，大小mmXmm，随体位移动。★◎◆胆囊结石。",
        "[胰腺]",
        "正常=胰腺形态大小正常，轮廓规整，实质回声均匀，主胰管无扩张，胰周动静脉走行正常。★◎◆胰腺未见明显异常声像。",
        "胰腺未显示=胰腺因胃肠气干扰未显示。★◎◆胰腺因胃肠气干扰未显示。",
        "水肿型胰腺炎=胰腺弥漫性增大，胰头mm，胰体mm，胰尾mm，边缘光滑清晰，实质回声均匀减低，主胰管无扩张，胰周未见异常回声。★◎◆水肿型胰腺炎。",
    });
}

QByteArray defaultNoteStore()
{
    // The two notes are the general caveat and the pregnancy caveat of the
    // quick remark.
    return linesToStore({
        "[个人备注]",
        "普通器官备注=肥胖者及部分老年人组织透声性差可能明显影响图像清晰度。消瘦、畸形、胃肠胀气、腹肌紧张、行动不便、不配合等可增加超声扫查盲区。某些脏器如胆囊管、输尿管、输卵管、阑尾通常不能显示，仅明显肿大扩张时方可能显示。含气空腔脏器如胃肠多不能显示，填充液体排空气体后方可显示。胆囊、胰腺建议空腹检查。膀胱、前列腺、子宫附件建议充盈膀胱后检查。",
        "中、晚孕备注=胎方位、胎心、脐带绕颈、羊水量仅反映探查时的情况。受胎儿体位、透声条件等因素限制未能完全探查到胎儿颅内细微结构及五官（双眼、双耳、鼻、口唇）、手指、脚趾等小器官细微结构情况。胆脾胰尚未能清楚显示。双肾受体位、遮挡等因素影响不能保证同时探及。孕18周后因各种影响因素不能保证所检查项目均能完整检查到。孕30周后因宫内拥挤等因素，未能保证完整探查到四肢情况。心脏畸形不能完全排除。",
    });
}

} // namespace app
