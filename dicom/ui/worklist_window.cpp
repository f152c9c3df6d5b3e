/*
 * Lets the user pick one of a day's worklist entries for the examination form. query() reads the
 * current Settings and sends a worklist query for the chosen date through callPeer. answered()
 * then receives the reply on the window's thread. m_querying and m_queryAgain keep at most one
 * query running, and a reply for a day no longer chosen is dropped and the query run again.
 * choose() emits chosen() with the entry of a row and closes the dialog.
 */
#include "dicom/ui/worklist_window.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/long_work.h"
#include "dicom/dicom_network.h"
#include "dicom/ui/peer_call.h"

using namespace Qt::StringLiterals;

namespace dicom {

WorklistWindow::WorklistWindow(std::function<Settings()> settings, QWidget* parent)
    : QDialog(parent)
    , m_settings(std::move(settings))
{
    setObjectName(u"工作列表窗口"_s);
    setWindowTitle(u"工作列表"_s);
    resize(820, 420);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"检查日期："_s, this));
    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setObjectName(u"工作列表日期"_s);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    top->addWidget(m_date);
    m_queryButton = new QPushButton(u"查询"_s, this);
    m_queryButton->setObjectName(u"工作列表查询按钮"_s);
    // With autoDefault off, focusing this button does not make it the dialog's default button.
    m_queryButton->setAutoDefault(false);
    top->addWidget(m_queryButton);
    top->addStretch();
    layout->addLayout(top);
    m_table = new QTableWidget(0, 8, this);
    m_table->setObjectName(u"工作列表表格"_s);
    m_table->setHorizontalHeaderLabels({u"姓名"_s, u"患者ID"_s, u"性别"_s, u"年龄（出生日期）"_s, u"检查号"_s,
                                        u"检查项目"_s, u"送检医师"_s, u"送检科室"_s});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table);
    m_status = new QLabel(this);
    m_status->setObjectName(u"工作列表状态"_s);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    auto* hint = new QLabel(u"双击患者或按回车键填入诊断表单。"_s, this);
    layout->addWidget(hint);

    connect(m_queryButton, &QPushButton::clicked, this, &WorklistWindow::query);
    // Every date change queries at once; changes made while a query runs are folded into one rerun
    // through m_queryAgain.
    connect(m_date, &QDateEdit::dateChanged, this, &WorklistWindow::query);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choose(row); });
}

WorklistWindow::~WorklistWindow() = default;

void WorklistWindow::query()
{
    // If no settings function was given, default Settings are used and go through the same isSet
    // check.
    const Settings s = m_settings ? m_settings() : Settings{};
    if (!s.worklist.isSet()) {
        m_status->setText(u"尚未设置工作列表服务器：请在“设置”页的 DICOM 分组中填写 AE 名称、主机和端口。"_s);
        return;
    }
    // One query at a time: a day chosen meanwhile is asked for once the
    // running query has answered.
    if (m_querying) {
        m_queryAgain = true;
        return;
    }
    m_querying = true;
    m_queryAgain = false;
    m_waitCursor = std::make_unique<app::WaitCursor>();
    m_queryButton->setEnabled(false);
    m_status->setText(u"正在查询 %1 的工作列表……"_s.arg(s.worklist.aeTitle));
    // The query covers a single day, with from and to both set to the chosen date, and modality
    // "US".
    const WorklistQuery q{m_date->date(), m_date->date(), u"US"_s, s.ownAe};
    struct Answer {
        Outcome outcome;
        QList<WorklistEntry> entries;
    };
    // The worker lambda holds copies of s and q and touches no widget. The done lambda uses this,
    // and callPeer runs it only while the window still exists.
    callPeer<Answer>(this,
                     [s, q] {
                         Answer a;
                         a.outcome = queryWorklist(s.ownAe, s.worklist, q, s.assumedCharset, s.timeoutSeconds,
                                                   &a.entries);
                         return a;
                     },
                     [this, day = q.from](Answer a) { answered(day, a.outcome.ok(), a.outcome.message, a.entries); });
}

void WorklistWindow::answered(const QDate& day, bool ok, const QString& message, const QList<WorklistEntry>& entries)
{
    m_querying = false;
    m_waitCursor.reset();
    m_queryButton->setEnabled(true);
    // The reply is discarded when a rerun was asked for or the date has moved since the query
    // started; query() then asks for the date now shown.
    if (m_queryAgain || day != m_date->date()) {
        query(); // another day was chosen meanwhile: its list, not this one
        return;
    }
    // On failure the table and m_entries keep the previous answer, and only the status text
    // changes.
    if (!ok) {
        m_status->setText(u"查询失败："_s + message);
        Q_EMIT queryFinished(false);
        return;
    }
    m_entries = entries;
    m_table->setRowCount(int(entries.size()));
    int undecodable = 0;
    // Ages are computed on the chosen examination date, not on the clock's date.
    const QDate today = m_date->date();
    for (int r = 0; r < entries.size(); ++r) {
        const WorklistEntry& e = entries.at(r);
        const Age age = ageOn(e.birthDate, today);
        // An unknown birth date leaves the age cell empty. Otherwise the cell holds the value,
        // then the unit caption, then the birth date in brackets.
        const QString ageText = e.birthDate.isValid()
                                    ? u"%1%2（%3）"_s.arg(age.value, age.unit, e.birthDate.toString(u"yyyy-MM-dd"_s))
                                    : QString();
        const QStringList cells{e.undecodable ? e.name + u" ⚠"_s : e.name, e.patientId, e.sex, ageText,
                                e.accessionNumber, e.requestedProcedure, e.referringPhysician, e.department};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            if (e.undecodable)
                item->setToolTip(u"此患者的文字无法按其字符集完整识别，请核对；可在设置中更改“回复默认字符集”。"_s);
            m_table->setItem(r, c, item);
        }
        undecodable += e.undecodable ? 1 : 0;
    }
    m_table->resizeColumnsToContents();
    // The first row is selected and focused so that Enter chooses it right away.
    if (!entries.isEmpty()) {
        m_table->selectRow(0);
        m_table->setFocus();
    }
    QString text = entries.isEmpty() ? u"%1 没有排定的超声检查。"_s.arg(today.toString(u"yyyy-MM-dd"_s))
                                     : u"共 %1 位患者。"_s.arg(entries.size());
    if (undecodable > 0)
        text += u" 注意：%1 位患者的文字无法完整识别（标有 ⚠），请核对。"_s.arg(undecodable);
    m_status->setText(text);
    Q_EMIT queryFinished(true);
}

void WorklistWindow::choose(int row)
{
    // Rows outside m_entries are ignored, for example -1 when no row is current.
    if (row < 0 || row >= m_entries.size())
        return;
    Q_EMIT chosen(m_entries.at(row));
    accept();
}

void WorklistWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter chooses the current row only while the date edit lacks focus; otherwise the key goes
    // to QDialog's own handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_table->currentRow() >= 0
        && !m_date->hasFocus()) {
        choose(m_table->currentRow());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dicom
