#pragma once
// The page 知识: reference topics (reference values, one page per field of
// examination).

#include "help/ui/topic_page.h"

namespace help {

class KnowledgePage : public TopicPage {
    Q_OBJECT
public:
    KnowledgePage(app::AppContext& context, HelpFile& helpFile, QWidget* parent);
};

} // namespace help
