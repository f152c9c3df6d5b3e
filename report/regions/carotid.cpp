// The carotid and vertebral arteries. The disease list holds a right and a
// left entry of each finding; a finding seen on both sides is written once as
// bilateral.

#include "report/regions/region.h"
#include "report/regions/assembly.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

struct SidedFinding {
    bool right;
    bool left;
    bool any() const { return right || left; }
    bool both() const { return right && left; }
};

// Each side is looked up on its own, so a right entry never hides or implies the left one. For
// example, only 左椎动脉扭曲 gives {false, true}.
SidedFinding sided(const RuleInput& in, const QString& rightEntry, const QString& leftEntry)
{
    return {has(in, rightEntry), has(in, leftEntry)};
}

// The same text for a bilateral finding ("双侧…") or one side ("右…"/"左…").
QString sidedText(const SidedFinding& f, const QString& both, const QString& right, const QString& left)
{
    // Bilateral is tested first, so a finding on both sides gets the "双侧" wording and never the
    // right one. The empty result for neither side tells callers to write their normal wording
    // instead (see the course and wall slots).
    if (f.both())
        return both;
    if (f.right)
        return right;
    if (f.left)
        return left;
    return {};
}

// Returns an empty RuleText when neither side was picked, so the three carotid calls can be added
// together unconditionally.
RuleText plaqueText(const SidedFinding& f, const QString& artery, const RuleInput& in)
{
    if (!f.any())
        return {};
    // The bilateral wording speaks of several plaques with the larger one's side left to fill in.
    // The one-sided wording describes a single plaque.
    const QString who = f.both() ? u"双侧"_s : (f.right ? u"右"_s : u"左"_s);
    const QString lesion = f.both()
        ? who + artery + u"管壁探及多个低/等/强回声斑块，较大者位于右/左侧，大小mmXmm，"_s
        : who + artery + u"管壁探及一低/等/强回声斑块，大小mmXmm，"_s;
    // The lumen wording is shared by every artery. The closing is either the CDFI clause or a bare
    // stop, whichever doppler yields for this input.
    return lesion + u"管腔未见明显狭窄//管腔狭窄率约%//管腔闭塞"_s
        + doppler(in,
                  u"，CDFI斑块处彩色血流充盈缺损，PSVcm/s，EDVcm/s//CDFI闭塞段管腔内未见血流信号。"_s,
                  u"。"_s);
}

