/*
 * Composes the findings and the impression by walking reportParts() in order, once per text, and
 * picks the remark from the pregnancy regions. Each part runs its own callback on the draft, or is
 * a right/left pair handled by pairText or pairConclusion, or is a single region handled by
 * regular or withNote. FindingsDraft gathers maternal and fetal text and tracks whether the
 * general Doppler sentence is due or already given by a description. ImpressionDraft gathers lines
 * to be numbered, the names of normal regions and the notes for one closing sentence. Both walks
 * close that sentence at the first part placed after kClosingPlace, or after the last part when
 * none is.
 */
#include "report/quick_compose.h"

#include "report/findings_catalog.h"
#include "report/region_rules.h"
#include "report/regions/assembly.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report {

// A pair is judged abnormal only when both sides are ticked; a single ticked side gives RightOnly
// or LeftOnly whatever its state. Example: right ticked and abnormal, left ticked and normal gives
// RightAbnormal.
PairCase pairCaseOf(const View& v, int right, int left)
{
    const bool rt = v.ticked(right), lt = v.ticked(left);
    const bool ra = v.abnormal(right), la = v.abnormal(left);
    if (rt && lt) {
        if (ra && la)
            return PairCase::BothAbnormal;
        if (ra)
            return PairCase::RightAbnormal;
        if (la)
            return PairCase::LeftAbnormal;
        return PairCase::BothNormal;
    }
    if (rt)
        return PairCase::RightOnly;
    if (lt)
        return PairCase::LeftOnly;
    return PairCase::None;
}

// ---- findings -------------------------------------------------------------

QString FindingsDraft::described(int r, const QString& side)
{
    // A description carrying its own Doppler text marks the Doppler sentence as given, so close()
    // in composeFindings adds no general one.
    const Description d = v.describe(r, side);
    if (d.ownDoppler)
        dopplerDone = true;
    return d.text;
}

void FindingsDraft::write(const QString& text, bool setsDopplerDue)
{
    // The text always joins the maternal findings, but only non-empty text can make the general
    // Doppler sentence due.
    maternal += text;
    if (setsDopplerDue && !text.isEmpty())
        dopplerDue = true;
}

void FindingsDraft::regular(int r, DopplerCount count)
{
    // Unticked regions write nothing and leave the Doppler flags as they are.
    if (!v.ticked(r))
        return;
    QString text;
    bool shown = true;
    if (v.abnormal(r)) {
        const Description d = v.describe(r);
        if (d.ownDoppler)
            dopplerDone = true;
        text = d.text;
        shown = d.shown;
    } else {
        text = v.normal(r);
    }
    // With UnlessNotShown, an abnormal region whose description is not shown does not make Doppler
    // due; normal text always counts as shown.
    write(text, count == DopplerCount::Counts || (count == DopplerCount::UnlessNotShown && shown));
}

// One side's findings with its side word.
QString FindingsDraft::sideText(const PairRule& rule, int r, const QString& side)
{
    // Prefix puts the side word and "侧" before a description made without a side; otherwise
    // describe() places the side itself.
    if (rule.side == SideWord::Prefix)
        return side + u"侧"_s + described(r);
    return described(r, side);
}

