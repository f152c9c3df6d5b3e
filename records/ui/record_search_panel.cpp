/*
 * Builds the search group of the record page and runs a search over the open database in short
 * timed steps from the event loop. search() trims and checks the five inputs, creates a
 * RecordSearch on the session's file and runs the first step at once. runStep() then schedules
 * itself through a single-shot timer, resizing its batch so each step takes about 15 ms, and waits
 * in 50 ms rounds while the session's connection is lent out. Hits go into SearchHitModel and a
 * count label under the list. A non-null m_search is the running state that search(), stop() and
 * the clear button test, and finish() is the one place that ends it and restores the button
 * captions.
 */
#include "records/ui/record_search_panel.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

#include "app/examination.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "records/record_session.h"
#include "records/ui/search_hit_model.h"

using namespace Qt::StringLiterals;

namespace records {

namespace {

// Inside the group.
struct Places {
    // The brace lists in places() fill these fields in declaration order, so reordering the fields
    // moves controls to other rectangles.
    QRect nameLabel, name, referringLabel, referring, examiningLabel, examining;
    QRect keywordLabel, spinner, keyword, exclusionLabel, exclusion;
    QRect searchButton, clearButton, list;
};

Places places(app::Layout l)
{
    // Every layout other than Compact gets the wide rectangles below.
    if (l == app::Layout::Compact)
        return {{6, 22, 56, 22},  {64, 22, 146, 22},  {6, 50, 56, 22},    {64, 50, 146, 22},
                {6, 78, 56, 22},  {64, 78, 146, 22},  {6, 106, 40, 22},   {46, 106, 16, 22},
                {64, 106, 146, 22}, {6, 134, 56, 22}, {64, 134, 146, 22}, {6, 164, 98, 28},
                {112, 164, 98, 28}, {4, 198, 210, 442}};
    return {{8, 24, 62, 24},   {74, 24, 224, 24},   {8, 56, 62, 24},    {74, 56, 224, 24},
            {8, 88, 62, 24},   {74, 88, 224, 24},   {8, 120, 46, 24},   {54, 120, 16, 24},
            {74, 120, 224, 24}, {8, 152, 62, 24},   {74, 152, 224, 24}, {8, 188, 140, 30},
            {158, 188, 140, 30}, {4, 228, 298, 546}};
}

// An input box whose double-click empties it.
class SearchEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // The event is not passed on to QLineEdit, so a double-click empties the box instead of
    // selecting a word.
    void mouseDoubleClickEvent(QMouseEvent*) override { clear(); }
};

// Each step reads for about this long before the window gets its turn.
constexpr int kStepMilliseconds = 15;
// How often a search waiting for the connection looks again.
constexpr int kLentRetryMilliseconds = 50;

} // namespace

ScopeSpinner::ScopeSpinner(QWidget* parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Read-only and without focus, the box takes no typing; the stepEnabled() override keeps both
    // arrows active, which the base class would not report for a read-only box.
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
}

void ScopeSpinner::stepBy(int steps)
{
    // Only the direction counts: a step of any size, such as several wheel steps at once, moves
    // the scope by exactly one, and a zero step emits nothing.
    if (steps != 0)
        Q_EMIT stepped(steps > 0);
}