// Seven slots are joined in a fixed order: carotid course, wall, plaques, vertebral course,
// vertebral lesions, subclavian steal and the Doppler closing. Each slot is empty or falls back to
// its normal wording on its own.
Description describeCarotid(const RuleInput& in)
{
    const SidedFinding imt = sided(in, u"右颈动脉IMT增厚"_s, u"左颈动脉IMT增厚"_s);
    const SidedFinding rough = sided(in, u"右颈A内膜粗糙"_s, u"左颈A内膜粗糙"_s);
    const SidedFinding common = sided(in, u"右颈总动脉斑块"_s, u"左颈总动脉斑块"_s);
    const SidedFinding internal = sided(in, u"右颈内动脉斑块"_s, u"左颈内动脉斑块"_s);
    const SidedFinding external = sided(in, u"右颈外动脉斑块"_s, u"左颈外动脉斑块"_s);
    const SidedFinding small = sided(in, u"右椎动脉发育细小"_s, u"左椎动脉发育细小"_s);
    const SidedFinding tortuous = sided(in, u"右椎动脉扭曲"_s, u"左椎动脉扭曲"_s);
    const SidedFinding vertebralPlaque = sided(in, u"右椎动脉斑块"_s, u"左椎动脉斑块"_s);
    const SidedFinding steal = sided(in, u"右锁骨下动脉盗血"_s, u"左锁骨下动脉盗血"_s);
    // Plaques of the carotid arteries; a vertebral plaque leaves the carotid
    // walls and lumens reading normal.
    const bool carotidPlaque = common.any() || internal.any() || external.any();

    QString course = u"双侧颈总动脉、颈内动脉及颈外动脉走行正常，管腔内径测值正常，"_s;

    QString wall = sidedText(imt, u"双侧颈动脉内中膜增厚，右侧IMTmm，左侧IMTmm，"_s,
                             u"右颈动脉内中膜增厚，IMTmm，"_s, u"左颈动脉内中膜增厚，IMTmm，"_s)
        + sidedText(rough, u"双侧颈动脉内膜粗糙，回声增强，"_s, u"右颈动脉内膜粗糙，回声增强，"_s,
                    u"左颈动脉内膜粗糙，回声增强，"_s);
    // The smooth-wall sentence is kept out when any carotid plaque is present, because the plaque
    // sentence is itself about the wall. For example, with only 右颈内动脉斑块 picked, the wall slot
    // stays empty and the plaque sentence begins "右颈内动脉管壁探及一…".
    if (wall.isEmpty() && !carotidPlaque)
        wall = u"管壁光滑，内中膜不厚，"_s;

    RuleText plaques = plaqueText(common, u"颈总动脉"_s, in)
        + plaqueText(internal, u"颈内动脉"_s, in)
        + plaqueText(external, u"颈外动脉"_s, in);
    // This replacement only fires when all three plaqueText calls returned empty, so no plaque
    // wording is ever lost.
    if (!carotidPlaque)
        plaques = u"管腔内未见明显异常回声，"_s;

    // The vertebral course is one statement for both sides.
    const QString vertebralCourse = sidedText(tortuous, u"双侧椎动脉走行扭曲，"_s,
                                              u"右椎动脉走行扭曲，左椎动脉走行正常，"_s,
                                              u"右椎动脉走行正常，左椎动脉走行扭曲，"_s);
    // The empty result of sidedText for no tortuosity is what selects the normal vertebral course.
    const QString course2 = vertebralCourse.isEmpty() ? u"双侧椎动脉走行正常，"_s : vertebralCourse;

    RuleText vertebral;
    if (small.any()) {
        // Smallness on both sides gets two diameter blanks, one per side. One side gets a single
        // blank. The same side word is repeated in the CDFI clause.
        const QString who = small.both() ? u"双侧"_s : (small.right ? u"右"_s : u"左"_s);
        vertebral = small.both() ? u"双侧椎动脉管径细小，右侧内径mm，左侧内径mm"_s
                                 : who + u"椎动脉管径细小，内径mm"_s;
        vertebral += doppler(in, u"，CDFI"_s + who + u"椎动脉血流信号纤细，血流速度减低。"_s,
                             u"。"_s);
    }
    // A vertebral plaque is appended after the smallness sentence, so it also appears when neither
    // vertebral artery is small.
    vertebral += plaqueText(vertebralPlaque, u"椎动脉"_s, in);

    RuleText stealText;
    if (steal.any()) {
        const QString who = steal.both() ? u"双侧"_s : (steal.right ? u"右"_s : u"左"_s);
        // The steal sentence names the subclavian artery of the picked side, while its Doppler
        // clause speaks of that side's vertebral flow.
        stealText = who + u"锁骨下动脉起始段管腔狭窄//闭塞"_s
            + doppler(in,
                      u"，CDFI"_s + who
                          + u"椎动脉血流方向部分/完全逆转，呈收缩期切迹//双向//反向血流频谱。"_s,
                      u"。"_s);
    }

    // Under colour Doppler the flow of the arteries without a lesion of
    // their own is stated as well, so the report never lacks a Doppler
    // statement for the neck vessels.
    const bool lesionClause = carotidPlaque || vertebralPlaque.any() || small.any() || steal.any();
    // The empty alternative means nothing is appended when doppler does not take the CDFI wording.
    // With any lesion clause present, only the rest of the vessels are called well filled.
    const RuleText closing = doppler(in,
                                     lesionClause ? u"CDFI余段彩色血流充盈良好。"_s
                                                  : u"CDFI双侧颈动脉、椎动脉彩色血流充盈良好，频谱形态未见明显异常。"_s,
                                     QString());
    return finish(course + wall + plaques + course2 + vertebral + stealText + closing, true);
}