QString FindingsDraft::pairText(const PairRule& rule)
{
    const int right = rule.right, left = rule.left;
    const bool ra = v.abnormal(right), la = v.abnormal(left);
    // Paragraph pairs put a line break between the sides and give a normal twin its standalone
    // text; other pairs join the sides directly and use the text for a normal side beside an
    // abnormal twin.
    const QString lineBreak = rule.paragraphs ? kLineBreak : QString();
    const NormalCase beside = rule.paragraphs ? NormalCase::Alone : NormalCase::BesideAbnormalTwin;
    switch (pairCaseOf(v, right, left)) {
    case PairCase::None: return {};
    case PairCase::RightOnly: return ra ? sideText(rule, right, rightSide()) : v.normal(right);
    case PairCase::LeftOnly: return la ? sideText(rule, left, leftSide()) : v.normal(left);
    case PairCase::BothNormal: return v.normal(right, NormalCase::BothNormal);
    case PairCase::RightAbnormal: return sideText(rule, right, rightSide()) + lineBreak + v.normal(left, beside);
    case PairCase::LeftAbnormal:
        // A prefixed side follows the right side's normal text, which
        // ends with the left side's word.
        return v.normal(right, beside) + lineBreak
            + (rule.side == SideWord::Prefix ? described(left) : described(left, leftSide()));
    case PairCase::BothAbnormal:
        // Equal codes on both sides become one description with "双" only where the rule allows
        // merging; otherwise each side is written in turn.
        if (rule.mergeEqualFindings && v.sameCodes(right, left))
            return described(right, u"双"_s);
        return sideText(rule, right, rightSide()) + lineBreak + sideText(rule, left, leftSide());
    }
    return {};
}

// ---- impression -----------------------------------------------------------

QString NormalNames::joined() const
{
    // Names in this list run together without a separator when both neighbours are in it. Example:
    // 肝, 胆, 脾, 肾 gives "肝胆脾、肾".
    static const QStringList singles{u"胃"_s, u"肝"_s, u"胆"_s, u"胰"_s, u"脾"_s};
    const auto runsOn = [](const QString& name) { return singles.contains(name); };
    QString out;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (i > 0 && !(runsOn(m_names[i - 1]) && runsOn(m_names[i])))
            out += u'、';
        out += m_names[i];
    }
    return out;
}

void ImpressionDraft::line(const QString& content)
{
    // Empty content is dropped, so the numbering in assemble has no gaps.
    if (!content.isEmpty())
        lines << content;
}

void ImpressionDraft::regular(int r)
{
    if (!v.ticked(r))
        return;
    // An abnormal region adds its phrase as a numbered line; a normal one adds its name to the
    // normal sentence.
    if (v.abnormal(r))
        line(v.conclude(r).phrase);
    else
        normals += normalImpressionName(r, NormalCase::Alone);
}

// Regions whose note stands in the normal sentence: by its rule, when the
// region's "not shown" entry gave no phrase, or when it was ticked without
// diseases.
void ImpressionDraft::withNote(int r, NoteRule rule)
{
    if (!v.ticked(r))
        return;
    if (v.abnormal(r)) {
        const Conclusion c = v.conclude(r);
        // A produced phrase becomes a line; without one, only WhenNotShown queues the region's
        // note, and any other rule adds nothing.
        if (c.produced)
            line(c.phrase);
        else if (rule == NoteRule::WhenNotShown)
            notesDue << r;
    } else if (rule == NoteRule::WhenNormal) {
        notesDue << r;
    } else {
        normals += normalImpressionName(r, NormalCase::Alone);
    }
}

// One side's impression phrase with its side word ("右", "左", "双").
Conclusion ImpressionDraft::sideConclusion(const PairRule& rule, int r, const QString& side) const
{
    // InRule lets conclude() place the side word; otherwise the side is prefixed only to a
    // non-empty phrase.
    if (rule.side == SideWord::InRule)
        return v.conclude(r, side);
    Conclusion c = v.conclude(r);
    if (!c.phrase.isEmpty())
        c.phrase = side + c.phrase;
    return c;
}

// A normal side of a pair: named in the normal sentence, or, for a pair
// written in paragraphs, stated in a sentence of its own.
void ImpressionDraft::normalSide(const PairRule& rule, int r, NormalCase variant)
{
    // For paragraph pairs the normal side's sentence uses the Alone variant in place of
    // BesideAbnormalTwin.
    if (rule.paragraphs)
        sentence += normalImpressionSentence(r, variant == NormalCase::BesideAbnormalTwin ? NormalCase::Alone : variant);
    else
        normals += normalImpressionName(r, variant);
}

