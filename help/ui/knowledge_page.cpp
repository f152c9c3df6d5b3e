#include "help/ui/knowledge_page.h"

#include "app/ui/app_context.h"

KnowledgePage::KnowledgePage(AppContext& context, QWidget* parent)
    : Page(context, parent)
{
}
