/*
 * Builds the thumbnail list of grabbed pictures, its three buttons and its context menu, and turns
 * each click into a CapturedImageList call. The list widget is never edited directly. Every change
 * goes through CapturedImageList, whose changed signal makes refill rebuild all items, so row k
 * stays entry k. Each item carries its file path in Qt::UserRole, read by drags to the diagnosis
 * canvas. Removal failures are gathered into one error dialog.
 */
#include "capture/ui/picture_list_panel.h"

#include <QFont>
#include <QFrame>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "capture/captured_image_list.h"
#include "capture/ui/patient_folder_window.h"
#include "capture/ui/picture_viewer.h"

using namespace Qt::StringLiterals;

namespace capture {

namespace {

// The list inside its shape box, and the buttons in their room beside it.
const app::Placement kList{{5, 1, 342, 82}, {4, 3, 492, 106}};
// Each button placement holds one rectangle per layout, measured from the top-left of the button
// room beside the list.
const app::Placement kMoveButton{{1, 0, 104, 25}, {2, 3, 106, 30}};
const app::Placement kClearKeepButton{{1, 30, 104, 24}, {2, 40, 106, 30}};
const app::Placement kClearDeleteButton{{1, 59, 104, 25}, {2, 77, 106, 30}};

// The buttons are children of the page, not of the shape frame, so their layout rectangle is
// shifted by the room's top-left.
void placeIn(QWidget* w, app::Layout l, const char* stem, const app::Placement& p, QPoint origin)
{
    w->setObjectName(app::controlName(l, stem));
    w->setGeometry(p.in(l).translated(origin));
}

} // namespace

PictureListView::PictureListView(QWidget* parent)
    : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Drag only and single selection, so a drag carries exactly one picture and the list itself
    // never takes drops.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setMouseTracking(true);
    setSpacing(2);
}

QString PictureListView::listDragFormat()
{
    // A private MIME type, so the canvas can tell a drag from this list apart from files dropped
    // from elsewhere.
    return u"application/x-chengheng-picture-list"_s;
}

// Only the first item is used. Both a file URL and the private format are set: other programs that
// take files get the file, and the canvas recognises a list picture.
QMimeData* PictureListView::mimeData(const QList<QListWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    const QString path = items.first()->data(Qt::UserRole).toString();
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    data->setData(listDragFormat(), path.toUtf8());
    return data;
}

PictureListPanel::PictureListPanel(app::AppContext& context, CapturedImageList& pictures, const QRect& shapeBox,
                                   const QRect& buttons, QWidget* page)
    : QObject(page)
    , m_context(context)
    , m_pictures(pictures)
    , m_layout(context.layout())
{
    const app::Layout l = m_layout;
    auto* shape = new QFrame(page);
    shape->setObjectName(app::controlName(l, "截图列表外形框"));
    shape->setGeometry(shapeBox);
    shape->setFrameShape(QFrame::StyledPanel);
    m_view = new PictureListView(shape);
    app::placeControl(m_view, l, "截图超级列表框", kList);
    const int thumb = l == app::Layout::Compact ? 64 : 75;
    m_view->setIconSize(QSize(thumb, thumb));
    if (l == app::Layout::Compact) {
        // The compact list is 82 pixels high: a 64-pixel thumbnail and its caption fit only without the
        // spacing around items, with a small caption font and without scroll bars. The newest picture is
        // scrolled into view on every grab; the mouse wheel and the arrow keys reach the older ones.
        m_view->setSpacing(0);
        QFont captionFont = m_view->font();
        captionFont.setPixelSize(11);
        m_view->setFont(captionFont);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    m_moveButton = new QPushButton(u"移至患者文件夹"_s, page);
    placeIn(m_moveButton, l, "患者文件夹按钮", kMoveButton, buttons.topLeft());
    auto* clearKeep = new QPushButton(u"清空不删除图片"_s, page);
    placeIn(clearKeep, l, "清空不删除按钮", kClearKeepButton, buttons.topLeft());
    auto* clearDelete = new QPushButton(u"清空且删除图片"_s, page);
    placeIn(clearDelete, l, "清空且删除按钮", kClearDeleteButton, buttons.topLeft());

    // Moves every entry, 0 to count−1; an empty list opens no dialog.
    connect(m_moveButton, &QPushButton::clicked, this, [this] {
        if (m_pictures.count() > 0)
            askPatientFolder(0, m_pictures.count() - 1);
    });
    connect(clearKeep, &QPushButton::clicked, this, [this] { clearAll(false); });
    connect(clearDelete, &QPushButton::clicked, this, [this] { clearAll(true); });

    m_menu = new QMenu(u"图片列表右键"_s, m_view);
    m_menu->setObjectName(u"图片列表右键"_s);
    // Four menu entries share two member functions and differ only in whether files are deleted.
    struct Item {
        QString text;
        void (PictureListPanel::*action)(int, bool);
        bool deleteFiles;
    };
    const Item items[] = {
        {u"删此项不删文件"_s, &PictureListPanel::removeOne, false},
        {u"删此项且删文件"_s, &PictureListPanel::removeOne, true},
        {u"删此项及之前项不删文件"_s, &PictureListPanel::removeUpTo, false},
        {u"删此项及之前项且删文件"_s, &PictureListPanel::removeUpTo, true},
    };
    for (const Item& item : items) {
        // Copied out so the lambda captures values; the items array is local and gone once the
        // constructor returns.
        const auto action = item.action;
        const bool deleteFiles = item.deleteFiles;
        // Acts on the current row at the moment of the click, which the context-menu handler below
        // sets to the item under the mouse.
        connect(m_menu->addAction(item.text), &QAction::triggered, this,
                [this, action, deleteFiles] { (this->*action)(m_view->currentRow(), deleteFiles); });
    }
    m_menu->addSeparator();
    // Entries 0 to the current one; with no current row, −1 makes askPatientFolder return at once.
    connect(m_menu->addAction(u"此图及之前图片移至患者文件夹"_s), &QAction::triggered, this,
            [this] { askPatientFolder(0, m_view->currentRow()); });
    connect(m_menu->addAction(u"此图及之后图片移至患者文件夹"_s), &QAction::triggered, this,
            [this] { askPatientFolder(m_view->currentRow(), m_pictures.count() - 1); });

    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A right click on empty space shows no menu.
        QListWidgetItem* item = m_view->itemAt(pos);
        if (!item)
            return;
        // Made current before the menu opens, so every menu action works on the item that was
        // clicked.
        m_view->setCurrentItem(item);
        m_menu->exec(m_view->viewport()->mapToGlobal(pos));
        m_view->setFocus(Qt::OtherFocusReason);
    });
    connect(m_view, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { showInViewer(m_view->row(item)); });

    if (app::HintLine* hints = context.hints())
        hints->declare(m_view, u"图片列表中的图片可以直接拖放到诊断图片框中。双击图片列表框中某图片，可展开查看该图片。"_s);

    // Connected first, then filled once, so entries existing before the panel was built appear as
    // well.
    connect(&m_pictures, &CapturedImageList::changed, this, &PictureListPanel::refill);
    refill();
}

