#pragma once
// The page 知识: reference topics.

#include "app/ui/page.h"

class KnowledgePage : public Page {
    Q_OBJECT
public:
    KnowledgePage(AppContext& context, QWidget* parent);
};
