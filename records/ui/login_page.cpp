#include "records/ui/login_page.h"

#include "app/ui/app_context.h"

LoginPage::LoginPage(AppContext& context, QWidget* parent)
    : Page(context, parent)
{
}

void LoginPage::lock()
{
    context().setLoggedIn(false);
}
