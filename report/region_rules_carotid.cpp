// The carotid and vertebral arteries. The disease list holds a right and a
// left entry of each finding; a finding seen on both sides is written once as
// bilateral.

#include "report/region_rules_core.h"
#include "report/rule_text.h"

#include <QStringList>

namespace report {

namespace {

// Whether a finding was picked on the right, the left or both, taken from the region's separate
// right and left list entries.
struct SidedFinding {
    bool right;
    bool left;
    bool any() const { return right || left; }
    bool both() const { return right && left; }
};

SidedFinding sided(const Picks& p, const char* rightEntry, const char* leftEntry)
{
    // Each name must match the catalog spelling exactly; an unlisted name is logged by Picks::has
    // and counts as not picked.
    return {p.has(rightEntry), p.has(leftEntry)};
}

// The same text for a bilateral finding ("双侧…") or one side ("右…"/"左…").
QString sidedText(const SidedFinding& f, const QString& both, const QString& right, const QString& left)
{
    // Both sides are tested first, so a bilateral finding yields only the "双侧" text and never a
    // right or left text as well. With neither side picked, the result is empty.
    if (f.both())
        return both;
    if (f.right)
        return right;
    if (f.left)
        return left;
    return {};
}

QString plaqueText(const SidedFinding& f, const QString& artery, bool colour)
{
    if (!f.any())
        return {};
    const QString who = f.both() ? QStringLiteral("双侧") : (f.right ? QStringLiteral("右") : QStringLiteral("左"));
    // A bilateral plaque is written as several plaques, with a blank for naming the side that
    // holds the larger one; a single side gets one plaque.
    const QString lesion = f.both()
        ? who + artery + QStringLiteral("管壁探及多个低/等/强回声斑块，较大者位于右/左侧，大小mmXmm，")
        : who + artery + QStringLiteral("管壁探及一低/等/强回声斑块，大小mmXmm，");
    // The lumen states and the Doppler alternatives stay in one "//"-separated string for the
    // sonographer to choose from. The CDFI clause and the plain "。" both go to doppler with the
    // colour flag.
    return lesion + QStringLiteral("管腔未见明显狭窄//管腔狭窄率约%//管腔闭塞")
        + doppler(colour,
                  QStringLiteral("，CDFI斑块处彩色血流充盈缺损，PSVcm/s，EDVcm/s//CDFI闭塞段管腔内未见血流信号。"),
                  QStringLiteral("。"));
}

// Builds the text in a fixed order: carotid course, wall, plaques, vertebral course, vertebral
// lesions, steal, then the Doppler closing. It then folds the whole text into one sentence.
Description describeCarotid(const RuleInput& in)
{
    const Picks& p = in.picks;
    const bool colour = in.colourReport;
    const SidedFinding imt = sided(p, "右颈动脉IMT增厚", "左颈动脉IMT增厚");
    const SidedFinding rough = sided(p, "右颈A内膜粗糙", "左颈A内膜粗糙");
    const SidedFinding common = sided(p, "右颈总动脉斑块", "左颈总动脉斑块");
    const SidedFinding internal = sided(p, "右颈内动脉斑块", "左颈内动脉斑块");
    const SidedFinding external = sided(p, "右颈外动脉斑块", "左颈外动脉斑块");
    const SidedFinding small = sided(p, "右椎动脉发育细小", "左椎动脉发育细小");
    const SidedFinding tortuous = sided(p, "右椎动脉扭曲", "左椎动脉扭曲");
    const SidedFinding vertebralPlaque = sided(p, "右椎动脉斑块", "左椎动脉斑块");
    const SidedFinding steal = sided(p, "右锁骨下动脉盗血", "左锁骨下动脉盗血");
    // Plaques of the carotid arteries; a vertebral plaque leaves the carotid
    // walls and lumens reading normal.
    const bool carotidPlaque = common.any() || internal.any() || external.any();

    QString course = QStringLiteral("双侧颈总动脉、颈内动脉及颈外动脉走行正常，管腔内径测值正常，");

    QString wall = sidedText(imt, QStringLiteral("双侧颈动脉内中膜增厚，右侧IMTmm，左侧IMTmm，"),
                             QStringLiteral("右颈动脉内中膜增厚，IMTmm，"), QStringLiteral("左颈动脉内中膜增厚，IMTmm，"))
        + sidedText(rough, QStringLiteral("双侧颈动脉内膜粗糙，回声增强，"), QStringLiteral("右颈动脉内膜粗糙，回声增强，"),
                    QStringLiteral("左颈动脉内膜粗糙，回声增强，"));
    // The normal wall statement appears only when no thickening, roughness or carotid plaque is
    // picked. Otherwise it would contradict the lesion text.
    if (wall.isEmpty() && !carotidPlaque)
        wall = QStringLiteral("管壁光滑，内中膜不厚，");

    QString plaques = plaqueText(common, QStringLiteral("颈总动脉"), colour)
        + plaqueText(internal, QStringLiteral("颈内动脉"), colour)
        + plaqueText(external, QStringLiteral("颈外动脉"), colour);
    // A vertebral plaque alone leaves this normal lumen statement in place, because carotidPlaque
    // counts only the three carotid arteries.
    if (!carotidPlaque)
        plaques = QStringLiteral("管腔内未见明显异常回声，");

    // The vertebral course is one statement for both sides.
    const QString vertebralCourse = sidedText(tortuous, QStringLiteral("双侧椎动脉走行扭曲，"),
                                              QStringLiteral("右椎动脉走行扭曲，左椎动脉走行正常，"),
                                              QStringLiteral("右椎动脉走行正常，左椎动脉走行扭曲，"));
    const QString course2 = vertebralCourse.isEmpty() ? QStringLiteral("双侧椎动脉走行正常，") : vertebralCourse;

    QString vertebral;
    // The flow clause names the same side word as the finding. For example, a right-only pick
    // gives "右椎动脉管径细小，内径mm" followed by "，CDFI右椎动脉…".
    if (small.any()) {
        const QString who = small.both() ? QStringLiteral("双侧") : (small.right ? QStringLiteral("右") : QStringLiteral("左"));
        vertebral = small.both() ? QStringLiteral("双侧椎动脉管径细小，右侧内径mm，左侧内径mm")
                                 : who + QStringLiteral("椎动脉管径细小，内径mm");
        vertebral += doppler(colour, QStringLiteral("，CDFI") + who + QStringLiteral("椎动脉血流信号纤细，血流速度减低。"),
                             QStringLiteral("。"));
    }
    vertebral += plaqueText(vertebralPlaque, QStringLiteral("椎动脉"), colour);

    QString stealText;
    if (steal.any()) {
        const QString who = steal.both() ? QStringLiteral("双侧") : (steal.right ? QStringLiteral("右") : QStringLiteral("左"));
        stealText = who + QStringLiteral("锁骨下动脉起始段管腔狭窄//闭塞")
            + doppler(colour,
                      QStringLiteral("，CDFI") + who
                          + QStringLiteral("椎动脉血流方向部分/完全逆转，呈收缩期切迹//双向//反向血流频谱。"),
                      QStringLiteral("。"));
    }

    // Under colour Doppler the flow of the arteries without a lesion of
    // their own is stated as well, so the report never lacks a Doppler
    // statement for the neck vessels.
    const bool lesionClause = carotidPlaque || vertebralPlaque.any() || small.any() || steal.any();
    // Under a B-mode report the closing stays empty, so the text carries no CDFI statement from
    // this step.
    QString closing;
    if (colour) {
        closing = lesionClause ? QStringLiteral("CDFI余段彩色血流充盈良好。")
                               : QStringLiteral("CDFI双侧颈动脉、椎动脉彩色血流充盈良好，频谱形态未见明显异常。");
    }

    Description d;
    // asOneSentence turns the "。" ending each plaque or steal clause into "，", so the pieces join;
    // the last mark becomes the single final "。".
    d.text = asOneSentence(course + wall + plaques + course2 + vertebral + stealText + closing);
    // Set in both report modes because the text writes its own Doppler clauses whenever it has
    // any.
    d.ownDoppler = true;
    return d;
}

Conclusion concludeCarotid(const RuleInput& in)
{
    const Picks& p = in.picks;
    struct Finding {
        const char* right;
        const char* left;
        const char* both;
        const char* rightPhrase;
        const char* leftPhrase;
    };
    // The table order is the order of the phrases in the impression. Intima thickening comes first
    // and vertebral plaque last.
    static const Finding findings[] = {
        {"右颈动脉IMT增厚", "左颈动脉IMT增厚", "双侧颈动脉内中膜增厚", "右颈动脉内中膜增厚", "左颈动脉内中膜增厚"},
        {"右颈A内膜粗糙", "左颈A内膜粗糙", "双侧颈动脉内膜粗糙", "右颈动脉内膜粗糙", "左颈动脉内膜粗糙"},
        {"右颈总动脉斑块", "左颈总动脉斑块", "双侧颈总动脉附壁斑块", "右颈总动脉附壁斑块", "左颈总动脉附壁斑块"},
        {"右颈内动脉斑块", "左颈内动脉斑块", "双侧颈内动脉附壁斑块", "右颈内动脉附壁斑块", "左颈内动脉附壁斑块"},
        {"右颈外动脉斑块", "左颈外动脉斑块", "双侧颈外动脉附壁斑块", "右颈外动脉附壁斑块", "左颈外动脉附壁斑块"},
        {"右椎动脉发育细小", "左椎动脉发育细小", nullptr, "右椎动脉发育细小", "左椎动脉发育细小"},
        // Steal on both sides is rare but real; both sides are named so
        // that neither finding drops out of the impression.
        {"右锁骨下动脉盗血", "左锁骨下动脉盗血", "双侧锁骨下动脉盗血", "右锁骨下动脉盗血", "左锁骨下动脉盗血"},
        {"右椎动脉扭曲", "左椎动脉扭曲", "双侧椎动脉走行扭曲", "右椎动脉走行扭曲", "左椎动脉走行扭曲"},
        {"右椎动脉斑块", "左椎动脉斑块", "双侧椎动脉附壁斑块", "右椎动脉附壁斑块", "左椎动脉附壁斑块"},
    };

    QString text;
    bool anyRight = false;
    bool anyLeft = false;
    for (const Finding& f : findings) {
        const bool right = p.has(f.right);
        const bool left = p.has(f.left);
        anyRight = anyRight || right;
        anyLeft = anyLeft || left;
        QString phrase;
        if (right && left) {
            // Only the small vertebral artery has no bilateral phrase. Its bilateral wording reads
            // "双椎动脉…" when it opens the impression and "双侧椎动脉…" after an earlier phrase.
            if (f.both)
                phrase = QString::fromUtf8(f.both);
            else // both vertebral arteries small: the house wording differs by place
                phrase = text.isEmpty() ? QStringLiteral("双椎动脉发育细小") : QStringLiteral("双侧椎动脉发育细小");
        } else if (right) {
            phrase = QString::fromUtf8(f.rightPhrase);
        } else if (left) {
            phrase = QString::fromUtf8(f.leftPhrase);
        }
        // Findings picked on neither side add nothing, and no separator is added for them.
        if (phrase.isEmpty())
            continue;
        if (!text.isEmpty())
            text += u'，';
        text += phrase;
    }

    Conclusion c;
    // An impression with no finding stays empty and not produced, rather than holding a bare "。".
    c.produced = !text.isEmpty();
    if (c.produced)
        c.phrase = text + u'。';
    // Names the first side with no picked finding, right before left. When both sides have
    // findings, no side is named.
    if (!anyRight)
        c.healthySideName = QStringLiteral("右侧颈动脉");
    else if (!anyLeft)
        c.healthySideName = QStringLiteral("左侧颈动脉");
    return c;
}

} // namespace

// The two rules live in an anonymous namespace, so this pair of function pointers is the only way
// to reach them.
RegionRules carotidRules()
{
    return {&describeCarotid, &concludeCarotid};
}

} // namespace report
