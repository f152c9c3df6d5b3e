#include "app/ui/dialogs.h"

#include <QFileDialog>
#include <QQueue>

namespace dialogs {

namespace {

struct TestState {
    bool on = false;
    QQueue<bool> answers;
    QQueue<QString> fileNames;
    QList<Shown> shown;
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
        return !test().answers.isEmpty() && test().answers.dequeue();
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
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    if (test().on) {
        record(caption, folder);
        return test().fileNames.isEmpty() ? QString() : test().fileNames.dequeue();
    }
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

void setTestMode(bool on)
{
    test() = TestState{};
    test().on = on;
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
