#pragma once
// A progress dialog for a long change that runs on the window's thread in
// one piece (one transaction). It appears only once the change has taken
// longer than a moment, is modal, and keeps the window painted while the
// change runs. It has no cancel: the change is either made whole or not at
// all, and closing or Escape does nothing.

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

class LongWorkProgress {
public:
    LongWorkProgress(QWidget* parent, QString label, int showAfterMilliseconds = 500);
    ~LongWorkProgress();
    LongWorkProgress(const LongWorkProgress&) = delete;
    LongWorkProgress& operator=(const LongWorkProgress&) = delete;

    // Called from inside the change, often: shows the dialog once the moment
    // has passed, moves its bar and lets the window repaint (now and then,
    // not at every call).
    void report(int done, int total);

    // The dialog, once it was shown (nullptr before).
    QProgressDialog* dialog() const { return m_dialog.get(); }

private:
    QWidget* m_parent;
    QString m_label;
    int m_showAfter;
    QElapsedTimer m_clock;
    QElapsedTimer m_sincePaint;
    std::unique_ptr<QProgressDialog> m_dialog;
};
