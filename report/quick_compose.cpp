#include "report/quick_compose.h"

#include "report/findings_catalog.h"
#include "report/region_rules.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace report {

namespace {

const QString kLineBreak = u"\r\n"_s;

// Only ticked regions take part: codes marked in the list of a region that
// was never ticked (the list not confirmed) are ignored.
class View {
public:
    View(const SelectionState& s, bool colour)
        : m_s(s)
        , m_colour(colour)
    {
    }
    bool colour() const { return m_colour; }
    bool ticked(int r) const { return m_s[r].ticked; }
    QString codes(int r) const { return ticked(r) ? m_s[r].codes : QString(); }
    bool abnormal(int r) const { return !codes(r).isEmpty(); }
    bool holds(int r, const QString& disease) const
    {
        const QChar code = diseaseCodeByName(r, disease);
        return !code.isNull() && codes(r).contains(code);
    }
    // The region holds that one disease and nothing else.
    bool holdsOnly(int r, const QString& disease) const
    {
        const QChar code = diseaseCodeByName(r, disease);
        const QString c = codes(r);
        if (code.isNull() || c.isEmpty())
            return false;
        for (QChar ch : c) {
            if (ch != code)
                return false;
        }
        return true;
    }
    bool sameCodes(int r1, int r2) const
    {
        // Order and repetition do not matter to the rules.
        QString a = codes(r1), b = codes(r2);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        a.erase(std::unique(a.begin(), a.end()), a.end());
        b.erase(std::unique(b.begin(), b.end()), b.end());
        return a == b;
    }
    Description describe(int r, const QString& side = {}) const { return describeRegion(r, codes(r), side, m_colour); }
    Conclusion conclude(int r, const QString& side = {}) const { return concludeRegion(r, codes(r), side, m_colour); }
    QString normal(int r, NormalCase variant = NormalCase::Alone) const
    {
        return normalDescription(r, variant, m_colour);
    }

    // The adnexa rule describes both ovaries (polycystic ovaries and the
    // like); either of its outputs may say so.
    bool bothSides(int r) const { return describe(r).bothSides || conclude(r).bothSides; }

    // The adnexa are not described when the uterus and adnexa could not be
    // made out at all.
    bool adnexaHidden() const { return holds(region::Uterus, u"子宫附件显示不清"_s); }

private:
    const SelectionState& m_s;
    bool m_colour;
};

QString rightSide()
{
    return u"右"_s;
}

QString leftSide()
{
    return u"左"_s;
}

// ---- findings -------------------------------------------------------------

class FindingsComposer {
public:
    explicit FindingsComposer(const View& v)
        : v(v)
    {
    }

    QString compose()
    {
        fetalPart();
        heartAndCarotid();
        eyes();
        regular(region::Thyroid);
        breasts();
        regular(region::Stomach);
        regular(region::Liver);
        regular(region::Gallbladder);
        regular(region::Pancreas);
        regular(region::Spleen);
        pair(region::RightKidney, region::LeftKidney, true, false);
        regular(region::Bladder);
        regular(region::Prostate);
        regular(region::SeminalVesicles);
        pair(region::RightTestis, region::LeftTestis, true, true);
        regular(region::Appendix);
        regular(region::Bowel);
        regular(region::Uterus);
        if (v.ticked(region::VeryEarlyPregnancy))
            regular(region::VeryEarlyPregnancy);
        else
            regular(region::EarlyPregnancy);
        adnexaAndOvulation();
        if (dopplerDue && !dopplerDone && v.colour())
            maternal += generalDopplerSentence();
        if (v.ticked(region::PleuralEffusion))
            maternal += v.normal(region::PleuralEffusion);
        if (v.ticked(region::Ascites))
            maternal += v.normal(region::Ascites);
        regular(region::BodySurface);
        legs();

        const bool maternalPresent = !maternal.isEmpty();
        if (fetalPresent && maternalPresent)
            return u"胎儿："_s + kLineBreak + fetal + kLineBreak + kLineBreak + u"母体："_s
                + kLineBreak + maternal;
        if (maternalPresent)
            return maternal;
        if (fetalPresent)
            return fetal;
        return {};
    }

private:
    // Text of the region's rule, noting whether it carries its own Doppler
    // statement.
    QString described(int r, const QString& side = {})
    {
        const Description d = v.describe(r, side);
        if (d.ownDoppler)
            dopplerDone = true;
        return d.text;
    }

