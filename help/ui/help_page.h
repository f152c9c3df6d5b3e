#pragma once
// The page 帮助: the user help (first steps, connecting the machine, using
// the workstation, support, other programs).

#include "help/ui/topic_page.h"

namespace help {

class HelpPage : public TopicPage {
    Q_OBJECT
public:
    HelpPage(app::AppContext& context, HelpFile& helpFile, QWidget* parent);
};

} // namespace help
