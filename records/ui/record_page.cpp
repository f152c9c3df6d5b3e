#include "records/ui/record_page.h"

#include <QFrame>
#include <QTreeView>

#include "app/ui/app_context.h"
#include "app/ui/layout.h"
#include "records/record_session.h"

namespace {

const Placement kTreeFrame{{6, 6, 236, 636}, {8, 8, 300, 768}};

} // namespace

RecordPage::RecordPage(AppContext& context, records::RecordSession& session, QWidget* parent)
    : Page(context, parent)
    , m_session(session)
{
    const Layout l = context.layout();
    m_treeFrame = new QFrame(this);
    placeControl(m_treeFrame, l, "记录树外形框", kTreeFrame);
    m_treeFrame->setFrameShape(QFrame::StyledPanel);

    m_tree = new QTreeView(m_treeFrame);
    m_tree->setObjectName(controlName(l, "记录树型框"));
    m_tree->setGeometry(m_treeFrame->rect().adjusted(2, 2, -2, -2));
    m_tree->setHeaderHidden(true);
    // Every row has the same height, so the view stays fast with a hundred
    // thousand examinations.
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setModel(&session.treeModel());

    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex& i) { itemExpanded(i, true); });
    connect(m_tree, &QTreeView::collapsed, this, [this](const QModelIndex& i) { itemExpanded(i, false); });
}

void RecordPage::itemExpanded(const QModelIndex& index, bool open)
{
    if (records::RecordDatabase* db = m_session.database())
        db->setExpanded(m_session.treeModel().itemIndex(index), open);
}

output::ReportValues RecordPage::reportValues() const
{
    // The record viewer fills these from the shown record; with no record
    // shown there is nothing to print.
    return {};
}