void PictureListPanel::refill()
{
    // Emptied and filled again in order, so item k is always entry k.
    m_view->clear();
    for (int i = 0; i < m_pictures.count(); ++i) {
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(m_pictures.thumbnail(i))), m_pictures.caption(i));
        item->setData(Qt::UserRole, m_pictures.path(i));
        m_view->addItem(item);
    }
    // The newest entry is last; scrolling to it keeps the latest grab in view, which the compact
    // list needs without scroll bars.
    if (m_view->count() > 0)
        m_view->scrollToItem(m_view->item(m_view->count() - 1));
}

void PictureListPanel::reportFailures(const QStringList& failures)
{
    // An empty list of failures shows nothing.
    if (!failures.isEmpty())
        app::dialogs::error(m_view->window(), app::dialogs::noticeTitle(),
                       failures.join(u"\n"_s) + u"\n\n这些图片仍留在图片列表中。"_s);
}

void PictureListPanel::removeOne(int k, bool deleteFiles)
{
    // k is −1 when no row is current; then nothing is removed.
    if (k >= 0)
        reportFailures(m_pictures.removeEntries(k, k, deleteFiles));
}

void PictureListPanel::removeUpTo(int k, bool deleteFiles)
{
    // Removes entries 0 through k inclusive: with k = 2, three entries go.
    if (k >= 0)
        reportFailures(m_pictures.removeEntries(0, k, deleteFiles));
}

void PictureListPanel::clearAll(bool deleteFiles)
{
    reportFailures(m_pictures.removeAll(deleteFiles));
}

void PictureListPanel::askPatientFolder(int first, int last)
{
    // An empty list or a reversed range opens no dialog.
    if (first < 0 || last < first || m_pictures.count() == 0)
        return;
    // Modal and on the stack; the list refreshes through the changed signal, not through the
    // dialog's result.
    PatientFolderWindow window(m_pictures, first, last, m_view->window());
    window.exec();
}

void PictureListPanel::showInViewer(int k)
{
    if (k < 0 || k >= m_pictures.count())
        return;
    // Made once, on first use, and parented to the window; when it is destroyed the pointer is
    // reset, so the next double click builds a new one.
    if (!m_viewer) {
        m_viewer = new PictureViewer(m_view->window());
        connect(m_viewer, &QObject::destroyed, this, [this] { m_viewer = nullptr; });
    }
    m_viewer->showPicture(m_pictures.path(k));
}

} // namespace capture
