#include "app/app_resources.h"

using namespace Qt::StringLiterals;

// Q_INIT_RESOURCE declares the resource's registration function where it is
// used, so it is called from outside any namespace.
static void registerAppResourceData()
{
    Q_INIT_RESOURCE(app_resources);
}

namespace app {

void initAppResources()
{
    // The pictures live in a static library: register them before first use.
    static const bool done = [] {
        registerAppResourceData();
        return true;
    }();
    (void)done;
}

QImage builtInLogo()
{
    initAppResources();
    return QImage(u":/app/logo.jpg"_s);
}

} // namespace app