    void write(const QString& text, bool setsDopplerDue = true)
    {
        maternal += text;
        if (setsDopplerDue && !text.isEmpty())
            dopplerDue = true;
    }

    void fetalPart()
    {
        // The fetal description carries its own cord Doppler; the rule's
        // Doppler flag does not count for the mother's organs.
        for (int r : {int(region::EarlyMidPregnancy), int(region::MidLatePregnancy)}) {
            if (!v.ticked(r))
                continue;
            fetalPresent = true;
            if (v.abnormal(r)) {
                fetal = v.describe(r).text;
            } else {
                fetal = v.normal(r);
                if (r == region::MidLatePregnancy)
                    dopplerDone = true;
            }
            return;
        }
    }

    void heartAndCarotid()
    {
        if (v.ticked(region::Heart)) {
            maternal += v.abnormal(region::Heart) ? v.describe(region::Heart).text + kLineBreak + kLineBreak
                                                  : v.normal(region::Heart);
            dopplerDone = true;
        }
        if (v.ticked(region::Carotid)) {
            maternal += v.abnormal(region::Carotid) ? v.describe(region::Carotid).text : v.normal(region::Carotid);
            dopplerDone = true;
        }
    }

    void eyes()
    {
        if (!v.ticked(region::RightEye) && !v.ticked(region::LeftEye))
            return;
        pair(region::RightEye, region::LeftEye, true, false);
        dopplerDone = true;
    }

    void regular(int r)
    {
        if (!v.ticked(r))
            return;
        const QString text = v.abnormal(r) ? described(r) : v.normal(r);
        bool due = true;
        // A region that could not be shown was not examined with Doppler;
        // the appendix is never counted.
        if (r == region::Pancreas && text == u"胰腺因胃肠气干扰显示不清。"_s)
            due = false;
        if (r == region::Bladder && text == u"膀胱无尿显示不清。"_s)
            due = false;
        if (r == region::Appendix)
            due = false;
        if (r == region::BodySurface || r == region::PleuralEffusion || r == region::Ascites)
            due = false; // written after the general Doppler sentence
        write(text, due);
    }

    // Eyes, kidneys and testes: the rule writes the side word itself.
    void pair(int right, int left, bool takesSide, bool mergeEqual)
    {
        const bool rt = v.ticked(right), lt = v.ticked(left);
        const bool ra = v.abnormal(right), la = v.abnormal(left);
        const QString rs = takesSide ? rightSide() : QString();
        const QString ls = takesSide ? leftSide() : QString();
        QString text;
        if (rt && lt) {
            if (!ra && !la)
                text = v.normal(right, NormalCase::BothNormal);
            else if (ra && !la)
                text = described(right, rs) + v.normal(left, NormalCase::BesideAbnormalTwin);
            else if (!ra && la)
                text = v.normal(right, NormalCase::BesideAbnormalTwin) + described(left, ls);
            else if (mergeEqual && v.sameCodes(right, left))
                text = described(right, u"双"_s);
            else
                text = described(right, rs) + described(left, ls);
        } else if (rt) {
            text = ra ? described(right, rs) : v.normal(right);
        } else if (lt) {
            text = la ? described(left, ls) : v.normal(left);
        }
        write(text);
    }

    void breasts()
    {
        const int right = region::RightBreast, left = region::LeftBreast;
        const bool rt = v.ticked(right), lt = v.ticked(left);
        const bool ra = v.abnormal(right), la = v.abnormal(left);
        const QString rightWord = u"右侧"_s, leftWord = u"左侧"_s;
        QString text;
        if (rt && lt) {
            if (!ra && !la)
                text = v.normal(right, NormalCase::BothNormal);
            else if (ra && !la)
                text = rightWord + described(right) + v.normal(left, NormalCase::BesideAbnormalTwin);
            else if (!ra && la) // the right breast's text ends with "左侧"
                text = v.normal(right, NormalCase::BesideAbnormalTwin) + described(left);
            else
                text = rightWord + described(right) + leftWord + described(left);
        } else if (rt) {
            text = ra ? rightWord + described(right) : v.normal(right);
        } else if (lt) {
            text = la ? leftWord + described(left) : v.normal(left);
        }
        write(text);
    }