RecordSearchPanel::RecordSearchPanel(app::AppContext& context, records::RecordSession& session, QWidget* parent)
    : QGroupBox(u"搜索"_s, parent)
    , m_session(session)
    , m_layout(context.layout())
{
    const app::Layout l = m_layout;
    const Places p = places(l);
    setObjectName(app::controlName(l, "搜索分组框"));
    // Each control gets a per-layout object name from its stem and the rectangle from Places, both
    // relative to this group.
    const auto makeLabel = [&](const char* stem, const QString& caption, const QRect& r) {
        auto* w = new QLabel(caption, this);
        w->setObjectName(app::controlName(l, stem));
        w->setGeometry(r);
        return w;
    };
    const auto makeEdit = [&](const char* stem, const QRect& r) {
        QLineEdit* w = new SearchEdit(this);
        w->setObjectName(app::controlName(l, stem));
        w->setGeometry(r);
        return w;
    };
    QLabel* nameLabel = makeLabel("搜姓名标签", u"患者姓名"_s, p.nameLabel);
    m_name = makeEdit("搜姓名编辑框", p.name);
    QLabel* referringLabel = makeLabel("开单人标签", u"送检医师"_s, p.referringLabel);
    m_referring = makeEdit("开单人编辑框", p.referring);
    QLabel* examiningLabel = makeLabel("报告人标签", u"检查医师"_s, p.examiningLabel);
    m_examining = makeEdit("报告人编辑框", p.examining);
    // The caption follows m_scope; cycleScope() rewrites it on every arrow press.
    m_keywordLabel = makeLabel("关键字标签", records::scopeCaption(m_scope), p.keywordLabel);
    m_spinner = new ScopeSpinner(this);
    m_spinner->setObjectName(app::controlName(l, "关键字调节器"));
    m_spinner->setGeometry(p.spinner);
    m_keyword = makeEdit("关键字编辑框", p.keyword);
    // The compact label is narrower (56 px against 62), so it gets the shorter caption.
    m_exclusionLabel = makeLabel("排除字标签", l == app::Layout::Compact ? u"不含"_s : u"不包含"_s, p.exclusionLabel);
    m_exclusion = makeEdit("排除字编辑框", p.exclusion);

    m_searchButton = new QPushButton(u"搜索"_s, this);
    m_searchButton->setObjectName(app::controlName(l, "搜索按钮"));
    m_searchButton->setGeometry(p.searchButton);
    m_clearButton = new QPushButton(u"清空"_s, this);
    m_clearButton->setObjectName(app::controlName(l, "清空搜索按钮"));
    m_clearButton->setGeometry(p.clearButton);

    // The hit list over the group's foot, with a line for the number of hits
    // under it.
    m_hits = new SearchHitModel(this);
    m_list = new QTreeView(this);
    m_list->setObjectName(app::controlName(l, "搜索结果超级列表框"));
    // The list is shortened by the height of the count line, which sits in the strip freed at its
    // foot; compact: list {4,198,210,442} becomes 424 high and ends at y 622, and the label goes
    // to x 6, y 639-18+2 = 623, 206 wide and 16 high.
    const int countHeight = l == app::Layout::Compact ? 18 : 20;
    m_list->setGeometry(p.list.adjusted(0, 0, 0, -countHeight));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setItemsExpandable(false);
    m_list->setIconSize(SearchHitModel::decorationSize());
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setModel(m_hits);
    // The columns fit the list: name, sex and count keep their room, the path
    // takes the rest and loses its beginning (the year) first.
    m_list->setTextElideMode(Qt::ElideLeft);
    QHeaderView* header = m_list->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    // Only the path column stretches; the other widths are set by fitColumns() and again when the
    // number of digits of the hit count changes.
    header->setSectionResizeMode(SearchHitModel::PathColumn, QHeaderView::Stretch);
    fitColumns();
    m_count = new QLabel(this);
    m_count->setObjectName(app::controlName(l, "搜索结果计数标签"));
    m_count->setGeometry(p.list.x() + 2, p.list.bottom() - countHeight + 2, p.list.width() - 4, countHeight - 2);

    connect(m_searchButton, &QPushButton::clicked, this, &RecordSearchPanel::search);
    connect(m_clearButton, &QPushButton::clicked, this, &RecordSearchPanel::clearButtonClicked);
    connect(m_spinner, &ScopeSpinner::stepped, this, &RecordSearchPanel::cycleScope);
    // The clicked row is turned into its item by the model before hitChosen is emitted; clicks
    // outside any row are ignored.
    connect(m_list, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT hitChosen(m_hits->item(index.row()));
    });
    // With an interval of zero, the next step runs once pending window events have been handled;
    // runStep() reuses the same timer with a longer interval while the connection is lent.
    m_stepTimer.setSingleShot(true);
    m_stepTimer.setInterval(0);
    connect(&m_stepTimer, &QTimer::timeout, this, &RecordSearchPanel::runStep);

    // Without a hint line no hints are declared. The lambdas build their text when asked, so the
    // hints name the scope current at that moment, not the one at construction.
    if (app::HintLine* hints = context.hints()) {
        const QString clearing = u"双击搜索内容输入框可清空其文字。"_s;
        for (QWidget* w : {static_cast<QWidget*>(nameLabel), static_cast<QWidget*>(m_name),
                           static_cast<QWidget*>(referringLabel), static_cast<QWidget*>(m_referring),
                           static_cast<QWidget*>(examiningLabel), static_cast<QWidget*>(m_examining)})
            hints->declare(w, clearing);
        hints->declare(m_keywordLabel, std::function<QString()>([this] {
                           return u"当前搜索范围为%1，可点击调节钮切换搜索范围。"_s.arg(scopeWords());
                       }));
        hints->declare(m_keyword, std::function<QString()>([this] {
                           return u"搜索范围为%1，双击搜索内容输入框可清空其文字。"_s.arg(scopeWords());
                       }));
        hints->declare(m_exclusionLabel, std::function<QString()>([this] {
                           return u"搜索不含有后面关键字的报告单，当前搜索范围为%1。"_s.arg(scopeWords());
                       }));
        hints->declare(m_exclusion, std::function<QString()>([this] {
                           return u"当前搜索范围为%1，双击搜索内容输入框可清空其文字。"_s.arg(scopeWords());
                       }));
        hints->declare(m_spinner, u"单击调节钮可使关键字搜索范围在全部项目、诊断内容、描述内容之间切换。"_s);
        hints->declare(m_searchButton, u"搜索符合上述条件的超声报告单。"_s);
        hints->declare(m_clearButton, u"清空搜索列表框中的搜索结果。"_s);
        hints->declare(m_list, QString());
    }
}

