/*
 * The 知识 tab: a TopicPage over the Knowledge topics, its group captioned 选项.
 */
#include "help/ui/knowledge_page.h"

using namespace Qt::StringLiterals;

namespace help {

KnowledgePage::KnowledgePage(app::AppContext& context, HelpFile& helpFile, QWidget* parent)
    : TopicPage(context, helpFile, HelpTab::Knowledge, u"选项"_s, "知识", parent)
{
}

} // namespace help
