#pragma once
// The page 设置: staff and department lists, password, report and display options.

#include "app/ui/page.h"

class SettingsPage : public Page {
    Q_OBJECT
public:
    SettingsPage(AppContext& context, QWidget* parent);
};