// healthySideName stays empty when findings were picked on both sides.
struct CarotidConclusion {
    Conclusion conclusion;
    QString healthySideName;
};

// A single pass over the table builds the impression phrase and notes which sides had any finding,
// which is what the healthy-side name is chosen from.
CarotidConclusion concludeCarotidSides(const RuleInput& in)
{
    struct Finding {
        QString right;
        QString left;
        QString both; // empty: the wording depends on the place
        QString rightPhrase;
        QString leftPhrase;
    };
    // The row order here, not the order of the disease list, sets the order of phrases in the
    // impression.
    static const Finding findings[] = {
        {u"右颈动脉IMT增厚"_s, u"左颈动脉IMT增厚"_s, u"双侧颈动脉内中膜增厚"_s, u"右颈动脉内中膜增厚"_s, u"左颈动脉内中膜增厚"_s},
        {u"右颈A内膜粗糙"_s, u"左颈A内膜粗糙"_s, u"双侧颈动脉内膜粗糙"_s, u"右颈动脉内膜粗糙"_s, u"左颈动脉内膜粗糙"_s},
        {u"右颈总动脉斑块"_s, u"左颈总动脉斑块"_s, u"双侧颈总动脉附壁斑块"_s, u"右颈总动脉附壁斑块"_s, u"左颈总动脉附壁斑块"_s},
        {u"右颈内动脉斑块"_s, u"左颈内动脉斑块"_s, u"双侧颈内动脉附壁斑块"_s, u"右颈内动脉附壁斑块"_s, u"左颈内动脉附壁斑块"_s},
        {u"右颈外动脉斑块"_s, u"左颈外动脉斑块"_s, u"双侧颈外动脉附壁斑块"_s, u"右颈外动脉附壁斑块"_s, u"左颈外动脉附壁斑块"_s},
        {u"右椎动脉发育细小"_s, u"左椎动脉发育细小"_s, {}, u"右椎动脉发育细小"_s, u"左椎动脉发育细小"_s},
        // Steal on both sides is rare but real; both sides are named so
        // that neither finding drops out of the impression.
        {u"右锁骨下动脉盗血"_s, u"左锁骨下动脉盗血"_s, u"双侧锁骨下动脉盗血"_s, u"右锁骨下动脉盗血"_s, u"左锁骨下动脉盗血"_s},
        {u"右椎动脉扭曲"_s, u"左椎动脉扭曲"_s, u"双侧椎动脉走行扭曲"_s, u"右椎动脉走行扭曲"_s, u"左椎动脉走行扭曲"_s},
        {u"右椎动脉斑块"_s, u"左椎动脉斑块"_s, u"双侧椎动脉附壁斑块"_s, u"右椎动脉附壁斑块"_s, u"左椎动脉附壁斑块"_s},
    };

    QString text;
    bool anyRight = false;
    bool anyLeft = false;
    for (const Finding& f : findings) {
        const bool right = has(in, f.right);
        const bool left = has(in, f.left);
        anyRight = anyRight || right;
        anyLeft = anyLeft || left;
        QString phrase;
        // Only the small-vertebral row has an empty bilateral phrase. Its wording depends on
        // whether it opens the text. Alone it gives "双椎动脉发育细小。"; after 右颈动脉IMT增厚 it gives
        // "右颈动脉内中膜增厚，双侧椎动脉发育细小。".
        if (right && left) {
            if (!f.both.isEmpty())
                phrase = f.both;
            else // both vertebral arteries small: the house wording differs by place
                phrase = text.isEmpty() ? u"双椎动脉发育细小"_s : u"双侧椎动脉发育细小"_s;
        } else if (right) {
            phrase = f.rightPhrase;
        } else if (left) {
            phrase = f.leftPhrase;
        }
        if (phrase.isEmpty())
            continue;
        // Phrases are separated by a full-width comma, and a single stop is added once the list is
        // complete.
        if (!text.isEmpty())
            text += u'，';
        text += phrase;
    }

    CarotidConclusion c;
    // With no row picked, produced is false and the phrase is left unset.
    c.conclusion.produced = !text.isEmpty();
    if (c.conclusion.produced)
        c.conclusion.phrase = text + u'。';
    // The right side is named first when neither side has a finding. With findings on both sides
    // no name is set.
    if (!anyRight)
        c.healthySideName = u"右侧颈动脉"_s;
    else if (!anyLeft)
        c.healthySideName = u"左侧颈动脉"_s;
    return c;
}

