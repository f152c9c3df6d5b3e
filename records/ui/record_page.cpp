#include "records/ui/record_page.h"

#include "app/ui/app_context.h"

RecordPage::RecordPage(AppContext& context, QWidget* parent)
    : Page(context, parent)
{
}
