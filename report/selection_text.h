#pragma once
// A selection written as text, for the review tool and the tests: each item
// is a region name as the catalog spells it ("肝脏": ticked, normal) or a
// region with its diseases ("胆囊=胆囊结石,胆囊息肉"), each disease given by
// its list name or by its code ("胆囊=f,j").

#include "report/selection_state.h"

#include <QString>
#include <QStringList>

namespace report {

// Adds the items to the selection. On an unknown region or disease it stops,
// puts a message naming it into *error and returns false.
bool readSelection(const QStringList& items, SelectionState& selection, QString* error);

} // namespace report
