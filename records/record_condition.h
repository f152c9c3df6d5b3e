#pragma once
// Conditions over a record's fields: a small tree of field comparisons joined
// with &&, || and !, which the record file turns into parameterised SQL.

#include <QString>
#include <QVariant>

#include <memory>

namespace records {

// A test over a record's fields, built from Field comparisons joined with
// &&, || and !. A default-constructed condition holds for every record.
class Condition {
public:
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Contains, ContainsAnyAsciiCase };

    Condition();
    Condition(const QString& field, Op op, const QVariant& value);

    Condition operator&&(const Condition& other) const;
    Condition operator||(const Condition& other) const;
    Condition operator!() const;

    struct Node;
    const std::shared_ptr<const Node>& node() const { return m_node; }

private:
    explicit Condition(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}
    std::shared_ptr<const Node> m_node; // null: always true
};

// Field(u"项目索引") > 5 && Field(u"父项索引") == -1
class Field {
public:
    explicit Field(QString name) : m_name(std::move(name)) {}
    Condition operator==(const QVariant& v) const { return {m_name, Condition::Op::Equal, v}; }
    Condition operator!=(const QVariant& v) const { return {m_name, Condition::Op::NotEqual, v}; }
    Condition operator<(const QVariant& v) const { return {m_name, Condition::Op::Less, v}; }
    Condition operator<=(const QVariant& v) const { return {m_name, Condition::Op::LessOrEqual, v}; }
    Condition operator>(const QVariant& v) const { return {m_name, Condition::Op::Greater, v}; }
    Condition operator>=(const QVariant& v) const { return {m_name, Condition::Op::GreaterOrEqual, v}; }
    // Case-sensitive substring test on a text or memo field.
    Condition contains(const QString& text) const { return {m_name, Condition::Op::Contains, text}; }
    // The same, with the letters A-Z and a-z taken as equal to each other
    // (and only those).
    Condition containsAnyAsciiCase(const QString& text) const
    {
        return {m_name, Condition::Op::ContainsAnyAsciiCase, text};
    }

private:
    QString m_name;
};

struct Condition::Node {
    enum class Kind { Leaf, And, Or, Not } kind = Kind::Leaf;
    QString field;
    Op op = Op::Equal;
    QVariant value;
    std::shared_ptr<const Node> a, b;
};

} // namespace records
