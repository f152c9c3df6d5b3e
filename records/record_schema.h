#pragma once
// The examination record database: its 25 fields, and the icons by which the
// rows of its year, month and examination tree are told apart.

#include <QList>
#include <QString>

#include "records/record_file.h"

namespace records {

// Field names, in the order of the field list.
namespace fieldname {
QString itemNumber();     // 项目编号
QString itemIndex();      // 项目索引
QString parentIndex();    // 父项索引
QString icon();           // 图片索引
QString selectedIcon();   // 选中图片索引
QString expanded();       // 展开项目
QString cutItem();        // 剪切项目
QString scratch();        // 临时操作
QString copyIndex();      // 复制索引
QString copyParent();     // 复制父项
QString caption();        // 项目名称
QString name();           // 姓名
QString sex();            // 性别
QString ageUnit();        // 年龄单位
QString age();            // 年龄
QString addressTitle();   // 地址标识
QString address();        // 地址
QString department();     // 送检科室
QString findings();       // 描述
QString impression();     // 诊断
QString remark();         // 备注
QString referringDoctor(); // 送检医师
QString examiningDoctor(); // 检查医师
QString examTime();       // 时间
QString picture();        // 图象
} // namespace fieldname

// The field list every record database is created with.
const QList<FieldDef>& recordFields();

// Tree icons (图片索引); the selected icon is always one more.
enum TreeIcon {
    MaleExamIcon = 0,
    OtherExamIcon = 2,
    FolderClosedIcon = 4,
    FolderOpenIcon = 6,
};

// The alias under which the record database is open.
inline QString recordDatabaseAlias()
{
    using namespace Qt::StringLiterals;
    return u"超声库"_s;
}

} // namespace records
