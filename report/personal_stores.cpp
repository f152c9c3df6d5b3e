#include "report/personal_stores.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "app/examination.h"
#include "app/settings_file.h"
#include "app/settings_values.h"

using namespace Qt::StringLiterals;

namespace report {

namespace {

const QString kJoin = u"★◎◆"_s;
const QString kBreak = u"△▲"_s;

StoreOutcome refused(const QString& message)
{
    StoreOutcome o;
    o.kind = StoreOutcome::Refused;
    o.message = message;
    return o;
}

StoreOutcome unchanged()
{
    StoreOutcome o;
    o.kind = StoreOutcome::Unchanged;
    return o;
}

StoreOutcome done(const QString& section = {}, const QString& key = {})
{
    StoreOutcome o;
    o.section = section;
    o.key = key;
    return o;
}

QString breaksStored(QString text)
{
    text.replace(u"\r\n"_s, kBreak);
    text.replace(QLatin1Char('\r'), kBreak);
    text.replace(QLatin1Char('\n'), kBreak);
    return text;
}

QString breaksShown(QString text)
{
    return text.replace(kBreak, u"\r\n"_s);
}

// The empty-name message, or the rule every stored name follows.
QString nameRefusal(const QString& name, const QString& emptyMessage)
{
    if (name.isEmpty())
        return emptyMessage;
    return app::unstorableNameMessage(name);
}

const QString kGone = u"此项已不在文件中，可能已被删除或改名。"_s;
const QString kMoveGone = u"平移的项目已不在文件中，本次平移取消。"_s;

// The next entry line after `line` inside the same section, -1 when none.
int nextEntry(const StoreLines& lines, int line)
{
    for (int i = line + 1; i < lines.size(); ++i) {
        if (lines.sectionEnd(i - 1) == i)
            return -1; // a header: the section ended
        if (!lines.keyAt(i).isEmpty())
            return i;
    }
    return -1;
}

// The section's name as the file spells it.
QString storedSection(const StoreLines& lines, const QString& name)
{
    for (const QString& s : lines.sections()) {
        if (app::ini::sameName(s, name))
            return s;
    }
    return name;
}

// Writes key=value into the section: in place when the key is there (keeping
// its stored spelling), after the section's last line when not, and a new
// section at the end of the file when the section is missing.
StoreOutcome putEntry(StoreLines& lines, const QString& section, const QString& key, const QString& value)
{
    const int h = lines.header(section);
    if (h < 0) {
        lines.insert(lines.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        lines.insert(lines.size(), key + QLatin1Char('=') + value);
        return done(section, key);
    }
    const int at = lines.entry(section, key);
    if (at >= 0) {
        const QString storedKey = lines.keyAt(at);
        lines.replace(at, storedKey + QLatin1Char('=') + value);
        return done(storedSection(lines, section), storedKey);
    }
    lines.insert(lines.appendPosition(h), key + QLatin1Char('=') + value);
    return done(storedSection(lines, section), key);
}

StoreOutcome renameEntry(StoreLines& lines, const QString& section, const QString& key, const QString& newKey,
                         const QString& emptyMessage, const QString& duplicateMessage)
{
    if (newKey == key)
        return unchanged();
    const QString bad = nameRefusal(newKey, emptyMessage);
    if (!bad.isEmpty())
        return refused(bad);
    const int at = lines.entry(section, key);
    if (at < 0)
        return refused(kGone);
    const int other = lines.entry(section, newKey);
    if (other >= 0 && other != at)
        return refused(duplicateMessage);
    lines.replace(at, newKey + QLatin1Char('=') + lines.valueAt(at));
    return done(section, newKey);
}

StoreOutcome moveEntry(StoreLines& lines, const QString& fromSection, const QString& key, const QString& toSection,
                       const QString& targetKey, MoveSide side, const QString& namesakeMessage)
{
    const int picked = lines.entry(fromSection, key);
    const int target = lines.entry(toSection, targetKey);
    if (picked < 0 || target < 0)
        return refused(kMoveGone);
    if (!app::ini::sameName(fromSection, toSection) && lines.entry(toSection, key) >= 0)
        return refused(namesakeMessage);
    if (picked == target)
        return unchanged();
    if (side == MoveSide::After && nextEntry(lines, target) == picked)
        return unchanged();
    if (side == MoveSide::Before && nextEntry(lines, picked) == target)
        return unchanged();
    const QList<StoreLines::Line> taken = lines.take(picked, picked + 1);
    const int t = lines.entry(toSection, targetKey);
    lines.insertLines(side == MoveSide::Before ? t : t + 1, taken);
    return done(toSection, lines.keyAt(side == MoveSide::Before ? t : t + 1));
}

} // namespace

QString withoutTrailingBlanks(const QString& text)
{
    int n = int(text.size());
    while (n > 0) {
        const QChar c = text.at(n - 1);
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QChar(0x3000))
            break;
        --n;
    }
    return text.left(n);
}

QString impressionWithConclusion(const QString& impression, const QString& conclusion)
{
    static const QRegularExpression lineBreak(uR"(\r?\n)"_s);
    static const QRegularExpression number(uR"(^[ \t\x{3000}]*(\d+)、)"_s);
    const auto withoutEmptyEnd = [](QStringList lines) {
        while (!lines.isEmpty() && withoutTrailingBlanks(lines.last()).trimmed().isEmpty())
            lines.removeLast();
        return lines;
    };
    const QStringList kept = withoutEmptyEnd(impression.split(lineBreak));
    QStringList added = withoutEmptyEnd(conclusion.split(lineBreak));
    if (kept.isEmpty() || added.isEmpty())
        return withoutTrailingBlanks(impression + conclusion);

    // The last numbered item of the impression, counted on from.
    int last = 0;
    for (auto line = kept.crbegin(); line != kept.crend() && last == 0; ++line) {
        const QRegularExpressionMatch m = number.match(*line);
        if (m.hasMatch())
            last = m.captured(1).toInt();
    }
    if (last > 0) {
        for (QString& line : added) {
            if (line.trimmed().isEmpty())
                continue;
            const QRegularExpressionMatch m = number.match(line);
            const QString item = m.hasMatch() ? line.mid(m.capturedEnd()) : line.trimmed();
            line = QString::number(++last) + u"、"_s + item;
        }
    }
    return withoutTrailingBlanks((kept + added).join(u"\n"_s));
}

QString storedTemplateValue(const QString& description, const QString& conclusion)
{
    return breaksStored(withoutTrailingBlanks(description) + kJoin + withoutTrailingBlanks(conclusion));
}

TemplateText templateTextFromValue(const QString& value)
{
    const int join = int(value.indexOf(kJoin));
    if (join < 0)
        return {breaksShown(value), QString()};
    return {breaksShown(value.left(join)), breaksShown(value.mid(join + kJoin.size()))};
}

// --- the file ---------------------------------------------------------------

PersonalStore::PersonalStore(QString path, StoreWriter writer, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_writer(std::move(writer))
{
}

QString PersonalStore::fileName() const
{
    return QFileInfo(m_path).fileName();
}

StoreLines PersonalStore::load() const
{
    StoreLines lines = StoreLines::read(m_path);
    m_unreadable = lines.unreadableCount();
    return lines;
}

QString PersonalStore::takeUnreadableNotice()
{
    if (m_noticeGiven || m_unreadable == 0)
        return {};
    m_noticeGiven = true;
    return u"“"_s + fileName() + u"”中有"_s + QString::number(m_unreadable)
        + u"行无法识别，已原样保留在文件中；其余内容照常载入。"_s;
}

StoreOutcome PersonalStore::commit(const StoreLines& lines, StoreOutcome outcome)
{
    if (outcome.kind != StoreOutcome::Done)
        return outcome;
    if (lines.unopened()) {
        StoreOutcome failed;
        failed.kind = StoreOutcome::WriteFailed;
        failed.message = u"无法读取“"_s + fileName() + u"”（文件被占用或无权访问），文件保持原样，本次修改未保存。"_s;
        return failed;
    }
    if (!m_writer(m_path, lines.bytes())) {
        StoreOutcome failed;
        failed.kind = StoreOutcome::WriteFailed;
        failed.message = u"无法写入“"_s + fileName() + u"”（磁盘已满或文件被占用），文件保持原样，本次修改未保存。"_s;
        return failed;
    }
    Q_EMIT changed();
    return outcome;
}

// --- personal templates ------------------------------------------------------

PersonalTemplateStore::PersonalTemplateStore(QString path, StoreWriter writer, QObject* parent)
    : PersonalStore(std::move(path), std::move(writer), parent)
{
}

QList<TemplateOrgan> PersonalTemplateStore::organs() const
{
    const StoreLines lines = load();
    QList<TemplateOrgan> organs;
    for (const QString& organ : lines.sections())
        organs << TemplateOrgan{organ, lines.keys(organ)};
    return organs;
}

std::optional<TemplateText> PersonalTemplateStore::text(const QString& organ, const QString& disease) const
{
    const StoreLines lines = load();
    const int at = lines.entry(organ, disease);
    if (at < 0)
        return std::nullopt;
    return templateTextFromValue(lines.valueAt(at));
}

StoreOutcome PersonalTemplateStore::save(const QString& organName, const QString& diseaseName,
                                         const QString& description, const QString& conclusion)
{
    const QString organ = app::withoutBlanks(organName);
    const QString disease = app::withoutBlanks(diseaseName);
    QString bad = nameRefusal(organ, u"器官名称不能为空！"_s);
    if (bad.isEmpty())
        bad = nameRefusal(disease, u"疾病名称不能为空！"_s);
    if (!bad.isEmpty())
        return refused(bad);
    // The separators inside a text would split it wrongly when read back.
    for (const QString& t : {description, conclusion}) {
        if (t.contains(kJoin) || t.contains(kBreak))
            return refused(u"描述和结论中不能含有“★◎◆”或“△▲”，请修改后再保存。"_s);
    }
    StoreLines lines = load();
    StoreOutcome o = putEntry(lines, organ, disease, storedTemplateValue(description, conclusion));
    o = commit(lines, o);
    if (o.changed())
        Q_EMIT saved(o.section, o.key);
    return o;
}

StoreOutcome PersonalTemplateStore::renameOrgan(const QString& organ, const QString& newName)
{
    const QString name = app::withoutBlanks(newName);
    if (name == organ)
        return unchanged();
    const QString bad = nameRefusal(name, u"器官名称不能为空！"_s);
    if (!bad.isEmpty())
        return refused(bad);
    StoreLines lines = load();
    const int h = lines.header(organ);
    if (h < 0)
        return refused(kGone);
    const int other = lines.header(name);
    if (other >= 0 && other != h)
        return refused(u"不可与其他器官同名"_s);
    // Only this organ's header changes: "[name]" inside a text stays as typed.
    lines.replace(h, QLatin1Char('[') + name + QLatin1Char(']'));
    return commit(lines, done(name));
}

StoreOutcome PersonalTemplateStore::renameDisease(const QString& organ, const QString& disease, const QString& newName)
{
    StoreLines lines = load();
    StoreOutcome o = renameEntry(lines, organ, disease, app::withoutBlanks(newName), u"疾病名称不能为空！"_s,
                                 u"不可与同组其他疾病同名"_s);
    return commit(lines, o);
}

StoreOutcome PersonalTemplateStore::move(const TemplateItem& picked, const TemplateItem& target, MoveSide side)
{
    if (!picked.isOrgan() && target.isOrgan())
        return refused(u"疾病项不能移动到器官项，本次平移取消。"_s);
    if (picked.isOrgan() && !target.isOrgan())
        return refused(u"器官项不能移动到疾病项，本次平移取消。"_s);
    StoreLines lines = load();
    if (!picked.isOrgan()) {
        StoreOutcome o = moveEntry(lines, picked.organ, picked.disease, target.organ, target.disease, side,
                                   u"同一器官项内不许有两个同名疾病，本次平移取消。"_s);
        return commit(lines, o);
    }
    const int from = lines.header(picked.organ);
    const int to = lines.header(target.organ);
    if (from < 0 || to < 0)
        return refused(kMoveGone);
    if (from == to)
        return unchanged();
    if (side == MoveSide::After && lines.sectionEnd(to) == from)
        return unchanged();
    if (side == MoveSide::Before && lines.sectionEnd(from) == to)
        return unchanged();
    // The organ's whole block: its header up to the next organ's header.
    const QList<StoreLines::Line> block = lines.take(from, lines.sectionEnd(from));
    const int t = lines.header(target.organ);
    lines.insertLines(side == MoveSide::Before ? t : lines.sectionEnd(t), block);
    return commit(lines, done(picked.organ));
}

StoreOutcome PersonalTemplateStore::remove(const TemplateItem& item)
{
    StoreLines lines = load();
    if (item.isOrgan()) {
        const int h = lines.header(item.organ);
        if (h < 0)
            return unchanged();
        lines.take(h, lines.sectionEnd(h));
    } else {
        const int at = lines.entry(item.organ, item.disease);
        if (at < 0)
            return unchanged();
        lines.take(at, at + 1);
    }
    return commit(lines, done());
}

// --- personal notes -------------------------------------------------------------

PersonalNoteStore::PersonalNoteStore(QString path, StoreWriter writer, QObject* parent)
    : PersonalStore(std::move(path), std::move(writer), parent)
{
}

QString PersonalNoteStore::section()
{
    return u"个人备注"_s;
}

QStringList PersonalNoteStore::notes() const
{
    return load().keys(section());
}

std::optional<QString> PersonalNoteStore::text(const QString& name) const
{
    const StoreLines lines = load();
    const int at = lines.entry(section(), name);
    if (at < 0)
        return std::nullopt;
    return breaksShown(lines.valueAt(at));
}

StoreOutcome PersonalNoteStore::save(const QString& noteName, const QString& text)
{
    const QString name = app::withoutBlanks(noteName);
    const QString bad = nameRefusal(name, u"备注名称不能为空！"_s);
    if (!bad.isEmpty())
        return refused(bad);
    if (text.contains(kBreak))
        return refused(u"备注中不能含有“△▲”，请修改后再保存。"_s);
    StoreLines lines = load();
    StoreOutcome o = commit(lines, putEntry(lines, section(), name, breaksStored(withoutTrailingBlanks(text))));
    if (o.changed())
        Q_EMIT saved(o.key);
    return o;
}

StoreOutcome PersonalNoteStore::rename(const QString& name, const QString& newName)
{
    StoreLines lines = load();
    StoreOutcome o = renameEntry(lines, section(), name, app::withoutBlanks(newName), u"备注名称不能为空！"_s,
                                 u"不可与其他项同名"_s);
    return commit(lines, o);
}

StoreOutcome PersonalNoteStore::move(const QString& picked, const QString& target, MoveSide side)
{
    StoreLines lines = load();
    return commit(lines, moveEntry(lines, section(), picked, section(), target, side, QString()));
}

StoreOutcome PersonalNoteStore::remove(const QString& name)
{
    StoreLines lines = load();
    const int at = lines.entry(section(), name);
    if (at < 0)
        return unchanged();
    lines.take(at, at + 1);
    return commit(lines, done());
}

} // namespace report

namespace report {

PersonalTemplates::PersonalTemplates(const QString& accessoryFolder, QObject* parent)
    : QObject(parent)
    , m_templates(QDir(accessoryFolder).filePath(u"个人模板.txt"_s))
    , m_notes(QDir(accessoryFolder).filePath(u"个人备注.txt"_s))
{
}

} // namespace report
