#pragma once
// The three report texts composed from the selection: the findings ("超声所见"),
// the impression ("超声提示") and the remark ("备注"). Pure functions of the
// selection and the report type; CR LF line breaks.

#include "report/selection_state.h"

#include <QString>

namespace report {

// "快速描述": the findings text, to be appended to what the form holds.
QString quickDescription(const SelectionState& selection, bool colourReport);

// "快速结论": the impression text, to be appended to what the form holds.
QString quickConclusion(const SelectionState& selection, bool colourReport);

// "快速备注": the caveat that replaces the remark.
QString quickRemark(const SelectionState& selection);

} // namespace report