    // An adnexa text with its side word, or without one when the rule
    // describes both ovaries.
    QString adnexaText(int r, const QString& side)
    {
        const Description d = v.describe(r);
        if (d.ownDoppler)
            dopplerDone = true;
        return v.bothSides(r) ? d.text : side + d.text;
    }

    void adnexaAndOvulation()
    {
        if (v.adnexaHidden())
            return;
        const int right = region::RightAdnexa, left = region::LeftAdnexa;
        const bool rt = v.ticked(right), lt = v.ticked(left);
        const bool ra = v.abnormal(right), la = v.abnormal(left);
        QString text;
        if (rt && lt) {
            if (!ra && !la) {
                text = v.normal(right, NormalCase::BothNormal);
            } else if (ra && !la) {
                text = adnexaText(right, rightSide());
                if (!v.bothSides(right))
                    text += v.normal(left, NormalCase::BesideAbnormalTwin);
            } else if (!ra && la) {
                // The right side's normal text ends with "左", which leads
                // into the left side's description.
                text = v.bothSides(left) ? adnexaText(left, {})
                                         : v.normal(right, NormalCase::BesideAbnormalTwin) + adnexaText(left, {});
            } else if (v.sameCodes(right, left) && v.bothSides(right)) {
                // Both lists hold the same bilateral finding: one description.
                text = adnexaText(right, {});
            } else {
                // Each side keeps its own findings; a description of both
                // ovaries stands without a side word.
                text = adnexaText(right, rightSide()) + adnexaText(left, leftSide());
            }
        } else if (rt) {
            text = ra ? adnexaText(right, rightSide()) : v.normal(right);
        } else if (lt) {
            text = la ? adnexaText(left, leftSide()) : v.normal(left);
        }
        write(text);
        if (v.ticked(region::Ovulation))
            write(v.normal(region::Ovulation), false);
    }

    void legs()
    {
        const int right = region::RightLeg, left = region::LeftLeg;
        const bool rt = v.ticked(right), lt = v.ticked(left);
        const bool ra = v.abnormal(right), la = v.abnormal(left);
        QString text;
        if (rt && lt) {
            if (!ra && !la)
                text = v.normal(right, NormalCase::BothNormal);
            else
                text = (ra ? v.describe(right, rightSide()).text : v.normal(right)) + kLineBreak
                    + (la ? v.describe(left, leftSide()).text : v.normal(left));
        } else if (rt) {
            text = ra ? v.describe(right, rightSide()).text : v.normal(right);
        } else if (lt) {
            text = la ? v.describe(left, leftSide()).text : v.normal(left);
        }
        if (text.isEmpty())
            return;
        if (!maternal.isEmpty())
            maternal += kLineBreak;
        maternal += text;
    }

    const View& v;
    QString fetal;
    bool fetalPresent = false;
    QString maternal;
    bool dopplerDue = false;
    bool dopplerDone = false;
};

// ---- impression -----------------------------------------------------------

class ImpressionComposer {
public:
    explicit ImpressionComposer(const View& v)
        : v(v)
    {
    }