Conclusion concludeCarotid(const RuleInput& in)
{
    return concludeCarotidSides(in).conclusion;
}

// ---------------------------------------------------------------- normal texts

QString normal(int, NormalCase, bool colour)
{
    // The region number and case are ignored. The colour flag adds the CDFI sentence, and the text
    // always ends with a CRLF.
    return u"双侧颈总动脉、颈内动脉及颈外动脉和椎动脉走行正常，管腔内径测值正常，管壁光滑，"
                          "内中膜不厚，管腔内未见明显异常回声"_s
        + (colour ? u"。CDFI双侧颈动脉、椎动脉彩色血流充盈良好，频谱形态正常，血流速度、"
                                   "阻力指数、搏动指数等在正常范围。"_s
                  : u"。"_s)
        + u"\r\n"_s;
}

QString normalName(int, NormalCase)
{
    return u"双侧颈动脉"_s;
}

// ---------------------------------------------------------------- place in the report

void carotidFindings(FindingsDraft& d)
{
    const View& v = d.v;
    // Doppler is marked as written whenever the region is ticked, whether its text is the
    // described one or the normal one.
    if (v.ticked(region::Carotid)) {
        d.maternal += v.abnormal(region::Carotid) ? v.describe(region::Carotid).text : v.normal(region::Carotid);
        d.dopplerDone = true;
    }
}

// The healthy side of a one-sided finding is named in the normal sentence.
void carotidImpression(ImpressionDraft& d)
{
    const View& v = d.v;
    if (v.ticked(region::Carotid)) {
        if (v.abnormal(region::Carotid)) {
            d.line(v.conclude(region::Carotid).phrase);
            // The healthy side is worked out again from the region's codes, so it agrees with the
            // sides that conclude saw.
            d.normals += carotidHealthySideName(v.codes(region::Carotid));
        } else {
            d.normals += normalImpressionName(region::Carotid, NormalCase::Alone);
        }
    }
}

} // namespace

QString carotidHealthySideName(const QString& codes)
{
    // The codes are read as carotid picks, and the conclusion pass is run only for its
    // healthy-side name. The phrase it builds is discarded.
    const Picks picks(region::Carotid, codes);
    return concludeCarotidSides({picks, {}, true}).healthySideName;
}

const RegionFile& carotid()
{
    // The file is built once, on the first call, and the same object is returned afterwards.
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::Carotid;
            r.name = u"颈动脉"_s;
            r.diseases = {
                u"右颈动脉IMT增厚"_s, u"右颈A内膜粗糙"_s, u"右颈总动脉斑块"_s, u"右颈内动脉斑块"_s, u"右颈外动脉斑块"_s, u"右椎动脉发育细小"_s, u"右椎动脉扭曲"_s,
                u"左颈动脉IMT增厚"_s, u"左颈A内膜粗糙"_s, u"左颈总动脉斑块"_s, u"左颈内动脉斑块"_s, u"左颈外动脉斑块"_s, u"左椎动脉发育细小"_s, u"左椎动脉扭曲"_s,
                u"右椎动脉斑块"_s, u"左椎动脉斑块"_s, u"右锁骨下动脉盗血"_s, u"左锁骨下动脉盗血"_s,
            };
            r.rules = {describeCarotid, concludeCarotid};
            r.normal = normal;
            r.normalName = normalName;
            f.regions.append(r);
        }
        // The part ties the carotid region to its findings and impression writers. No pair rule is
        // given because both sides live in one region.
        f.parts.append({20, region::Carotid, nullptr, DopplerCount::Counts, NoteRule::None, carotidFindings, carotidImpression});
        return f;
    }();
    return file;
}

} // namespace report::regions
