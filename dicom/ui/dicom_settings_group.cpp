/*
 * Builds the DICOM group of the settings page, fills it from the stored Settings, and writes each
 * field back through the app context's settings when the field is left or changed. store() checks
 * the three AE titles and writes only the keys whose text differs. It emits changed() once every
 * write succeeds. test() first calls store(), then reloads Settings and runs an echo to the
 * worklist or PACS peer on a thread of its own. The answer is posted back to this group's thread,
 * where the button, cursor and result label are reset and testFinished() is emitted.
 */
#include "dicom/ui/dicom_settings_group.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>

#include "app/ui/app_context.h"
#include "dicom/dicom_network.h"

using namespace Qt::StringLiterals;

namespace dicom {

namespace {

QLineEdit* aeEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // AE titles are capped at 16 characters here, and store() still checks their characters with
    // isValidAeTitle.
    e->setMaxLength(16);
    return e;
}

QSpinBox* portBox(QWidget* parent, const QString& name)
{
    auto* b = new QSpinBox(parent);
    b->setObjectName(name);
    // With the range set to 1–65535, setValue clamps a loaded port outside that range to its
    // nearest end.
    b->setRange(1, 65535);
    b->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return b;
}

} // namespace

DicomSettingsGroup::DicomSettingsGroup(app::AppContext& context, QWidget* page)
    : QGroupBox(u"DICOM"_s, page)
    , m_context(context)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(3);
    m_ownAe = aeEdit(this, u"本机AE编辑框"_s);
    m_autoSend = new QCheckBox(u"备案后自动发送到PACS"_s, this);
    m_autoSend->setObjectName(u"自动发送选择框"_s);
    grid->addWidget(new QLabel(u"本机 AE"_s, this), 0, 0);
    grid->addWidget(m_ownAe, 0, 1);
    grid->addWidget(m_autoSend, 0, 2, 1, 5);

    // One row per peer: its AE title, host, port and the echo button.
    const auto peerRow = [this, grid](int row, const QString& caption, const QString& prefix, QLineEdit*& ae,
                                      QLineEdit*& host, QSpinBox*& port, QPushButton*& test) {
        // The object names start with prefix, so the two peer rows get distinct names for their AE
        // edit, host edit, port box and button.
        ae = aeEdit(this, prefix + u"AE编辑框"_s);
        host = new QLineEdit(this);
        host->setObjectName(prefix + u"主机编辑框"_s);
        port = portBox(this, prefix + u"端口框"_s);
        test = new QPushButton(u"测试连接"_s, this);
        test->setObjectName(prefix + u"测试按钮"_s);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(ae, row, 1);
        grid->addWidget(new QLabel(u"主机"_s, this), row, 2);
        grid->addWidget(host, row, 3);
        grid->addWidget(new QLabel(u"端口"_s, this), row, 4);
        grid->addWidget(port, row, 5);
        grid->addWidget(test, row, 6);
    };
    peerRow(1, u"工作列表 AE"_s, u"工作列表"_s, m_worklistAe, m_worklistHost, m_worklistPort, m_testWorklist);
    peerRow(2, u"PACS AE"_s, u"PACS"_s, m_pacsAe, m_pacsHost, m_pacsPort, m_testPacs);

    // Each item carries the charset's term as its data. Loading matches on that term with findData
    // and store() writes it; the caption is only shown.
    m_sendCharset = new QComboBox(this);
    m_sendCharset->setObjectName(u"发送字符集组合框"_s);
    for (const Charset& c : sendCharsets())
        m_sendCharset->addItem(c.caption, c.term);
    m_replyCharset = new QComboBox(this);
    m_replyCharset->setObjectName(u"回复字符集组合框"_s);
    for (const Charset& c : replyCharsets())
        m_replyCharset->addItem(c.caption, c.term);
    grid->addWidget(new QLabel(u"发送字符集"_s, this), 3, 0);
    grid->addWidget(m_sendCharset, 3, 1);
    auto* replyLabel = new QLabel(u"回复字符集"_s, this);
    replyLabel->setToolTip(u"工作列表的回复未声明字符集时，按此字符集读取姓名等文字。"_s);
    m_replyCharset->setToolTip(replyLabel->toolTip());
    grid->addWidget(replyLabel, 3, 2);
    grid->addWidget(m_replyCharset, 3, 3);
    m_result = new QLabel(this);
    m_result->setObjectName(u"DICOM测试结果"_s);
    m_result->setWordWrap(true);
    grid->addWidget(m_result, 4, 0, 1, 7);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 3);
    for (QComboBox* c : {m_sendCharset, m_replyCharset})
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    // store() returns at once while m_loading is set.
    m_loading = true;
    const Settings s = Settings::load(context.settings());
    m_ownAe->setText(s.ownAe);
    m_worklistAe->setText(s.worklist.aeTitle);
    m_worklistHost->setText(s.worklist.host);
    m_worklistPort->setValue(s.worklist.port);
    m_pacsAe->setText(s.pacs.aeTitle);
    m_pacsHost->setText(s.pacs.host);
    m_pacsPort->setValue(s.pacs.port);
    // findData gives -1 for a stored term that is not in the list, and qMax turns that into the
    // first item.
    m_sendCharset->setCurrentIndex(qMax(0, m_sendCharset->findData(s.sendCharset)));
    m_replyCharset->setCurrentIndex(qMax(0, m_replyCharset->findData(s.assumedCharset)));
    m_autoSend->setChecked(s.autoSend);
    m_loading = false;

    // The connections are made only after loading, so the values set above call no store(). Text
    // and port fields store on editingFinished; the combo boxes and the check box store on every
    // change.
    for (QLineEdit* e : {m_ownAe, m_worklistAe, m_worklistHost, m_pacsAe, m_pacsHost})
        connect(e, &QLineEdit::editingFinished, this, &DicomSettingsGroup::store);
    for (QSpinBox* b : {m_worklistPort, m_pacsPort})
        connect(b, &QSpinBox::editingFinished, this, &DicomSettingsGroup::store);
    for (QComboBox* c : {m_sendCharset, m_replyCharset})
        connect(c, &QComboBox::currentIndexChanged, this, &DicomSettingsGroup::store);
    connect(m_autoSend, &QCheckBox::toggled, this, &DicomSettingsGroup::store);
    connect(m_testWorklist, &QPushButton::clicked, this, [this] { test(true); });
    connect(m_testPacs, &QPushButton::clicked, this, [this] { test(false); });
}

