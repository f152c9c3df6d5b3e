/*
 * Shows one kind of personal store, templates or notes, as a tree beside editable fields, and
 * carries entries between the store, the fields and the exam form. The tree is rebuilt from the
 * store on each changed signal, keeping expanded organs and the selection, while m_loading mutes
 * selection and rename handling during rebuilds and selections made from code. Selecting a row
 * fills the fields and sets m_current, the entry the fields stand for. The one button then either
 * saves the fields or copies them into the form, depending on the edit check box. The tree menu
 * renames, moves a picked entry held in m_pending, and deletes, each through the store and handle.
 */
#include "report/ui/personal_entry_page.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTextCursor>
#include <QTimer>

#include "app/examination.h"
#include "app/settings_file.h"
#include "app/settings_values.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "report/ui/exam_form.h"
#include "report/ui/personal_fields.h"

using namespace Qt::StringLiterals;

namespace report {

using report::MoveSide;
using report::StoreOutcome;

namespace {

// Each tree item carries its 1-based position, its organ and its entry name; a template organ has
// an empty name and a note an empty organ.
constexpr int kPositionRole = Qt::UserRole;
constexpr int kOrganRole = Qt::UserRole + 2;
constexpr int kNameRole = Qt::UserRole + 3;

QString shown(QString text)
{
    // Stored texts may use CRLF; the editors get plain LF line breaks.
    return text.replace(u"\r\n"_s, u"\n"_s);
}

// Replaces an editor's whole text as one undoable step.
void replaceText(QPlainTextEdit* edit, const QString& text)
{
    // Inserting over a whole-document selection keeps the change in the undo history as one step,
    // where setPlainText would clear that history.
    QTextCursor c(edit->document());
    c.select(QTextCursor::Document);
    c.insertText(text);
}

void setCaptionColour(QWidget* w, const QColor& colour)
{
    // The colour goes in as a style sheet of the form "color: #rrggbb;".
    w->setStyleSheet(u"color: %1;"_s.arg(colour.name()));
}

} // namespace

PersonalEntryPage::PersonalEntryPage(Kind kind, const QString& prefix, report::PersonalTemplates& stores,
                                     ExamForm& form, TemplateFieldFont& font, app::HintLine* hints, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_stores(stores)
    , m_form(form)
{
    build(prefix, font, hints);

    // Both stores share the PersonalStore base that carries changed; any change rebuilds the tree.
    report::PersonalStore& store = kind == Kind::Templates ? static_cast<report::PersonalStore&>(stores.templates())
                                                           : static_cast<report::PersonalStore&>(stores.notes());
    connect(&store, &report::PersonalStore::changed, this, &PersonalEntryPage::reload);
    if (kind == Kind::Templates)
        connect(&stores.templates(), &report::PersonalTemplateStore::saved, this, &PersonalEntryPage::entrySaved);
    else
        connect(&stores.notes(), &report::PersonalNoteStore::saved, this,
                [this](const QString& name) { entrySaved(QString(), name); });
}

void PersonalEntryPage::build(const QString& prefix, TemplateFieldFont& font, app::HintLine* hints)
{
    const bool templates = m_kind == Kind::Templates;
    const QString stem = templates ? u"个人模板"_s : u"个人备注"_s;
    const auto name = [&](QWidget* w, const QString& rest) { w->setObjectName(prefix + rest); };

    m_tree = new PersonalTree(this);
    name(m_tree, stem + u"树型框"_s);
    m_tree->setMinimumWidth(templates ? 200 : 170);

    m_treeMenu = new QMenu(this);
    name(m_treeMenu, templates ? u"模板树型框右键"_s : u"备注树型框右键"_s);
    const struct {
        const char* caption;
        std::function<void()> action;
    } entries[] = {
        {"重命名", [this] { renameSelected(); }},
        {"平移此项", [this] { pickSelected(); }},
        {"移动到此项前", [this] { moveToSelected(MoveSide::Before); }},
        {"移动到此项后", [this] { moveToSelected(MoveSide::After); }},
        {"删除此项", [this] { deleteSelected(); }},
    };
    // Each action takes its caption as object name and runs its lambda when triggered.
    for (const auto& e : entries) {
        QAction* a = m_treeMenu->addAction(QString::fromUtf8(e.caption));
        a->setObjectName(QString::fromUtf8(e.caption));
        connect(a, &QAction::triggered, this, e.action);
    }

    m_editBox = new QCheckBox(templates ? u"修改或添加个人模板"_s : u"修改或添加个人备注"_s, this);
    name(m_editBox, stem + u"修改选择框"_s);
    const auto caption = [&](const QString& text, const QString& objectName) {
        auto* l = new QLabel(text, this);
        name(l, objectName);
        m_captions << l;
        return l;
    };
    m_nameEdit = new TemplateNameEdit(this);
    m_description = new TemplateTextEdit(this);
    m_applyButton = new QPushButton(u"调用"_s, this);
    m_restoreButton = new QPushButton(u"还原"_s, this);
    name(m_applyButton, stem + u"调用按钮"_s);
    name(m_restoreButton, stem + u"还原按钮"_s);

    auto* fields = new QVBoxLayout;
    auto* names = new QHBoxLayout;
    auto* texts = new QGridLayout;
    QLabel* nameCaption = nullptr;
    QLabel* textCaption = nullptr;
    if (templates) {
        m_organEdit = new TemplateNameEdit(this);
        m_conclusion = new TemplateTextEdit(this);
        name(m_organEdit, u"个人模板器官编辑框"_s);
        name(m_nameEdit, u"个人模板疾病编辑框"_s);
        name(m_description, u"个人模板描述编辑框"_s);
        name(m_conclusion, u"个人模板结论编辑框"_s);
        names->addWidget(caption(u"器官名称"_s, u"个人模板器官标签"_s));
        names->addWidget(m_organEdit, 1);
        nameCaption = caption(u"疾病名称"_s, u"个人模板疾病标签"_s);
        textCaption = caption(u"描述"_s, u"个人模板描述标签"_s);
        // Templates put the description in grid row 0 and the conclusion in row 1, heights in a 3
        // to 2 ratio.
        texts->addWidget(caption(u"结论"_s, u"个人模板结论标签"_s), 1, 0, Qt::AlignTop);
        texts->addWidget(m_conclusion, 1, 1);
        texts->setRowStretch(0, 3);
        texts->setRowStretch(1, 2);
    } else {
        name(m_nameEdit, u"个人备注名称编辑框"_s);
        name(m_description, u"个人备注内容编辑框"_s);
        nameCaption = caption(u"备注名称"_s, u"个人备注名称标签"_s);
        textCaption = caption(u"备注"_s, u"个人备注内容标签"_s);
    }
    names->addWidget(nameCaption);
    names->addWidget(m_nameEdit, 1);
    names->addWidget(m_editBox);
    texts->addWidget(textCaption, 0, 0, Qt::AlignTop);
    texts->addWidget(m_description, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_applyButton);
    buttons->addWidget(m_restoreButton);
    fields->addLayout(names);
    fields->addLayout(texts, 1);
    fields->addLayout(buttons);

    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->addWidget(m_tree, 0);
    top->addLayout(fields, 1);
    top->setStretch(0, templates ? 2 : 2);
    top->setStretch(1, 5);

    // For notes m_organEdit and m_conclusion are null, hence the skip; the others join the shared
    // field font and get a hint built on demand, so it follows the current edit mode.
    for (QWidget* f : {static_cast<QWidget*>(m_organEdit), static_cast<QWidget*>(m_nameEdit),
                       static_cast<QWidget*>(m_description), static_cast<QWidget*>(m_conclusion)}) {
        if (!f)
            continue;
        font.addField(f);
        if (hints) {
            hints->declare(f, [this] {
                return editMode() ? u"双击可清空其内容。"_s
                                  : u"当前调用状态下修改文字不影响原模板。双击可清空其内容。"_s;
            });
        }
    }
    for (TemplateTextEdit* e : {m_description, m_conclusion}) {
        if (e)
            connect(e, &TemplateTextEdit::menuRequested, this,
                    [e, &font](const QPoint& globalPos) { font.popUpMenu(e, globalPos); });
    }
    if (hints && templates)
        hints->declare(m_tree, u"每个模板保存后，模板树没有的项目会自动添加，同名的项目将覆盖更新。"_s);

    // Runs before toggled is connected, giving the unchecked box its starting colours and the
    // button its 调用 text.
    setEditMode(false);
    connect(m_editBox, &QCheckBox::toggled, this, &PersonalEntryPage::setEditMode);
    connect(m_applyButton, &QPushButton::clicked, this, &PersonalEntryPage::applyOrSave);
    connect(m_restoreButton, &QPushButton::clicked, this, &PersonalEntryPage::restore);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &PersonalEntryPage::selectionChanged);
    // Only organs open and close; an entry keeps its sheet.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        // Only top-level template items are organs; notes keep their picture.
        if (m_kind == Kind::Templates && !item->parent())
            PersonalTree::setPicture(item, PersonalTree::OpenOrgan);
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (m_kind == Kind::Templates && !item->parent())
            PersonalTree::setPicture(item, PersonalTree::ClosedOrgan);
    });
    connect(m_tree, &QTreeWidget::itemChanged, this, &PersonalEntryPage::renameEdited);
    connect(m_tree, &PersonalTree::menuRequested, this, &PersonalEntryPage::popUpTreeMenu);
    // Leaving the tree drops a pick, so picking and moving must happen in one visit.
    connect(m_tree, &PersonalTree::focusLost, this, [this] { m_pending.reset(); });
}

