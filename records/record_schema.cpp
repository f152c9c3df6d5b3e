/*
 * Defines the record database's field names as fixed strings and the field list every database is
 * created with. Each name function returns the same text on every call. That text is both the key
 * that queries pass to fieldIndex and the name in recordFields(), so the two must stay identical.
 */
#include "records/record_schema.h"

using namespace Qt::StringLiterals;

namespace records {

namespace fieldname {
QString itemNumber() { return u"项目编号"_s; }
// itemIndex and parentIndex link each row to its parent, with -1 for top-level items, as lastChild
// and fileExamination use.
QString itemIndex() { return u"项目索引"_s; }
QString parentIndex() { return u"父项索引"_s; }
QString icon() { return u"图片索引"_s; }
QString selectedIcon() { return u"选中图片索引"_s; }
QString expanded() { return u"展开项目"_s; }
QString cutItem() { return u"剪切项目"_s; }
QString scratch() { return u"临时操作"_s; }
QString copyIndex() { return u"复制索引"_s; }
QString copyParent() { return u"复制父项"_s; }
QString caption() { return u"项目名称"_s; }
QString name() { return u"姓名"_s; }
QString sex() { return u"性别"_s; }
QString ageUnit() { return u"年龄单位"_s; }
QString age() { return u"年龄"_s; }
QString addressTitle() { return u"地址标识"_s; }
QString address() { return u"地址"_s; }
QString department() { return u"送检科室"_s; }
QString findings() { return u"描述"_s; }
QString impression() { return u"诊断"_s; }
QString remark() { return u"备注"_s; }
QString referringDoctor() { return u"送检医师"_s; }
QString examiningDoctor() { return u"检查医师"_s; }
QString examTime() { return u"时间"_s; }
QString picture() { return u"图象"_s; }
} // namespace fieldname

const QList<FieldDef>& recordFields()
{
    using namespace fieldname;
    // Built once on the first call. The third value is nonzero only for Text fields (20, 30 or
    // 40); Memo fields are read from edt.data and Bytes from the picture table.
    static const QList<FieldDef> fields = {
        {itemNumber(), FieldType::Integer, 0},
        {itemIndex(), FieldType::Integer, 0},
        {parentIndex(), FieldType::Integer, 0},
        {icon(), FieldType::Integer, 0},
        {selectedIcon(), FieldType::Integer, 0},
        {expanded(), FieldType::Logical, 0},
        {cutItem(), FieldType::Logical, 0},
        {scratch(), FieldType::Logical, 0},
        {copyIndex(), FieldType::Text, 20},
        {copyParent(), FieldType::Text, 20},
        {caption(), FieldType::Text, 30},
        {name(), FieldType::Text, 30},
        {sex(), FieldType::Integer, 0},
        {ageUnit(), FieldType::Integer, 0},
        {age(), FieldType::Text, 20},
        {addressTitle(), FieldType::Integer, 0},
        {address(), FieldType::Text, 40},
        {department(), FieldType::Text, 30},
        {findings(), FieldType::Memo, 0},
        {impression(), FieldType::Memo, 0},
        {remark(), FieldType::Memo, 0},
        {referringDoctor(), FieldType::Text, 30},
        {examiningDoctor(), FieldType::Text, 30},
        {examTime(), FieldType::DateTime, 0},
        {picture(), FieldType::Bytes, 0},
    };
    return fields;
}

} // namespace records
