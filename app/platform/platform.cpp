#include "app/platform/platform.h"

#include <QDir>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace app {

bool Platform::canCreateFilesIn(const QString& folder) const
{
    // Trying is the only sure answer: permission bits say nothing about a
    // read-only medium, access lists or an administrator's rights.
    QTemporaryFile probe(QDir(folder).filePath(u"probe-XXXXXX"_s));
    return probe.open();
}

} // namespace app