// --- edit mode ----------------------------------------------------------------

bool PersonalEntryPage::editMode() const
{
    return m_editBox->isChecked();
}

void PersonalEntryPage::setEditMode(bool on)
{
    // Called from code with a different state, setChecked emits toggled and this method runs once
    // nested; the nested call finds the box matching and styles, then this call styles again.
    if (m_editBox->isChecked() != on)
        m_editBox->setChecked(on); // comes back here through toggled()
    const QColor red(255, 0, 0);
    for (QLabel* l : std::as_const(m_captions))
        setCaptionColour(l, on ? red : QColor(0, 0, 0));
    // Edit mode turns captions and the check box red; otherwise captions are black and the box
    // grey.
    setCaptionColour(m_editBox, on ? red : QColor(128, 128, 128));
    m_applyButton->setText(on ? u"保存"_s : u"调用"_s);
    m_description->setFocus(Qt::OtherFocusReason);
}

// --- the tree -----------------------------------------------------------------

PersonalEntryPage::Entry PersonalEntryPage::entryOf(const QTreeWidgetItem* item)
{
    return {item->data(0, kOrganRole).toString(), item->data(0, kNameRole).toString()};
}

void PersonalEntryPage::reload()
{
    // Expanded organs are remembered by label and the selection by organ and name, because clear
    // deletes every item.
    QSet<QString> open;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        if (m_tree->topLevelItem(i)->isExpanded())
            open << m_tree->topLevelItem(i)->text(0);
    }
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    const std::optional<Entry> keep = selected.isEmpty() ? std::nullopt : std::optional<Entry>(entryOf(selected.first()));

    m_loading = true;
    // clear also deletes an item being renamed, so the pointer is dropped first.
    m_renaming = nullptr;
    // Updates are off so the tree repaints once after all items are added.
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    const auto makeItem = [](const QString& text, int position, const Entry& e, PersonalTree::Picture picture) {
        auto* item = new QTreeWidgetItem(QStringList{text});
        item->setData(0, kPositionRole, position);
        item->setData(0, kOrganRole, e.organ);
        item->setData(0, kNameRole, e.name);
        PersonalTree::setPicture(item, picture);
        return item;
    };
    if (m_kind == Kind::Templates) {
        const QList<report::TemplateOrgan> organs = m_stores.templates().organs();
        for (int i = 0; i < organs.size(); ++i) {
            const report::TemplateOrgan& o = organs.at(i);
            QTreeWidgetItem* top = makeItem(o.name, i + 1, {o.name, {}}, PersonalTree::ClosedOrgan);
            for (int j = 0; j < o.diseases.size(); ++j)
                top->addChild(makeItem(o.diseases.at(j), j + 1, {o.name, o.diseases.at(j)}, PersonalTree::Entry));
            m_tree->addTopLevelItem(top);
            if (open.contains(o.name))
                top->setExpanded(true);
        }
    } else {
        const QStringList notes = m_stores.notes().notes();
        for (int i = 0; i < notes.size(); ++i)
            m_tree->addTopLevelItem(makeItem(notes.at(i), i + 1, {{}, notes.at(i)}, PersonalTree::Entry));
    }
    // Reselecting under m_loading marks the row again without refilling the fields.
    if (keep)
        select(*keep);
    m_tree->setUpdatesEnabled(true);
    m_loading = false;

    report::PersonalStore& store = m_kind == Kind::Templates ? static_cast<report::PersonalStore&>(m_stores.templates())
                                                             : static_cast<report::PersonalStore&>(m_stores.notes());
    // The notice is taken from the store, so it shows once.
    const QString notice = store.takeUnreadableNotice();
    if (!notice.isEmpty())
        app::dialogs::information(this, app::dialogs::noticeTitle(), notice);
}

