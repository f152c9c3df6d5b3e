#include "admin/ui/settings_page.h"

#include "app/ui/app_context.h"

SettingsPage::SettingsPage(AppContext& context, QWidget* parent)
    : Page(context, parent)
{
}
