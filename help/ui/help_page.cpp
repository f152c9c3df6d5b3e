/*
 * The 帮助 tab: a TopicPage over the Help topics, its group captioned 帮助.
 */
#include "help/ui/help_page.h"

using namespace Qt::StringLiterals;

namespace help {

HelpPage::HelpPage(app::AppContext& context, HelpFile& helpFile, QWidget* parent)
    : TopicPage(context, helpFile, HelpTab::Help, u"帮助"_s, "帮助", parent)
{
}

} // namespace help
