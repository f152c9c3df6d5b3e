#include "records/ui/record_session_access.h"

#include "app/ui/app_context.h"

namespace {

// Lives as long as the context, as a child of it.
class SessionHolder : public QObject {
public:
    explicit SessionHolder(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("recordSession")); }
    records::RecordSession session;
};

} // namespace

records::RecordSession& recordSession(AppContext& context)
{
    for (QObject* child : context.children()) {
        if (auto* holder = dynamic_cast<SessionHolder*>(child))
            return holder->session;
    }
    return (new SessionHolder(&context))->session;
}