void DicomSettingsGroup::store()
{
    if (m_loading)
        return;
    // An empty AE title is allowed. A non-empty one that fails isValidAeTitle shows the rule in
    // the result label, and then none of the fields is stored, not even the valid ones.
    for (QLineEdit* e : {m_ownAe, m_worklistAe, m_pacsAe}) {
        if (!e->text().trimmed().isEmpty() && !isValidAeTitle(e->text().trimmed())) {
            m_result->setText(u"AE 名称须为 1 到 16 个英文字母、数字或符号（不含反斜杠）。"_s);
            return;
        }
    }
    // Every value is kept as text: ports as decimal numbers, charsets as the combo box's term
    // data, and automatic sending as "1" when checked or an empty string when not.
    const QList<std::pair<app::SettingKey, QString>> values{
        {app::SettingKey::DicomOwnAe, m_ownAe->text().trimmed()},
        {app::SettingKey::DicomWorklistAe, m_worklistAe->text().trimmed()},
        {app::SettingKey::DicomWorklistHost, m_worklistHost->text().trimmed()},
        {app::SettingKey::DicomWorklistPort, QString::number(m_worklistPort->value())},
        {app::SettingKey::DicomPacsAe, m_pacsAe->text().trimmed()},
        {app::SettingKey::DicomPacsHost, m_pacsHost->text().trimmed()},
        {app::SettingKey::DicomPacsPort, QString::number(m_pacsPort->value())},
        {app::SettingKey::DicomSendCharset, m_sendCharset->currentData().toString()},
        {app::SettingKey::DicomAssumedCharset, m_replyCharset->currentData().toString()},
        {app::SettingKey::DicomAutoSend, m_autoSend->isChecked() ? u"1"_s : QString()},
    };
    for (const auto& [key, value] : values) {
        // Only keys whose stored text differs are written. A failed write stops the loop: keys
        // already written stay written, the result label is left as it is, and changed() is not
        // emitted.
        if (m_context.settings().read(key) != value && !m_context.settings().write(key, value))
            return;
    }
    m_result->clear();
    Q_EMIT changed();
}

void DicomSettingsGroup::test(bool worklist)
{
    // The on-screen values are stored first so the echo uses them. If store() rejects an AE title,
    // the reload below yields the value stored before.
    store();
    const Settings s = Settings::load(m_context.settings());
    const Peer peer = worklist ? s.worklist : s.pacs;
    QPushButton* button = worklist ? m_testWorklist : m_testPacs;
    button->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_result->setText(u"正在测试与 %1 的连接……"_s.arg(peer.aeTitle));
    QPointer<DicomSettingsGroup> self(this);
    // The worker gets s and peer by value and only a QPointer to the group, so it reads no widget
    // while the echo runs.
    QThread* worker = QThread::create([self, s, peer, button, worklist] {
        const Outcome o = echo(s.ownAe, peer, s.timeoutSeconds);
        if (self)
            QMetaObject::invokeMethod(self, [self, o, peer, button, worklist] {
                if (!self)
                    return;
                QApplication::restoreOverrideCursor();
                button->setEnabled(true);
                // The first arg() fills %1 to %3 with the peer kind, AE title and host, and
                // arg(peer.port) then fills %4. On failure the outcome's own message is shown
                // instead.
                self->m_result->setText(o.ok() ? u"%1 连接正常：%2（%3:%4）。"_s.arg(worklist ? u"工作列表"_s : u"PACS"_s,
                                                                                 peer.aeTitle, peer.host)
                                                   .arg(peer.port)
                                               : o.message);
                Q_EMIT self->testFinished(o.ok());
            }, Qt::QueuedConnection);
    });
    // The thread object deletes itself when the echo ends, and nothing waits for it to finish.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

} // namespace dicom