QString RecordSearchPanel::scopeWords() const { return records::scopeWords(m_scope); }

void RecordSearchPanel::cycleScope(bool up)
{
    // The label is rewritten right after, so caption and scope never disagree.
    m_scope = records::cycledScope(m_scope, up);
    m_keywordLabel->setText(records::scopeCaption(m_scope));
}

void RecordSearchPanel::search()
{
    if (m_search)
        return; // a second press while a search runs does nothing
    records::SearchCriteria c;
    // Blanks are removed before the checks, so input made only of blanks counts as nothing given.
    c.name = app::withoutBlanks(m_name->text());
    c.referringDoctor = app::withoutBlanks(m_referring->text());
    c.examiningDoctor = app::withoutBlanks(m_examining->text());
    c.keyword = app::withoutBlanks(m_keyword->text());
    c.exclusion = app::withoutBlanks(m_exclusion->text());
    c.scope = m_scope;
    switch (records::refusalOf(c)) {
    case records::SearchRefusal::NothingGiven:
        m_searchButton->setText(u"搜索"_s);
        app::dialogs::information(window(), app::dialogs::noticeTitle(), u"您还没有输入要搜索的内容呢~"_s);
        return;
    case records::SearchRefusal::Overlap:
        app::dialogs::error(window(), app::dialogs::errorTitle(), u"排除字与搜索内容有重叠！"_s);
        // On an overlap only the exclusion box is emptied; the other inputs stay for a second try.
        m_exclusion->clear();
        return;
    case records::SearchRefusal::None:
        break;
    }
    records::RecordFile* file = m_session.file();
    // With no database open the press does nothing: no message, and the captions stay unchanged.
    if (!file)
        return;
    m_searchButton->setText(u"正搜索中…"_s);
    m_clearButton->setText(u"停止搜索"_s);
    m_hits->start(file);
    m_count->setText(u"正在搜索…"_s);
    // Kept so runStep() can tell, by comparing pointers, that the session has since closed this
    // file or opened another.
    m_searchFile = file;
    m_search = std::make_unique<records::RecordSearch>(*file, c);
    m_batch = 64; // a small first step, so the first hits show at once
    runStep();
}

