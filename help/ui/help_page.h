#pragma once
// The page 帮助: help topics.

#include "app/ui/page.h"

class HelpPage : public Page {
    Q_OBJECT
public:
    HelpPage(AppContext& context, QWidget* parent);
};