    QString compose()
    {
        anyWritten = computeAnyWritten();

        heartAndCarotid();
        pairLikeEyes(region::RightEye, region::LeftEye);
        regular(region::Thyroid);
        breasts();
        regular(region::Stomach);
        regular(region::Liver);
        withNote(region::Gallbladder, gallbladderNote);
        withNote(region::Pancreas, pancreasNote);
        withNote(region::Spleen, spleenNote);
        kidneys();
        withNote(region::Bladder, bladderNote);
        withNote(region::Prostate, prostateNote);
        seminalVesicles();
        pairLikeEyes(region::RightTestis, region::LeftTestis);
        withNote(region::Appendix, appendixNote);
        withNote(region::Bowel, bowelNote);
        uterus();
        pregnancy();
        adnexa();
        if (effusionLine)
            line(u"子宫直肠窝积液。"_s);
        closeNormalSentence();
        if (v.ticked(region::PleuralEffusion))
            line(u"胸腔积液。"_s);
        if (v.ticked(region::Ascites))
            line(u"腹腔积液。"_s);
        bodySurface();
        legs();

        QString result = assemble();
        if (v.ticked(region::Ovulation) && !v.holds(region::Uterus, u"始基子宫"_s))
            result += u"侧卵巢见发展/优势/成熟卵泡。"_s;
        return result;
    }

private:
    bool computeAnyWritten() const
    {
        for (int r = 1; r <= region::Count; ++r) {
            if (!v.ticked(r) || r == region::Ovulation)
                continue;
            const bool pregnancyStage = r >= region::VeryEarlyPregnancy && r <= region::MidLatePregnancy;
            if (pregnancyStage && !v.abnormal(r))
                continue;
            return true;
        }
        return false;
    }

    void line(const QString& content)
    {
        if (!content.isEmpty())
            lines << content;
    }

    void heartAndCarotid()
    {
        regular(region::Heart);
        if (v.ticked(region::Carotid)) {
            if (v.abnormal(region::Carotid)) {
                const Conclusion c = v.conclude(region::Carotid);
                line(c.phrase);
                normals += c.healthySideName;
            } else {
                normals += normalImpressionName(region::Carotid, NormalCase::Alone);
            }
        }
    }

    void regular(int r)
    {
        if (!v.ticked(r))
            return;
        if (v.abnormal(r))
            line(v.conclude(r).phrase);
        else
            normals += normalImpressionName(r, NormalCase::Alone);
    }

    // Regions whose "not shown" entry gives a note instead of a line; the
    // appendix and the bowel give their note when ticked without diseases.
    void withNote(int r, bool& noteDue)
    {
        if (!v.ticked(r))
            return;
        if (v.abnormal(r)) {
            const Conclusion c = v.conclude(r);
            if (c.produced)
                line(c.phrase);
            else if (r != region::Appendix && r != region::Bowel)
                noteDue = true;
        } else if (r == region::Appendix || r == region::Bowel) {
            noteDue = true;
        } else {
            normals += normalImpressionName(r, NormalCase::Alone);
        }
    }

    // Eyes and testes: the rule writes the side word; equal findings on both
    // sides are concluded once as bilateral.
    void pairLikeEyes(int right, int left)
    {
        const bool rt = v.ticked(right), lt = v.ticked(left);
        const bool ra = v.abnormal(right), la = v.abnormal(left);
        if (rt && lt) {
            if (!ra && !la) {
                normals += normalImpressionName(right, NormalCase::BothNormal);
            } else if (ra && !la) {
                line(v.conclude(right, rightSide()).phrase);
                normals += normalImpressionName(left, NormalCase::BesideAbnormalTwin);
            } else if (!ra && la) {
                line(v.conclude(left, leftSide()).phrase);
                normals += normalImpressionName(right, NormalCase::BesideAbnormalTwin);
            } else if (v.sameCodes(right, left)) {
                line(v.conclude(right, u"双"_s).phrase);
            } else {
                line(v.conclude(right, rightSide()).phrase + v.conclude(left, leftSide()).phrase);
            }
        } else if (rt) {
            if (ra)
                line(v.conclude(right, rightSide()).phrase);
            else
                normals += normalImpressionName(right, NormalCase::Alone);
        } else if (lt) {
            if (la)
                line(v.conclude(left, leftSide()).phrase);
            else
                normals += normalImpressionName(left, NormalCase::Alone);
        }
    }

    // A phrase with a word in front, nothing when there is no phrase.
    static QString labelled(const QString& label, const QString& phrase)
    {
        return phrase.isEmpty() ? QString() : label + phrase;
    }

