#pragma once
// The page 登录: choose or create the record database and log in.

#include "app/ui/page.h"

class LoginPage : public Page {
    Q_OBJECT
public:
    LoginPage(AppContext& context, QWidget* parent);

    // Returning to this page while logged in locks the workstation: the
    // working pages are disabled until the password is given again.
    void lock();
};
