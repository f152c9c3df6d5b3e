#include "records/record_condition.h"

namespace records {

Condition::Condition() = default;

Condition::Condition(const QString& field, Op op, const QVariant& value)
{
    auto n = std::make_shared<Node>();
    n->field = field;
    n->op = op;
    n->value = value;
    m_node = std::move(n);
}

Condition Condition::operator&&(const Condition& other) const
{
    if (!m_node)
        return other;
    if (!other.m_node)
        return *this;
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::And;
    n->a = m_node;
    n->b = other.m_node;
    return Condition(std::shared_ptr<const Node>(std::move(n)));
}

Condition Condition::operator||(const Condition& other) const
{
    if (!m_node || !other.m_node)
        return Condition();
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Or;
    n->a = m_node;
    n->b = other.m_node;
    return Condition(std::shared_ptr<const Node>(std::move(n)));
}

Condition Condition::operator!() const
{
    auto n = std::make_shared<Node>();
    if (m_node) {
        n->kind = Node::Kind::Not;
        n->a = m_node;
    }
    // else "not always" holds for no record: a leaf without a field, which
    // compiles to false.
    return Condition(std::shared_ptr<const Node>(std::move(n)));
}

} // namespace records