void RecordSearchPanel::runStep()
{
    if (!m_search)
        return;
    // Such a search ends through finish() like a stop; unless the search itself reports finished,
    // the label reads as stopped.
    if (m_session.file() != m_searchFile) { // the database was closed under the search
        finish();
        return;
    }
    // Long work has the connection on a worker thread: the search waits
    // until it is back.
    if (m_session.isLent()) {
        // The single shot comes back here, so the lent check is repeated every 50 ms until the
        // connection is free.
        m_stepTimer.start(kLentRetryMilliseconds);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    QList<records::SearchHit> hits;
    const bool more = m_search->step(m_batch, hits);
    addHits(hits);
    // Size the next step to take about kStepMilliseconds.
    const qint64 spent = std::max<qint64>(1, clock.elapsed());
    m_batch = int(std::clamp<qint64>(m_batch * kStepMilliseconds / spent, 16, 20000));
    // Every step either reschedules or ends the search, so no step is left pending after finish().
    if (more)
        m_stepTimer.start(0);
    else
        finish();
}

void RecordSearchPanel::addHits(const QList<records::SearchHit>& hits)
{
    // A step without hits leaves the list and the count text as they are.
    if (hits.isEmpty())
        return;
    const int before = m_hits->hitCount();
    m_hits->add(hits);
    // The columns are refitted only when the count gains a digit, for example from 999 to 1000
    // hits; fitColumns() counts at least two digits, so counts below 100 never trigger a refit.
    if (QString::number(before).size() != QString::number(m_hits->hitCount()).size())
        fitColumns(); // the count column keeps room for the longest number
    m_count->setText(u"已找到 %1 条…"_s.arg(m_hits->hitCount()));
}

void RecordSearchPanel::fitColumns()
{
    // Name, sex and count keep their room within the list's width; the path
    // takes what is left, losing its beginning first.
    QHeaderView* header = m_list->header();
    const QFontMetrics fm = m_list->fontMetrics();
    const int pad = 10;
    // A run of zeros as long as the hit count, never fewer than two: 1234 hits give "0000".
    const QString digits(QString::number(std::max(m_hits->hitCount(), 99)).size(), u'0');
    const int count = std::max(fm.horizontalAdvance(u"计数"_s), fm.horizontalAdvance(digits)) + pad;
    const int sex = fm.horizontalAdvance(u"性别"_s) + pad;
    // The scroll bar's width is always set aside, whether or not the bar is shown, so the columns
    // do not jump when it appears.
    const int room = m_list->width() - 2 * m_list->frameWidth() - m_list->verticalScrollBar()->sizeHint().width();
    // A name of three characters always shows; of four when the path keeps
    // as much room.
    const int icons = SearchHitModel::decorationSize().width();
    // The name takes half of what count and sex leave, but never less than an icon plus three
    // characters nor more than an icon plus four. Say three characters need 60 px, four need 74,
    // and 140 px are left: the name gets 70.
    const int name = std::min(icons + fm.horizontalAdvance(u"欧阳某某"_s) + pad,
                              std::max(icons + fm.horizontalAdvance(u"某某某"_s) + pad, (room - count - sex) / 2));
    header->resizeSection(SearchHitModel::NameColumn, name);
    header->resizeSection(SearchHitModel::SexColumn, sex);
    header->resizeSection(SearchHitModel::CountColumn, count);
}

void RecordSearchPanel::finish()
{
    m_stepTimer.stop();
    // Only a search that ran to its end counts as completed; a stop or a closed database leaves
    // this false and the label reads "已停止".
    const bool completed = m_search && m_search->finished();
    const int found = m_hits->hitCount();
    m_count->setText(found > 0 ? (completed ? u"共找到 %1 条"_s : u"已停止，找到 %1 条"_s).arg(found)
                               : (completed ? u"未找到"_s : u"已停止，未找到"_s));
    // From here isRunning() is false and a new search may start; the stored file pointer is
    // dropped with it.
    m_search.reset();
    m_searchFile = nullptr;
    m_searchButton->setText(u"搜索"_s);
    m_clearButton->setText(u"清空"_s);
}

void RecordSearchPanel::stop()
{
    if (m_search)
        finish();
}

void RecordSearchPanel::forgetHits()
{
    // Stopping first cancels the pending step, so no late batch can refill the list after it is
    // emptied.
    stop();
    m_hits->clear();
    m_count->clear();
}

int RecordSearchPanel::hitCount() const { return m_hits->hitCount(); }

void RecordSearchPanel::clearButtonClicked()
{
    // The button stops a running search ("停止搜索") and otherwise empties
    // the list ("清空").
    if (m_search) {
        stop();
        return;
    }
    // Idle: the rows and the count line go, while the inputs keep their text.
    m_hits->clear();
    m_count->clear();
}

} // namespace records