void PersonalEntryPage::select(const Entry& e)
{
    const bool wasLoading = m_loading;
    m_loading = true;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_tree->topLevelItem(i);
        const Entry t = entryOf(top);
        // Notes and bare organs match a top-level item by name or organ; a template entry first
        // finds its organ, then the child with its name, expanding the organ.
        if (m_kind == Kind::Notes || e.name.isEmpty()) {
            if (m_kind == Kind::Notes ? t.name == e.name : t.organ == e.organ) {
                m_tree->setCurrentItem(top);
                break;
            }
            continue;
        }
        if (t.organ != e.organ)
            continue;
        for (int j = 0; j < top->childCount(); ++j) {
            if (entryOf(top->child(j)).name == e.name) {
                top->setExpanded(true);
                m_tree->setCurrentItem(top->child(j));
            }
        }
    }
    // Restoring the caller's flag keeps reload's rebuild muted; select never fills the fields, so
    // callers that want them filled call showEntry or fillTexts.
    m_loading = wasLoading;
}

void PersonalEntryPage::collapseTree()
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        m_tree->topLevelItem(i)->setExpanded(false);
        if (m_kind == Kind::Templates)
            PersonalTree::setPicture(m_tree->topLevelItem(i), PersonalTree::ClosedOrgan);
    }
}

