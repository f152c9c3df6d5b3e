/*
 * Sends every message box and file dialog through one place that first checks a process-wide test
 * state. In test mode, each call records its title or caption with its text or starting folder.
 * Questions and file dialogs then take the queued answers and names instead of opening a window.
 * Otherwise messages go to QMessageBox, and the file dialogs share runFileDialog. runFileDialog
 * uses Qt's own dialog with a proxy model that writes sizes, folder types and dates in the
 * program's locale.
 */
#include "app/ui/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QQueue>
#include <QTreeView>

#include "app/long_work.h"

using namespace Qt::StringLiterals;

namespace app {

namespace dialogs {

QString noticeTitle() { return u"提示"_s; }
QString questionTitle() { return u"询问"_s; }
QString doneTitle() { return u"操作成功"_s; }
QString errorTitle() { return u"错误"_s; }

namespace {

// The whole test seam in one object: the on switch, the queued answers and file names, the record
// of what was shown, and the handler for a question with nothing queued.
struct TestState {
    bool on = false;
    QQueue<bool> answers;
    QQueue<QString> fileNames;
    QList<Shown> shown;
    std::function<void(const QString&, const QString&)> unanswered;
};

TestState& test()
{
    // A function-local static is built on first use and shared by every call in the process.
    static TestState s;
    return s;
}

void record(const QString& title, const QString& text)
{
    test().shown.append({title, text});
}

// The file dialog's size, type and date columns in the program's (Chinese)
// locale: Qt writes sizes and dates in the system's, which may be English
// ("13 Dec"), and a folder's type in English.
class LocalisedFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only display texts of a file-system source are changed. Every other role and source passes
    // through untouched.
    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        // The file-system model answers only for its own indexes, so the proxy index is mapped
        // first.
        const QModelIndex source = mapToSource(index);
        // Sizes are rewritten for files only; folders keep what Qt shows in that column.
        if (index.column() == 1 && !files->isDir(source))
            return QLocale().formattedDataSize(files->size(source));
        // Qt's Chinese texts lack the folder's type.
        if (index.column() == 2 && files->isDir(source))
            return u"文件夹"_s;
        // The date is written as "yyyy/M/d H:mm", with no leading zeros on month, day or hour.
        if (index.column() == 3)
            return QLocale().toString(files->lastModified(source), u"yyyy/M/d H:mm"_s);
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt's own file dialog, not the desktop's (which speaks the desktop's
// language): its detail columns sized to their Chinese names, types and
// dates, so none is cut to "…".
QString runFileDialog(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                      QFileDialog::AcceptMode accept, QFileDialog::FileMode mode, QString* selectedFilter = nullptr)
{
    // The wait cursor is lifted for as long as this object lives, which covers the whole time the
    // dialog runs.
    WaitCursor::Lifted lifted;
    QFileDialog dialog(parent, caption, startingFolder(folder), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(accept);
    dialog.setFileMode(mode);
    // In folder mode, only folders are listed.
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    // The proxy is a child of the dialog, so it goes when the dialog goes.
    dialog.setProxyModel(new LocalisedFileColumns(&dialog));
    // The details view is found by its object name. If there is none, the columns keep Qt's
    // sizing.
    if (auto* details = dialog.findChild<QTreeView*>(u"treeView"_s)) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        // The name column takes whatever width is left over, and every other column fits its
        // contents.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // The target width is 48 Chinese characters, and the height is 3/5 of that. A 16-pixel
    // character gives 768 by 460, and neither side goes below the dialog's own size hint.
    const int width = dialog.fontMetrics().horizontalAdvance(u'汉') * 48;
    dialog.resize(std::max(dialog.sizeHint().width(), width), std::max(dialog.sizeHint().height(), width * 3 / 5));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    // The first selected path is returned, or an empty text if there is none.
    return dialog.selectedFiles().value(0);
}

} // namespace

void information(QWidget* parent, const QString& title, const QString& text)
{
    // In test mode, the message is only recorded, and no window opens.
    if (test().on)
        return record(title, text);
    WaitCursor::Lifted lifted;
    QMessageBox::information(parent, title, text);
}

void error(QWidget* parent, const QString& title, const QString& text)
{
    if (test().on)
        return record(title, text);
    WaitCursor::Lifted lifted;
    QMessageBox::critical(parent, title, text);
}

bool ask(QWidget* parent, const QString& title, const QString& text, bool defaultNo)
{
    // Queued answers are taken in order. With none queued, the handler is told, if one is set, and
    // the answer is No.
    if (test().on) {
        record(title, text);
        if (!test().answers.isEmpty())
            return test().answers.dequeue();
        if (test().unanswered)
            test().unanswered(title, text);
        return false;
    }
    WaitCursor::Lifted lifted;
    // defaultNo only moves the default button. The result is true only for Yes.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 defaultNo ? QMessageBox::No : QMessageBox::Yes)
        == QMessageBox::Yes;
}

QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    if (test().on) {
        // The caption is recorded as the title and the starting folder as the text. The next
        // queued name is returned, or an empty text, which reads as cancel.
        record(caption, folder);
        return test().fileNames.isEmpty() ? QString() : test().fileNames.dequeue();
    }
    return runFileDialog(parent, caption, folder, filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                     QString* selectedFilter)
{
    if (test().on) {
        record(caption, folder);
        return test().fileNames.isEmpty() ? QString() : test().fileNames.dequeue();
    }
    return runFileDialog(parent, caption, folder, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile, selectedFilter);
}

QString folderName(QWidget* parent, const QString& caption, const QString& folder)
{
    if (test().on) {
        record(caption, folder);
        return test().fileNames.isEmpty() ? QString() : test().fileNames.dequeue();
    }
    return runFileDialog(parent, caption, folder, {}, QFileDialog::AcceptOpen, QFileDialog::Directory);
}

QString startingFolder(const QString& folder)
{
    // An empty text or any path that is not an existing folder falls back to the home folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void setTestMode(bool on)
{
    // Turning test mode on or off clears the queues and the record, but the unanswered-question
    // handler survives the reset.
    auto handler = std::move(test().unanswered);
    test() = TestState{};
    test().on = on;
    test().unanswered = std::move(handler);
}

void setUnansweredQuestionHandler(std::function<void(const QString& title, const QString& text)> handler)
{
    test().unanswered = std::move(handler);
}

void setNextAnswer(bool yes)
{
    test().answers.enqueue(yes);
}

void setNextFileName(const QString& path)
{
    test().fileNames.enqueue(path);
}

const QList<Shown>& shown()
{
    return test().shown;
}

void clearShown()
{
    test().shown.clear();
}

} // namespace dialogs

} // namespace app