// The outcome points into the draft's rightC and leftC, so it holds only until the next
// pairConclusion call overwrites them; a merged pair points both sides at rightC.
ImpressionDraft::PairOutcome ImpressionDraft::pairConclusion(const PairRule& rule)
{
    const int right = rule.right, left = rule.left;
    PairOutcome out;
    switch (pairCaseOf(v, right, left)) {
    case PairCase::None: break;
    case PairCase::RightOnly:
        if (v.abnormal(right)) {
            rightC = sideConclusion(rule, right, rightSide());
            line(rightC.phrase);
            out.right = &rightC;
        } else {
            normalSide(rule, right, NormalCase::Alone);
        }
        break;
    case PairCase::LeftOnly:
        if (v.abnormal(left)) {
            leftC = sideConclusion(rule, left, leftSide());
            line(leftC.phrase);
            out.left = &leftC;
        } else {
            normalSide(rule, left, NormalCase::Alone);
        }
        break;
    case PairCase::BothNormal: normalSide(rule, right, NormalCase::BothNormal); break;
    case PairCase::RightAbnormal:
        rightC = sideConclusion(rule, right, rightSide());
        line(rightC.phrase);
        normalSide(rule, left, NormalCase::BesideAbnormalTwin);
        out.right = &rightC;
        out.leftBesideAbnormal = true;
        break;
    case PairCase::LeftAbnormal:
        leftC = sideConclusion(rule, left, leftSide());
        line(leftC.phrase);
        normalSide(rule, right, NormalCase::BesideAbnormalTwin);
        out.left = &leftC;
        out.rightBesideAbnormal = true;
        break;
    case PairCase::BothAbnormal:
        // Here the "双" merge depends only on equal codes and on the pair not being written in
        // paragraphs.
        if (!rule.paragraphs && v.sameCodes(right, left)) {
            rightC = sideConclusion(rule, right, u"双"_s);
            line(rightC.phrase);
            out.right = out.left = &rightC;
        } else {
            rightC = sideConclusion(rule, right, rightSide());
            leftC = sideConclusion(rule, left, leftSide());
            // Two different sides make one numbered line, right before left.
            line(rightC.phrase + leftC.phrase);
            out.right = &rightC;
            out.left = &leftC;
        }
        break;
    }
    return out;
}

