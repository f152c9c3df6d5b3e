#include "app/ui/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QQueue>

using namespace Qt::StringLiterals;

namespace dialogs {

QString noticeTitle() { return u"提示"_s; }
QString questionTitle() { return u"询问"_s; }
QString doneTitle() { return u"操作成功"_s; }
QString errorTitle() { return u"错误"_s; }

namespace {

struct TestState {
    bool on = false;
    QQueue<bool> answers;
    QQueue<QString> fileNames;
    QList<Shown> shown;
    std::function<void(const QString&, const QString&)> unanswered;
};

TestState& test()
{
    static TestState s;
    return s;
}

void record(const QString& title, const QString& text)
{
    test().shown.append({title, text});
}

} // namespace

void information(QWidget* parent, const QString& title, const QString& text)
{
    if (test().on)
        return record(title, text);
    QMessageBox::information(parent, title, text);
}

void error(QWidget* parent, const QString& title, const QString& text)
{
    if (test().on)
        return record(title, text);
    QMessageBox::critical(parent, title, text);
}

bool ask(QWidget* parent, const QString& title, const QString& text, bool defaultNo)
{
    if (test().on) {
        record(title, text);
        if (!test().answers.isEmpty())
            return test().answers.dequeue();
        if (test().unanswered)
            test().unanswered(title, text);
        return false;
    }
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 defaultNo ? QMessageBox::No : QMessageBox::Yes)
        == QMessageBox::Yes;
}

QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    if (test().on) {
        record(caption, folder);
        return test().fileNames.isEmpty() ? QString() : test().fileNames.dequeue();
    }
    return QFileDialog::getOpenFileName(parent, caption, startingFolder(folder), filter);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                     QString* selectedFilter)
{
    if (test().on) {
        record(caption, folder);
        return test().fileNames.isEmpty() ? QString() : test().fileNames.dequeue();
    }
    return QFileDialog::getSaveFileName(parent, caption, startingFolder(folder), filter, selectedFilter);
}

QString folderName(QWidget* parent, const QString& caption, const QString& folder)
{
    if (test().on) {
        record(caption, folder);
        return test().fileNames.isEmpty() ? QString() : test().fileNames.dequeue();
    }
    return QFileDialog::getExistingDirectory(parent, caption, startingFolder(folder));
}

QString startingFolder(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void setTestMode(bool on)
{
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
