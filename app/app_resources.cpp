#include "app/app_resources.h"

using namespace Qt::StringLiterals;

void initAppResources()
{
    // The pictures live in a static library: register them before first use.
    static const bool done = [] {
        Q_INIT_RESOURCE(app_resources);
        return true;
    }();
    (void)done;
}

QImage builtInLogo()
{
    initAppResources();
    return QImage(u":/app/logo.jpg"_s);
}
