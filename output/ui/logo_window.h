#pragma once
// The window "选择医疗标志": built-in, own or no logo, the own picture, and
// the four offsets that move and enlarge an own logo; and the check box
// "显示医疗标志" that switches the logo off or opens the window. Every
// change goes through the logo choice, which stores it at once.

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDialog>

namespace app {
class AppContext;
}
class QLabel;
class QRadioButton;

namespace output {

class LogoChoice;
enum class LogoOffset;

// An edit box for millimetres with a spinner of 0.1 mm per step. It takes
// any text, so a half-typed or wrong entry is not refused; such an entry
// counts as 0.
class MillimetreEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit MillimetreEdit(QWidget* parent = nullptr);

    void setText(const QString& text);
    // The entry in 0.01 mm (0 for anything that is not a number).
    int hundredths() const;
    void stepBy(int steps) override;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    StepEnabled stepEnabled() const override;
};

class LogoWindow : public QDialog {
    Q_OBJECT
public:
    LogoWindow(app::AppContext& context, LogoChoice& logo, QWidget* parent);

    // Shows the window (not modal) with the current choice and offsets.
    void openWindow();

    QRadioButton* builtInRadio() const { return m_builtIn; }
    QRadioButton* ownRadio() const { return m_own; }
    QLabel* preview() const { return m_preview; }
    MillimetreEdit* offsetEdit(LogoOffset which) const;

    // "使用自选标志" and "浏览自选标志".
    void chooseOwn();
    void browse();

private:
    void showChoice();
    void buildOffsetRows(QWidget* group);

    app::AppContext& m_context;
    LogoChoice& m_logo;
    QRadioButton* m_builtIn = nullptr;
    QRadioButton* m_own = nullptr;
    QLabel* m_preview = nullptr;
    MillimetreEdit* m_edits[4] = {};
};

// "显示医疗标志": checked exactly while a logo is printed. Unchecking it
// removes the logo; checking it brings the last shown logo back (or the
// built-in one) and opens the logo window; a right click opens the window.
class LogoCheckBox : public QCheckBox {
    Q_OBJECT
public:
    LogoCheckBox(app::AppContext& context, LogoChoice& logo, LogoWindow& window, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    LogoChoice& m_logo;
    LogoWindow& m_window;
};

} // namespace output
