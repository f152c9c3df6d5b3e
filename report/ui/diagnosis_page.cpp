#include "report/ui/diagnosis_page.h"

#include "app/ui/app_context.h"

DiagnosisPage::DiagnosisPage(AppContext& context, QWidget* parent)
    : Page(context, parent)
{
}
