#pragma once
// The .xlsx writer's library is loaded the first time a workbook is written,
// not when the workstation starts: with its zip and cryptography libraries it
// cost every start a noticeable part of its time, for an export that most
// runs never make. The library's functions used here are stand-ins that load
// it and pass each call on.

#include <QString>

namespace records {

// Empty once the library is loaded (loading it now if needed); else why it
// could not be, in Chinese with the loader's reason. Safe from any thread.
QString xlsxLibraryProblem();

} // namespace records
