#pragma once
// The page 记录: record tree and viewer, search and spreadsheet export.

#include "app/ui/page.h"

class RecordPage : public Page {
    Q_OBJECT
public:
    RecordPage(AppContext& context, QWidget* parent);
};
