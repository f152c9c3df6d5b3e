#pragma once
// The page 诊断: examination form, organ and disease selection, pictures, filing and printing.

#include "app/ui/page.h"

class DiagnosisPage : public Page {
    Q_OBJECT
public:
    DiagnosisPage(AppContext& context, QWidget* parent);
};
