#include "records/record_schema.h"

namespace records {

namespace fieldname {
QString itemNumber() { return QStringLiteral("项目编号"); }
QString itemIndex() { return QStringLiteral("项目索引"); }
QString parentIndex() { return QStringLiteral("父项索引"); }
QString icon() { return QStringLiteral("图片索引"); }
QString selectedIcon() { return QStringLiteral("选中图片索引"); }
QString expanded() { return QStringLiteral("展开项目"); }
QString cutItem() { return QStringLiteral("剪切项目"); }
QString scratch() { return QStringLiteral("临时操作"); }
QString copyIndex() { return QStringLiteral("复制索引"); }
QString copyParent() { return QStringLiteral("复制父项"); }
QString caption() { return QStringLiteral("项目名称"); }
QString name() { return QStringLiteral("姓名"); }
QString sex() { return QStringLiteral("性别"); }
QString ageUnit() { return QStringLiteral("年龄单位"); }
QString age() { return QStringLiteral("年龄"); }
QString addressTitle() { return QStringLiteral("地址标识"); }
QString address() { return QStringLiteral("地址"); }
QString department() { return QStringLiteral("送检科室"); }
QString findings() { return QStringLiteral("描述"); }
QString impression() { return QStringLiteral("诊断"); }
QString remark() { return QStringLiteral("备注"); }
QString referringDoctor() { return QStringLiteral("送检医师"); }
QString examiningDoctor() { return QStringLiteral("检查医师"); }
QString examTime() { return QStringLiteral("时间"); }
QString picture() { return QStringLiteral("图象"); }
} // namespace fieldname

const QList<FieldDef>& recordFields()
{
    using namespace fieldname;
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