    void breasts()
    {
        const int right = region::RightBreast, left = region::LeftBreast;
        const bool rt = v.ticked(right), lt = v.ticked(left);
        const bool ra = v.abnormal(right), la = v.abnormal(left);
        if (rt && lt) {
            if (!ra && !la) {
                normals += normalImpressionName(right, NormalCase::BothNormal);
            } else if (ra && !la) {
                line(labelled(rightSide(), v.conclude(right).phrase));
                normals += normalImpressionName(left, NormalCase::BesideAbnormalTwin);
            } else if (!ra && la) {
                line(labelled(leftSide(), v.conclude(left).phrase));
                normals += normalImpressionName(right, NormalCase::BesideAbnormalTwin);
            } else if (v.sameCodes(right, left)) {
                line(labelled(u"双"_s, v.conclude(right).phrase));
            } else {
                line(labelled(rightSide(), v.conclude(right).phrase) + labelled(leftSide(), v.conclude(left).phrase));
            }
        } else if (rt) {
            if (ra)
                line(labelled(rightSide(), v.conclude(right).phrase));
            else
                normals += normalImpressionName(right, NormalCase::Alone);
        } else if (lt) {
            if (la)
                line(labelled(leftSide(), v.conclude(left).phrase));
            else
                normals += normalImpressionName(left, NormalCase::Alone);
        }
    }

    void kidneys()
    {
        const int right = region::RightKidney, left = region::LeftKidney;
        const bool rt = v.ticked(right), lt = v.ticked(left);
        const bool ra = v.abnormal(right), la = v.abnormal(left);
        bool rightUreterFree = false, leftUreterFree = false;
        if (rt && lt) {
            if (!ra && !la) {
                normals += normalImpressionName(right, NormalCase::BothNormal);
            } else if (ra && !la) {
                const Conclusion c = v.conclude(right, rightSide());
                line(c.phrase);
                normals += normalImpressionName(left, NormalCase::BesideAbnormalTwin);
                rightUreterFree = c.ureterFree;
                leftUreterFree = true;
            } else if (!ra && la) {
                const Conclusion c = v.conclude(left, leftSide());
                line(c.phrase);
                normals += normalImpressionName(right, NormalCase::BesideAbnormalTwin);
                rightUreterFree = true;
                leftUreterFree = c.ureterFree;
            } else if (v.sameCodes(right, left)) {
                const Conclusion c = v.conclude(right, u"双"_s);
                line(c.phrase);
                rightUreterFree = leftUreterFree = c.ureterFree;
            } else {
                const Conclusion cr = v.conclude(right, rightSide());
                const Conclusion cl = v.conclude(left, leftSide());
                line(cr.phrase + cl.phrase);
                rightUreterFree = cr.ureterFree;
                leftUreterFree = cl.ureterFree;
            }
        } else if (rt) {
            if (ra) {
                const Conclusion c = v.conclude(right, rightSide());
                line(c.phrase);
                rightUreterFree = c.ureterFree;
            } else {
                normals += normalImpressionName(right, NormalCase::Alone);
            }
        } else if (lt) {
            if (la) {
                const Conclusion c = v.conclude(left, leftSide());
                line(c.phrase);
                leftUreterFree = c.ureterFree;
            } else {
                normals += normalImpressionName(left, NormalCase::Alone);
            }
        }
        if (rightUreterFree && leftUreterFree)
            normals += u"双输尿管"_s;
        else if (rightUreterFree)
            normals += u"右输尿管"_s;
        else if (leftUreterFree)
            normals += u"左输尿管"_s;
    }

    void seminalVesicles()
    {
        const int r = region::SeminalVesicles;
        if (!v.ticked(r))
            return;
        if (v.abnormal(r)) {
            const Conclusion c = v.conclude(r);
            line(c.phrase);
            normals += c.healthySideName;
        } else {
            normals += normalImpressionName(r, NormalCase::Alone);
        }
    }

    void uterus()
    {
        const int r = region::Uterus;
        if (!v.ticked(r))
            return;
        if (v.holdsOnly(r, u"子宫直肠窝积液"_s)) {
            normals += normalImpressionName(r, NormalCase::Alone);
            effusionLine = true;
        } else if (v.abnormal(r)) {
            const Conclusion c = v.conclude(r);
            line(c.phrase);
            if (!c.effusionLine.isEmpty())
                effusionLine = true;
        } else {
            normals += normalImpressionName(r, NormalCase::Alone);
        }
    }

