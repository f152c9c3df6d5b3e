#include "help/ui/help_page.h"

#include "app/ui/app_context.h"

HelpPage::HelpPage(AppContext& context, QWidget* parent)
    : Page(context, parent)
{
}