void PersonalEntryPage::forget()
{
    m_current.reset();
    m_pending.reset();
}

void PersonalEntryPage::selectionChanged()
{
    if (m_loading)
        return;
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    if (!selected.isEmpty())
        showEntry(entryOf(selected.first()));
}

void PersonalEntryPage::showEntry(const Entry& e)
{
    if (m_kind == Kind::Templates && e.name.isEmpty()) {
        // An organ: its name, and the entry fields emptied when it is another one.
        if (!m_current || m_current->organ != e.organ || m_organEdit->text() != e.organ) {
            m_organEdit->setText(e.organ);
            m_nameEdit->clear();
            m_description->clear();
            m_conclusion->clear();
        }
        return;
    }
    if (m_organEdit)
        m_organEdit->setText(e.organ);
    m_nameEdit->setText(e.name);
    fillTexts(e);
    // m_current is set only for entries, so restore and rename refer to the last entry shown.
    m_current = e;
}

void PersonalEntryPage::fillTexts(const Entry& e)
{
    if (m_kind == Kind::Templates) {
        // An entry the store lacks gives empty texts.
        const report::TemplateText t = m_stores.templates().text(e.organ, e.name).value_or(report::TemplateText{});
        m_description->setPlainText(shown(t.description));
        m_conclusion->setPlainText(shown(t.conclusion));
    } else {
        m_description->setPlainText(shown(m_stores.notes().text(e.name).value_or(QString())));
    }
}

void PersonalEntryPage::clearFields()
{
    for (TemplateNameEdit* e : {m_organEdit, m_nameEdit})
        if (e)
            e->clear();
    for (TemplateTextEdit* e : {m_description, m_conclusion})
        if (e)
            e->clear();
}

