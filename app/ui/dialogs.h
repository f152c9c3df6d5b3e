#pragma once
// Every message box and file dialog goes through here, so tests can answer
// them in advance and never block on a modal window.

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace dialogs {

// The fixed titles of the workstation's messages.
inline QString noticeTitle() { return QStringLiteral("提示"); }
inline QString questionTitle() { return QStringLiteral("询问"); }
inline QString doneTitle() { return QStringLiteral("操作成功"); }
inline QString errorTitle() { return QStringLiteral("错误"); }

void information(QWidget* parent, const QString& title, const QString& text);
void error(QWidget* parent, const QString& title, const QString& text);

// Yes/No question; true for Yes. With defaultNo the second button is the
// default one.
bool ask(QWidget* parent, const QString& title, const QString& text, bool defaultNo = false);

// Empty when cancelled.
QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);

// Test seam --------------------------------------------------------------
struct Shown {
    QString title;
    QString text;
};

// While test mode is on, no window opens: questions take the queued answers
// (No when none is queued), file dialogs the queued names (cancel when none),
// and every message is recorded.
void setTestMode(bool on);
void setNextAnswer(bool yes);
void setNextFileName(const QString& path);
const QList<Shown>& shown();
void clearShown();

} // namespace dialogs