namespace {

QString composeFindings(const View& v)
{
    FindingsDraft d(v);
    bool closed = false;
    // The general Doppler sentence closes the regions examined with
    // Doppler; what follows it (effusions, body surface, legs) is not.
    const auto close = [&] {
        // The general Doppler sentence is added only for a colour report, when some region made it
        // due and no description already gave Doppler text.
        if (d.dopplerDue && !d.dopplerDone && v.colour())
            d.maternal += generalDopplerSentence();
        closed = true;
    };
    for (const ReportPart& part : reportParts()) {
        if (!closed && part.place > kClosingPlace)
            close();
        if (part.findings)
            part.findings(d);
        else if (part.pair)
            d.write(d.pairText(*part.pair));
        else
            d.regular(part.region, part.doppler);
    }
    if (!closed)
        close();

    const bool maternalPresent = !d.maternal.isEmpty();
    // Fetal and maternal findings both present get headings and a blank line between them; fetal
    // presence is the draft's flag, not the emptiness of its text.
    if (d.fetalPresent && maternalPresent)
        return u"胎儿："_s + kLineBreak + d.fetal + kLineBreak + kLineBreak + u"母体："_s + kLineBreak + d.maternal;
    if (maternalPresent)
        return d.maternal;
    if (d.fetalPresent)
        return d.fetal;
    return {};
}

// Whether the impression holds more than the sentence of a normal pregnancy.
bool anyWritten(const View& v)
{
    // Stops at the first ticked region whose impression is Always, or WhenAbnormal and abnormal.
    for (const RegionDefinition& r : regionDefinitions()) {
        if (!v.ticked(r.number))
            continue;
        switch (r.impression) {
        case ImpressionPresence::Always: return true;
        case ImpressionPresence::WhenAbnormal:
            if (v.abnormal(r.number))
                return true;
            break;
        case ImpressionPresence::Never: break;
        }
    }
    return false;
}

void closeNormalSentence(ImpressionDraft& d)
{
    // The effusion line comes last among the numbered lines, ahead of the normal sentence, which
    // is rebuilt from the normal names.
    d.line(d.effusionLine);
    d.sentence = d.normals.joined();
    if (d.anyWritten && !d.normals.isEmpty())
        d.sentence += u"未见明显异常声像"_s;
    // The notes in the order of the report's parts.
    for (int r : std::as_const(d.notesDue)) {
        const bool follows = !d.sentence.isEmpty();
        if (follows)
            d.sentence += u'，';
        d.sentence += notShownNote(r, follows);
    }
    for (const QString& note : std::as_const(d.lateNotes)) {
        if (!d.sentence.isEmpty())
            d.sentence += u'，';
        d.sentence += note;
    }
    // The closing full stop, like "未见明显异常声像", is added only when the impression holds more than
    // the pregnancy sentence.
    if (d.anyWritten && !d.sentence.isEmpty())
        d.sentence += u'。';
}

QString assemble(const ImpressionDraft& d)
{
    QString findings;
    // Example: lines "a" and "b" give "1、a", a break, "2、b", a break, and nextNumber "3、" for
    // whatever follows.
    for (int i = 0; i < d.lines.size(); ++i)
        findings += QString::number(i + 1) + u'、' + d.lines.at(i) + kLineBreak;
    const int n = int(d.lines.size());
    const QString nextNumber = n > 0 ? QString::number(n + 1) + u'、' : QString();

    // Past early pregnancy the maternal sentence follows the pregnancy sentence with the word
    // "母体"; in early pregnancy it follows directly. With nothing else written, only the pregnancy
    // sentence is returned.
    if (!d.pregnancyNormal.isEmpty() && !d.earlyPregnancy) {
        if (!d.anyWritten)
            return d.pregnancyNormal;
        return findings + nextNumber + d.pregnancyNormal + (d.sentence.isEmpty() ? QString() : u"母体"_s + d.sentence);
    }
    if (!d.pregnancyNormal.isEmpty()) {
        if (!d.anyWritten)
            return d.pregnancyNormal;
        return findings + nextNumber + d.pregnancyNormal + d.sentence;
    }
    if (!d.anyWritten)
        return {};
    // Without numbered lines the normal sentence stands unnumbered.
    if (n == 0)
        return d.sentence;
    return d.sentence.isEmpty() ? findings : findings + nextNumber + d.sentence;
}

QString composeImpression(const View& v)
{
    ImpressionDraft d(v);
    d.anyWritten = anyWritten(v);
    bool closed = false;
    for (const ReportPart& part : reportParts()) {
        if (!closed && part.place > kClosingPlace) {
            closeNormalSentence(d);
            closed = true;
        }
        if (part.impression)
            part.impression(d);
        else if (part.pair)
            d.pairConclusion(*part.pair);
        else if (part.note != NoteRule::None)
            d.withNote(part.region, part.note);
        else
            d.regular(part.region);
    }
    if (!closed)
        closeNormalSentence(d);
    // The tail is appended after the assembled text in every case, even when that text is empty.
    return assemble(d) + d.tail;
}

} // namespace

QString quickDescription(const SelectionState& selection, bool colourReport)
{
    const View view(selection, colourReport);
    return composeFindings(view);
}

QString quickConclusion(const SelectionState& selection, bool colourReport)
{
    const View view(selection, colourReport);
    return composeImpression(view);
}

QString quickRemark(const SelectionState& selection)
{
    // Ticking either pregnancy region selects the pregnancy caveat; every other selection gets the
    // general one.
    if (selection[region::EarlyMidPregnancy].ticked || selection[region::MidLatePregnancy].ticked)
        return pregnancyCaveat();
    return generalCaveat();
}

} // namespace report