bool PersonalEntryPage::showsEntry(const Entry& e) const
{
    return m_current && m_current->organ == e.organ && m_current->name == e.name;
}

void PersonalEntryPage::entrySaved(const QString& organ, const QString& name)
{
    // The other view showing the same entry takes over the new texts.
    if (showsEntry({organ, name}))
        fillTexts({organ, name});
}

// --- the button -----------------------------------------------------------------

void PersonalEntryPage::applyOrSave()
{
    if (editMode())
        save();
    else
        callIntoForm();
}

void PersonalEntryPage::callIntoForm()
{
    const auto append = [](QPlainTextEdit* target, const QString& text) {
        // The template description is appended to the findings and trailing blanks are trimmed
        // from the whole, as one undo step.
        replaceText(target, report::withoutTrailingBlanks(target->toPlainText() + text));
    };
    if (m_kind == Kind::Templates) {
        append(m_form.findingsEdit(), m_description->toPlainText());
        // The conclusion starts its own numbered line after the impression's.
        QPlainTextEdit* impression = m_form.impressionEdit();
        replaceText(impression, report::impressionWithConclusion(impression->toPlainText(), m_conclusion->toPlainText()));
    } else {
        // A note replaces the remark rather than being appended.
        replaceText(m_form.remarkEdit(), report::withoutTrailingBlanks(m_description->toPlainText()));
    }
}

void PersonalEntryPage::save()
{
    StoreOutcome o;
    if (m_kind == Kind::Templates)
        o = m_stores.templates().save(m_organEdit->text(), m_nameEdit->text(), m_description->toPlainText(),
                                      m_conclusion->toPlainText());
    else
        o = m_stores.notes().save(m_nameEdit->text(), m_description->toPlainText());
    // Nothing more happens unless the store reports a change; refusals and write failures were
    // already shown by handle.
    if (!handle(o))
        return;
    // The fields take the names the store reports in o.section and o.key, not the typed text, and
    // the texts are reread from the store.
    const Entry saved{m_kind == Kind::Templates ? o.section : QString(), o.key};
    if (m_organEdit)
        m_organEdit->setText(saved.organ);
    m_nameEdit->setText(saved.name);
    select(saved);
    m_current = saved;
    fillTexts(saved);
}

void PersonalEntryPage::restore()
{
    // Rereads the stored texts of the entry last shown, discarding edits; with none shown it does
    // nothing.
    if (!m_current)
        return;
    if (m_organEdit)
        m_organEdit->setText(m_current->organ);
    m_nameEdit->setText(m_current->name);
    fillTexts(*m_current);
}

bool PersonalEntryPage::handle(const StoreOutcome& o)
{
    if (o.kind == StoreOutcome::Refused) {
        app::dialogs::information(this, app::dialogs::noticeTitle(), o.message);
    } else if (o.kind == StoreOutcome::WriteFailed) {
        app::dialogs::error(this, app::dialogs::errorTitle(), o.message);
        // After a failed write the tree is rebuilt from the store.
        reload(); // the tree as the file still is
    }
    // Callers go on only when changed() holds.
    return o.changed();
}

// --- the tree menu ----------------------------------------------------------------

void PersonalEntryPage::popUpTreeMenu(const QPoint& pos)
{
    // Under the row the mouse is on, in steps of the tree's rows.
    const QPoint at(pos.x(), 30 * (pos.y() / 30) + 25);
    // The y is rounded down to a multiple of 30 and 25 added: a click at y 47 puts the menu at y
    // 55.
    m_treeMenu->popup(m_tree->viewport()->mapToGlobal(at));
}

void PersonalEntryPage::renameSelected()
{
    // A rename cancels any pick; only a current item that is also selected is renamed.
    m_pending.reset();
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item || !item->isSelected())
        return;
    m_renaming = item;
    // setFlags emits itemChanged, which renameEdited must ignore, hence m_loading around it.
    m_loading = true;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_loading = false;
    m_tree->editItem(item);
}