    void pregnancy()
    {
        for (int r : {int(region::VeryEarlyPregnancy), int(region::EarlyPregnancy)}) {
            if (!v.ticked(r))
                continue;
            if (v.abnormal(r) && !v.holdsOnly(r, u"子宫直肠窝积液"_s)) {
                const Conclusion c = v.conclude(r);
                line(c.phrase);
                if (!c.effusionLine.isEmpty())
                    effusionLine = true;
            } else {
                pregnancyNormal = normalImpressionSentence(r, NormalCase::Alone);
                earlyPregnancy = true;
                if (v.abnormal(r))
                    effusionLine = true;
            }
            return;
        }
        for (int r : {int(region::EarlyMidPregnancy), int(region::MidLatePregnancy)}) {
            if (!v.ticked(r))
                continue;
            if (v.abnormal(r))
                line(v.conclude(r).phrase);
            else
                pregnancyNormal = normalImpressionSentence(r, NormalCase::Alone);
            return;
        }
    }

    // The label of an adnexa phrase: "双附件" when the rule describes both
    // ovaries, otherwise the side's own name.
    QString adnexaLabel(int r) const
    {
        if (v.bothSides(r))
            return u"双附件"_s;
        return r == region::RightAdnexa ? u"右附件"_s : u"左附件"_s;
    }

    void adnexa()
    {
        if (v.adnexaHidden())
            return;
        const int right = region::RightAdnexa, left = region::LeftAdnexa;
        const bool rt = v.ticked(right), lt = v.ticked(left);
        const bool ra = v.abnormal(right), la = v.abnormal(left);

        // One abnormal side: its finding as a line, or its note when it was
        // not shown.
        auto oneSide = [&](int r, bool& noteDue) {
            const Conclusion c = v.conclude(r);
            if (c.produced)
                line(adnexaLabel(r) + c.phrase);
            else
                noteDue = true;
            return c.produced && v.bothSides(r);
        };

        if (rt && lt) {
            if (!ra && !la) {
                normals += normalImpressionName(right, NormalCase::BothNormal);
            } else if (ra && !la) {
                if (!oneSide(right, rightAdnexaNote))
                    normals += normalImpressionName(left, NormalCase::BesideAbnormalTwin);
            } else if (!ra && la) {
                if (!oneSide(left, leftAdnexaNote))
                    normals += normalImpressionName(right, NormalCase::BesideAbnormalTwin);
            } else if (v.sameCodes(right, left)) {
                const Conclusion c = v.conclude(right);
                if (c.produced)
                    line(u"双附件"_s + c.phrase);
                else
                    rightAdnexaNote = leftAdnexaNote = true;
            } else {
                // Different findings on each side: every finding keeps its
                // side's label ("双附件" for one that spans both ovaries),
                // and a side that was not shown gets its note, so neither
                // side's result is lost.
                const Conclusion cr = v.conclude(right);
                const Conclusion cl = v.conclude(left);
                QString content;
                if (cr.produced)
                    content += adnexaLabel(right) + cr.phrase;
                else
                    rightAdnexaNote = true;
                if (cl.produced)
                    content += adnexaLabel(left) + cl.phrase;
                else
                    leftAdnexaNote = true;
                line(content);
            }
        } else if (rt) {
            if (ra)
                oneSide(right, rightAdnexaNote);
            else
                normals += normalImpressionName(right, NormalCase::Alone);
        } else if (lt) {
            if (la)
                oneSide(left, leftAdnexaNote);
            else
                normals += normalImpressionName(left, NormalCase::Alone);
        }
    }

