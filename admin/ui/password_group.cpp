/*
 * Builds the group for changing the login password: three password boxes, labels, a button and a
 * note, each placed for the context's layout. Clicking the button runs changePassword. It reads
 * the current hash from the settings file at that moment, lets login_password decide the outcome,
 * and stores the new hash only when the outcome is Changed. A wrong old password or a mismatch
 * clears just the boxes that must be typed again and moves focus there. A failed hash or store
 * keeps every box as typed, so the user can simply try again.
 */
#include "admin/ui/password_group.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "admin/login_password.h"
#include "admin/ui/settings_places.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/layout.h"

using namespace Qt::StringLiterals;

namespace admin {

namespace {

// Places inside the group.
const app::Placement kLabels[] = {{{16, 28, 60, 24}, {20, 32, 72, 26}},
                           {{16, 60, 60, 24}, {20, 68, 72, 26}},
                           {{16, 92, 60, 24}, {20, 104, 72, 26}}};
const app::Placement kBoxes[] = {{{80, 28, 180, 24}, {96, 32, 240, 26}},
                          {{80, 60, 180, 24}, {96, 68, 240, 26}},
                          {{80, 92, 180, 24}, {96, 104, 240, 26}}};
const app::Placement kButton{{284, 90, 80, 28}, {360, 102, 96, 30}};
const app::Placement kNote{{16, 130, 450, 24}, {20, 148, 560, 26}};

} // namespace

PasswordGroup::PasswordGroup(app::AppContext& context, QWidget* page)
    : QGroupBox(u"软件登录密码修改"_s, page)
    , m_context(context)
{
    const app::Layout l = context.layout();
    app::placeControl(this, l, "密码修改分组框", settings_places::kPasswordGroup);

    const char* const captions[] = {"原密码", "新密码", "再确认"};
    const char* const names[] = {"原密码编辑框", "新密码编辑框", "再确认编辑框"};
    // The pointers are filled through this array so that one loop creates the old, new and
    // confirmation boxes in caption order.
    QLineEdit** boxes[] = {&m_old, &m_new, &m_confirm};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(captions[i]), this);
        label->setGeometry(kLabels[i].in(l));
        auto* box = new QLineEdit(this);
        box->setObjectName(app::controlName(l, names[i]));
        box->setGeometry(kBoxes[i].in(l));
        // Password echo hides the typed text in all three boxes.
        box->setEchoMode(QLineEdit::Password);
        *boxes[i] = box;
    }
    m_ok = new QPushButton(u"确定"_s, this);
    m_ok->setObjectName(app::controlName(l, "密码设置按钮"));
    m_ok->setGeometry(kButton.in(l));
    auto* note = new QLabel(u"（公共密码，更改后请告知每位超声医师）"_s, this);
    note->setGeometry(kNote.in(l));

    connect(m_ok, &QPushButton::clicked, this, &PasswordGroup::changePassword);
}

void PasswordGroup::changePassword()
{
    // The hash is read again on every click, so a password stored elsewhere in the meantime is the
    // one checked.
    const auto r = login_password::change(m_context.settings().read(app::SettingKey::LoginPassword), m_old->text(), m_new->text(),
                                          m_confirm->text());
    switch (r.outcome) {
    case login_password::Outcome::WrongOld:
        app::dialogs::information(this, app::dialogs::noticeTitle(), login_password::wrongOldMessage());
        m_old->clear();
        m_old->setFocus();
        return;
    case login_password::Outcome::Mismatch:
        app::dialogs::information(this, app::dialogs::noticeTitle(), login_password::mismatchMessage());
        m_new->clear();
        m_confirm->clear();
        m_new->setFocus();
        return;
    case login_password::Outcome::Failed:
        app::dialogs::error(this, app::dialogs::errorTitle(), login_password::failedMessage());
        return;
    case login_password::Outcome::Changed:
        // Only Changed falls through to storing; every other outcome has returned above.
        break;
    }
    // An empty newHash here can only come from an empty new password; storing it leaves the login
    // without a password.
    if (!login_password::store(m_context.settings(), r.newHash)) {
        app::dialogs::error(this, app::dialogs::errorTitle(), login_password::failedMessage());
        return;
    }
    app::dialogs::information(this, app::dialogs::noticeTitle(), login_password::changedMessage());
    // The boxes are cleared only after a successful store, so no typed password stays in them.
    m_old->clear();
    m_new->clear();
    m_confirm->clear();
}

} // namespace admin