void PersonalEntryPage::renameEdited(QTreeWidgetItem* item)
{
    // Only the item opened by renameSelected counts, and not during rebuilds or flag changes.
    if (m_loading || item != m_renaming)
        return;
    const Entry old = entryOf(item);
    const QString typed = item->text(0);
    if (typed == (old.name.isEmpty() ? old.organ : old.name))
        return; // a picture or a flag changed, not the label
    // Cleared first so later itemChanged signals for this item do not schedule a second rename.
    m_renaming = nullptr;
    // The tree is rebuilt after the rename: not while its editor still
    // holds the item.
    QTimer::singleShot(0, this, [this, old, typed] { finishRename(old, typed); });
}

void PersonalEntryPage::finishRename(Entry old, const QString& typed)
{
    // The name is compared and stored without blanks, so blanks typed around the old name count as
    // no change.
    const QString newName = app::withoutBlanks(typed);
    const bool organ = m_kind == Kind::Templates && old.name.isEmpty();
    const QString oldName = organ ? old.organ : old.name;
    StoreOutcome o;
    if (newName == oldName)
        o.kind = StoreOutcome::Unchanged;
    else if (organ)
        o = m_stores.templates().renameOrgan(old.organ, newName);
    else if (m_kind == Kind::Templates)
        o = m_stores.templates().renameDisease(old.organ, old.name, newName);
    else
        o = m_stores.notes().rename(old.name, newName);
    if (o.kind == StoreOutcome::Unchanged) {
        reload(); // blanks typed around the name leave the label again
        return;
    }
    if (!handle(o)) {
        reload(); // the label shows the stored name again
        return;
    }
    Entry renamed = old;
    if (organ) {
        renamed.organ = newName;
        // Fields showing the renamed organ follow the new name, in the organ edit and in
        // m_current.
        if (m_organEdit->text() == old.organ)
            m_organEdit->setText(newName);
        if (m_current && m_current->organ == old.organ)
            m_current->organ = newName;
    } else {
        renamed.name = newName;
        if (showsEntry(old)) {
            m_current->name = newName;
            m_nameEdit->setText(newName);
        }
    }
    // Marks the renamed row after the store's rebuild, without refilling fields.
    select(renamed);
}

void PersonalEntryPage::pickSelected()
{
    m_pending.reset();
    QTreeWidgetItem* item = m_tree->currentItem();
    // Holds the selected entry for a later 移动到此项前 or 移动到此项后.
    if (item && item->isSelected())
        m_pending = entryOf(item);
}

void PersonalEntryPage::moveToSelected(MoveSide side)
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!m_pending || !item || !item->isSelected())
        return;
    const Entry picked = *m_pending;
    const Entry target = entryOf(item);
    m_pending.reset(); // taken whatever comes of the move
    const StoreOutcome o = m_kind == Kind::Templates
        ? m_stores.templates().move({picked.organ, picked.name}, {target.organ, target.name}, side)
        : m_stores.notes().move(picked.name, target.name, side);
    if (!handle(o))
        return;
    // The moved item is highlighted in its new place, and the fields show it too: the fields still showed
    // the target, and 调用 would otherwise apply another entry than the highlighted one.
    const Entry moved = picked.name.isEmpty() || m_kind == Kind::Notes ? picked : Entry{target.organ, picked.name};
    select(moved);
    showEntry(moved);
}

void PersonalEntryPage::deleteSelected()
{
    m_pending.reset();
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item || !item->isSelected())
        return;
    const Entry e = entryOf(item);
    const bool organ = m_kind == Kind::Templates && e.name.isEmpty();
    // Decided before the removal: an organ counts as shown when m_current belongs to it or the
    // organ edit holds its name.
    const bool showed = organ ? (m_current && m_current->organ == e.organ) || m_organEdit->text() == e.organ
                              : showsEntry(e);
    const StoreOutcome o = m_kind == Kind::Templates ? m_stores.templates().remove({e.organ, e.name})
                                                     : m_stores.notes().remove(e.name);
    if (!handle(o))
        return;
    // The fields are emptied only if they showed the deleted entry.
    if (showed) {
        clearFields();
        m_current.reset();
    }
}

} // namespace report
