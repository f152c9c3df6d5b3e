#pragma once
// A multi-line text box whose paste survives a clipboard nobody owns.
//
// On X11, when no program owns the clipboard (a freshly started desktop, or
// after the program that copied the text has exited), Qt 6.4 hands the text
// box mime data without a single format, and its text control crashes reading
// it: Ctrl+V, Shift+Insert or a middle click would end the workstation and
// lose everything typed. Every multi-line text box of the workstation is one
// of these (or derives from it), so a paste with nothing to paste does
// nothing.

#include <QPlainTextEdit>

namespace app {

class PlainTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextBox(QWidget* parent = nullptr);

    // Whether source holds text this box can take.
    static bool holdsText(const QMimeData* source);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace app
