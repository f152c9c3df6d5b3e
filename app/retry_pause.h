#pragma once
// The pause before the next try of work for a peer that did not answer (a
// PACS, the department server): the base after the first failure, doubled
// after each further one, never longer than the cap.

#include <QtGlobal>

namespace app {

inline qint64 retryPause(qint64 base, int failures, qint64 cap)
{
    qint64 d = base;
    for (int i = 1; i < failures && d < cap; ++i)
        d *= 2;
    return qMin(d, cap);
}

} // namespace app