    void closeNormalSentence()
    {
        sentence = normals;
        if (anyWritten && !normals.isEmpty())
            sentence += u"未见明显异常声像"_s;
        auto note = [&](bool due, int r) {
            if (!due)
                return;
            const bool follows = !sentence.isEmpty();
            if (follows)
                sentence += u'，';
            sentence += notShownNote(r, follows);
        };
        note(gallbladderNote, region::Gallbladder);
        note(pancreasNote, region::Pancreas);
        note(spleenNote, region::Spleen);
        note(bladderNote, region::Bladder);
        note(prostateNote, region::Prostate);
        note(appendixNote, region::Appendix);
        note(bowelNote, region::Bowel);
        if (rightAdnexaNote || leftAdnexaNote) {
            if (!sentence.isEmpty())
                sentence += u'，';
            sentence += adnexaNotShownNote(rightAdnexaNote, leftAdnexaNote);
        }
        if (anyWritten && !sentence.isEmpty())
            sentence += u'。';
    }

    void bodySurface()
    {
        const int r = region::BodySurface;
        if (!v.ticked(r))
            return;
        if (v.abnormal(r)) {
            const Conclusion c = v.conclude(r);
            if (c.produced)
                line(c.phrase);
        } else {
            sentence += normalImpressionSentence(r, NormalCase::Alone);
        }
    }

    void legs()
    {
        const int right = region::RightLeg, left = region::LeftLeg;
        const bool rt = v.ticked(right), lt = v.ticked(left);
        const bool ra = v.abnormal(right), la = v.abnormal(left);
        if (rt && lt) {
            if (!ra && !la) {
                sentence += normalImpressionSentence(right, NormalCase::BothNormal);
            } else if (ra && !la) {
                sentence += normalImpressionSentence(left, NormalCase::Alone);
                line(v.conclude(right, rightSide()).phrase);
            } else if (!ra && la) {
                sentence += normalImpressionSentence(right, NormalCase::Alone);
                line(v.conclude(left, leftSide()).phrase);
            } else {
                line(v.conclude(right, rightSide()).phrase + v.conclude(left, leftSide()).phrase);
            }
        } else if (rt) {
            if (ra)
                line(v.conclude(right, rightSide()).phrase);
            else
                sentence += normalImpressionSentence(right, NormalCase::Alone);
        } else if (lt) {
            if (la)
                line(v.conclude(left, leftSide()).phrase);
            else
                sentence += normalImpressionSentence(left, NormalCase::Alone);
        }
    }

    QString assemble() const
    {
        QString findings;
        for (int i = 0; i < lines.size(); ++i)
            findings += QString::number(i + 1) + u'、' + lines.at(i) + kLineBreak;
        const int n = int(lines.size());
        const QString nextNumber = n > 0 ? QString::number(n + 1) + u'、' : QString();

        if (!pregnancyNormal.isEmpty() && !earlyPregnancy) {
            if (!anyWritten)
                return pregnancyNormal;
            return findings + nextNumber + pregnancyNormal
                + (sentence.isEmpty() ? QString() : u"母体"_s + sentence);
        }
        if (!pregnancyNormal.isEmpty()) {
            if (!anyWritten)
                return pregnancyNormal;
            return findings + nextNumber + pregnancyNormal + sentence;
        }
        if (!anyWritten)
            return {};
        if (n == 0)
            return sentence;
        return sentence.isEmpty() ? findings : findings + nextNumber + sentence;
    }

    const View& v;
    bool anyWritten = false;
    QStringList lines;
    QString normals;
    QString sentence;
    QString pregnancyNormal;
    bool earlyPregnancy = false;
    bool effusionLine = false;
    bool gallbladderNote = false, pancreasNote = false, spleenNote = false, bladderNote = false, prostateNote = false;
    bool appendixNote = false, bowelNote = false, rightAdnexaNote = false, leftAdnexaNote = false;
};

} // namespace

QString quickDescription(const SelectionState& selection, bool colourReport)
{
    const View view(selection, colourReport);
    return FindingsComposer(view).compose();
}

QString quickConclusion(const SelectionState& selection, bool colourReport)
{
    const View view(selection, colourReport);
    return ImpressionComposer(view).compose();
}

QString quickRemark(const SelectionState& selection)
{
    if (selection[region::EarlyMidPregnancy].ticked || selection[region::MidLatePregnancy].ticked)
        return pregnancyCaveat();
    return generalCaveat();
}

} // namespace report
