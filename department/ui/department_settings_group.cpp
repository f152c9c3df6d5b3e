/*
 * A group box on the settings page that edits the department server settings and saves each field
 * to the settings file as soon as editing of it ends. The password goes instead to libpq's
 * password file and is cleared from its box once saved. The constructor fills the widgets while
 * m_loading is set, so the combo box's index change during filling does not write anything back.
 * Test connection saves first, then opens a connection and counts examinations on a separate
 * QThread, and reports on the window thread through a queued call guarded by a QPointer.
 */
#include "department/ui/department_settings_group.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>

#include "app/settings_file.h"
#include "app/ui/app_context.h"
#include "department/server_connection.h"

using namespace Qt::StringLiterals;

namespace department {

DepartmentSettingsGroup::DepartmentSettingsGroup(app::AppContext& context, QWidget* page)
    : QGroupBox(u"科室服务器"_s, page)
    , m_context(context)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(3);
    const auto edit = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    m_host = edit(u"科室服务器主机编辑框"_s);
    m_host->setPlaceholderText(u"不填：只用本机记录数据库"_s);
    m_port = new QSpinBox(this);
    m_port->setObjectName(u"科室服务器端口框"_s);
    // The spin box allows only valid ports, so store never writes an out-of-range port.
    m_port->setRange(1, 65535);
    m_port->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_database = edit(u"科室服务器数据库编辑框"_s);
    m_user = edit(u"科室服务器用户编辑框"_s);
    m_password = edit(u"科室服务器密码编辑框"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setToolTip(u"密码保存在工作站附属文件夹中只有本用户能读的密码文件里，不写入设置文件。"_s);
    m_room = edit(u"检查室代码编辑框"_s);
    m_room->setMaxLength(8);
    m_room->setToolTip(u"本检查室的简短代码（1 到 8 个字母、数字、“-”或“_”），打印在报告编号前。"_s);
    m_tls = new QComboBox(this);
    m_tls->setObjectName(u"TLS方式组合框"_s);
    const QStringList captions{u"不加密"_s, u"尽量加密"_s, u"必须加密"_s, u"加密并验证证书"_s, u"加密并验证主机"_s};
    // Captions are paired with tlsModes by index; value(i) gives an empty caption for any mode
    // beyond the list.
    for (int i = 0; i < tlsModes().size(); ++i)
        m_tls->addItem(captions.value(i), tlsModes().at(i));
    m_test = new QPushButton(u"测试连接"_s, this);
    m_test->setObjectName(u"科室服务器测试按钮"_s);
    m_history = new QPushButton(u"上传历史记录"_s, this);
    m_history->setObjectName(u"上传历史记录按钮"_s);
    m_history->setToolTip(u"把设置科室服务器之前存入本机记录数据库的检查也上传到服务器（在后台进行，可随时关闭）。"_s);
    m_result = new QLabel(this);
    m_result->setObjectName(u"科室服务器测试结果"_s);
    m_result->setWordWrap(true);

    grid->addWidget(new QLabel(u"主机"_s, this), 0, 0);
    grid->addWidget(m_host, 0, 1);
    grid->addWidget(new QLabel(u"端口"_s, this), 0, 2);
    grid->addWidget(m_port, 0, 3);
    grid->addWidget(new QLabel(u"数据库"_s, this), 1, 0);
    grid->addWidget(m_database, 1, 1);
    grid->addWidget(new QLabel(u"检查室"_s, this), 1, 2);
    grid->addWidget(m_room, 1, 3);
    grid->addWidget(new QLabel(u"用户"_s, this), 2, 0);
    grid->addWidget(m_user, 2, 1);
    grid->addWidget(new QLabel(u"密码"_s, this), 2, 2);
    grid->addWidget(m_password, 2, 3);
    grid->addWidget(new QLabel(u"加密"_s, this), 3, 0);
    grid->addWidget(m_tls, 3, 1);
    grid->addWidget(m_test, 3, 3);
    grid->addWidget(m_result, 4, 0, 1, 3);
    grid->addWidget(m_history, 4, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    grid->setRowStretch(5, 1);

    // While this is set, store returns at once, so filling the widgets does not write the settings
    // back.
    m_loading = true;
    const ServerSettings s = settings();
    m_host->setText(s.host);
    m_port->setValue(s.port > 0 && s.port < 65536 ? s.port : 5432);
    m_database->setText(s.database);
    m_user->setText(s.user);
    m_room->setText(s.room);
    // findData gives -1 for an unknown mode, and qMax then selects the first entry.
    m_tls->setCurrentIndex(qMax(0, m_tls->findData(s.tlsMode)));
    m_loading = false;

    // Saving on editingFinished instead of on every keystroke writes a field once, when the user
    // leaves it or presses Enter.
    for (QLineEdit* e : {m_host, m_database, m_user, m_room})
        connect(e, &QLineEdit::editingFinished, this, &DepartmentSettingsGroup::store);
    connect(m_port, &QSpinBox::editingFinished, this, &DepartmentSettingsGroup::store);
    connect(m_tls, &QComboBox::currentIndexChanged, this, &DepartmentSettingsGroup::store);
    connect(m_password, &QLineEdit::editingFinished, this, &DepartmentSettingsGroup::storePassword);
    connect(m_test, &QPushButton::clicked, this, &DepartmentSettingsGroup::test);
    connect(m_history, &QPushButton::clicked, this, &DepartmentSettingsGroup::historyRequested);
}

ServerSettings DepartmentSettingsGroup::settings() const
{
    return ServerSettings::load(m_context.settings(), m_context.folders().accessoryFolder);
}

void DepartmentSettingsGroup::store()
{
    if (m_loading)
        return;
    const QString room = m_room->text().trimmed();
    // An empty room is saved and only reported later by incompleteReason; an invalid room blocks
    // saving all the fields.
    if (!room.isEmpty() && !isValidRoomCode(room)) {
        m_result->setText(u"检查室代码须为 1 到 8 个字母、数字、“-”或“_”。"_s);
        return;
    }
    const QList<std::pair<app::SettingKey, QString>> values{
        {app::SettingKey::DepartmentHost, m_host->text().trimmed()},
        {app::SettingKey::DepartmentPort, QString::number(m_port->value())},
        {app::SettingKey::DepartmentDatabase, m_database->text().trimmed()},
        {app::SettingKey::DepartmentUser, m_user->text().trimmed()},
        {app::SettingKey::DepartmentRoom, room},
        {app::SettingKey::DepartmentTlsMode, m_tls->currentData().toString()},
    };
    bool any = false;
    for (const auto& [key, value] : values) {
        // Only values that differ from the file are written. The first failing write stops the
        // rest, and changed is not emitted.
        if (m_context.settings().read(key) == value)
            continue;
        if (!m_context.settings().write(key, value))
            return;
        any = true;
    }
    // A change also clears any earlier test result, which may no longer apply.
    if (any) {
        m_result->clear();
        Q_EMIT changed();
    }
}

void DepartmentSettingsGroup::storePassword()
{
    // An empty box leaves the stored password as it is.
    if (m_password->text().isEmpty())
        return;
    // The settings are saved first because the password line is keyed by the host, port, database
    // and user read back below.
    store();
    QString why;
    const ServerSettings s = settings();
    if (!department::storePassword(s.passfile, s, m_password->text(), &why)) {
        m_result->setText(why);
        return;
    }
    // Kept in the password file only; the box shows that one is stored.
    m_password->clear();
    m_password->setPlaceholderText(u"已保存"_s);
    m_result->setText(u"密码已保存。"_s);
    Q_EMIT changed();
}

void DepartmentSettingsGroup::test()
{
    // Storing the password stores the other settings first.
    if (!m_password->text().isEmpty())
        storePassword();
    else
        store();
    const ServerSettings s = settings();
    // The reason names the first missing item, for example the host when nothing is set.
    if (!s.isSet() || !s.incompleteReason().isEmpty()) {
        m_result->setText(s.incompleteReason());
        Q_EMIT testFinished(false);
        return;
    }
    // The button and the wait cursor are restored only in the queued callback below.
    m_test->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_result->setText(u"正在连接科室服务器 %1:%2……"_s.arg(s.host).arg(s.port));
    // The group may be destroyed while the worker runs, so the worker checks self before posting,
    // and the callback checks it again.
    QPointer<DepartmentSettingsGroup> self(this);
    QThread* worker = QThread::create([self, s] {
        ServerConnection c;
        const ServerError e = c.open(s, kTestTimeoutSeconds);
        // total stays -1 when the count query fails even though the connection opened.
        qlonglong total = -1;
        if (e.ok()) {
            QueryResult r;
            if (c.exec("SELECT count(*) FROM examination", {}, &r).ok())
                total = r.number(0, 0);
        }
        if (self)
            QMetaObject::invokeMethod(self, [self, s, e, total] {
                if (!self)
                    return;
                QApplication::restoreOverrideCursor();
                self->m_test->setEnabled(true);
                self->m_result->setText(e.ok() ? u"连接正常：%1:%2 的数据库“%3”，全科共 %4 份检查。"_s.arg(s.host)
                                                     .arg(s.port)
                                                     .arg(s.database)
                                                     .arg(total)
                                               : failureText(e, s));
                Q_EMIT self->testFinished(e.ok());
            }, Qt::QueuedConnection);
    });
    // The thread object deletes itself once the lambda has returned.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

} // namespace department
