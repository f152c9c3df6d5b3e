#pragma once
// Every message box and file dialog goes through here, so tests can answer
// them in advance and never block on a modal window.

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace app {

namespace dialogs {

// The fixed titles of the workstation's messages.
QString noticeTitle();
QString questionTitle();
QString doneTitle();
QString errorTitle();

void information(QWidget* parent, const QString& title, const QString& text);
void error(QWidget* parent, const QString& title, const QString& text);

// Yes/No question; true for Yes. With defaultNo the second button is the
// default one.
bool ask(QWidget* parent, const QString& title, const QString& text, bool defaultNo = false);

// Empty when cancelled. The dialog starts in `folder`, or in the home folder
// when `folder` does not exist.
QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
// selectedFilter, when given, receives the type the user chose.
QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                     QString* selectedFilter = nullptr);

// A folder; empty when cancelled. In test mode it takes the queued file names.
QString folderName(QWidget* parent, const QString& caption, const QString& folder);

// Where a file dialog asked to start in `folder` starts: the folder itself
// when it exists, the home folder otherwise. (Given a missing folder, the
// dialog itself would open its parent and type the folder's name in as the
// file name.)
QString startingFolder(const QString& folder);

// Test seam --------------------------------------------------------------
struct Shown {
    QString title;
    QString text;
};

// While test mode is on, no window opens: questions take the queued answers,
// file dialogs the queued names (cancel when none), and every message is
// recorded with the folder a file dialog was asked to start in. A question
// with no answer queued goes to the unanswered-question handler (which a
// test harness makes a failure) and is answered No.
void setTestMode(bool on);
void setUnansweredQuestionHandler(std::function<void(const QString& title, const QString& text)> handler);
void setNextAnswer(bool yes);
void setNextFileName(const QString& path);
const QList<Shown>& shown();
void clearShown();

} // namespace dialogs

} // namespace app
