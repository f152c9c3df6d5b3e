#pragma once
// The rules every record database keeps, checked from its rows: 项目索引 is
// the record number minus one, and the rows are in pre-order (a parent
// before its children, each subtree contiguous).

#include <QString>

#include <vector>

#include "records/record_file.h"
#include "records/record_schema.h"

inline QString treeRulesBroken(records::RecordFile& f)
{
    using namespace Qt::StringLiterals;
    namespace fn = records::fieldname;
    QString why;
    std::vector<int> ancestors;
    f.scan({fn::itemIndex(), fn::parentIndex()}, [&](int n, const QVariantList& v) {
        if (!why.isEmpty())
            return;
        const int index = v.at(0).toInt(), parent = v.at(1).toInt();
        if (index != n - 1) {
            why = u"row %1 has 项目索引 %2"_s.arg(n).arg(index);
            return;
        }
        if (parent == -1) {
            ancestors.clear();
        } else {
            while (!ancestors.empty() && ancestors.back() != parent)
                ancestors.pop_back();
            if (ancestors.empty()) {
                why = u"row %1: parent %2 is not an ancestor"_s.arg(n).arg(parent);
                return;
            }
        }
        ancestors.push_back(index);
    });
    return why;
}
