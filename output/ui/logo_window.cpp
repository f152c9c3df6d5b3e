/*
 * Builds the non-modal logo dialog and the show-logo check box, both reading from and writing to
 * one shared LogoChoice. The radios, the browse button and the four MillimetreEdit rows each push
 * a change into the choice at once. The choice's changed signal then drives showChoice, which
 * repaints the radios and the preview from the choice rather than from the widgets. openWindow
 * reloads the offset boxes with their signals blocked, so loading them does not write the offsets
 * back. The check box is reset to prints() after every click and every change, and a right click
 * opens the dialog without toggling it.
 */
#include "output/ui/logo_window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "app/app_resources.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "output/logo_choice.h"

using namespace Qt::StringLiterals;

namespace output {

// --- MillimetreEdit --------------------------------------------------------

MillimetreEdit::MillimetreEdit(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    // Keyboard tracking makes the line edit report every keystroke, and its textChanged is
    // re-emitted as this box's own signal; buildOffsetRows relies on that to store each change as
    // it is typed.
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setKeyboardTracking(true);
    connect(lineEdit(), &QLineEdit::textChanged, this, &MillimetreEdit::textChanged);
}

void MillimetreEdit::setText(const QString& text)
{
    lineEdit()->setText(text);
}

// Parsed fresh from the text on every call; no value is cached.
int MillimetreEdit::hundredths() const
{
    return offsetFromMillimetreText(text());
}

// Example: from 125 hundredths, two steps up give 125 + 20 = 145.
void MillimetreEdit::stepBy(int steps)
{
    // Counted in 0.01 mm, so ten steps of 0.1 make exactly 1.
    setText(millimetreTextFromOffset(hundredths() + 10 * steps));
}

// Accepting every input means no keystroke is ever refused; turning the text into a number is left
// to hundredths().
QValidator::State MillimetreEdit::validate(QString&, int&) const
{
    return QValidator::Acceptable;
}

// Both arrows stay enabled whatever the value, since no minimum or maximum is kept here.
QAbstractSpinBox::StepEnabled MillimetreEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

// --- LogoWindow ------------------------------------------------------------

LogoWindow::LogoWindow(app::AppContext& context, LogoChoice& logo, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_logo(logo)
{
    setObjectName(u"选择医疗标志"_s);
    setWindowTitle(u"选择医疗标志"_s);
    setModal(false);
    setFixedSize(382 - 6, 256);

    m_builtIn = new QRadioButton(u"使用默认标志"_s, this);
    m_builtIn->setObjectName(u"默认标志单选框"_s);
    m_builtIn->setGeometry(8, 8, 96, 24);
    m_own = new QRadioButton(u"使用自选标志"_s, this);
    m_own->setObjectName(u"自选标志单选框"_s);
    m_own->setGeometry(8, 36, 96, 24);
    // "不显" shows both unchecked, which exclusive radios cannot.
    m_builtIn->setAutoExclusive(false);
    m_own->setAutoExclusive(false);

    auto* browseButton = new QPushButton(u"浏览自选标志"_s, this);
    browseButton->setObjectName(u"浏览标志"_s);
    browseButton->setGeometry(108, 36, 80, 24);

    auto* frame = new QFrame(this);
    frame->setGeometry(300, 3, 68, 68);
    frame->setFrameShape(QFrame::Box);
    m_preview = new QLabel(frame);
    m_preview->setObjectName(u"标志图片框"_s);
    m_preview->setGeometry(1, 1, 66, 66);
    m_preview->setScaledContents(true);
    // Strong focus lets the preview take the focus that the click handlers and openWindow park on
    // it.
    m_preview->setFocusPolicy(Qt::StrongFocus);

    auto* group = new QGroupBox(u"自选标志位置与大小"_s, this);
    group->setGeometry(8, 68, 360, 156);
    buildOffsetRows(group);

    auto* note = new QLabel(u"标志图片要求：bmp、jpg、gif格式，正方形图片。"_s, this);
    note->setGeometry(8, 232, 360, 20);

    // With the radios non-exclusive, clicking one only toggles that one, and clicking a checked
    // one unchecks it; showChoice resets both from the choice, which also unchecks the other
    // radio.
    connect(m_builtIn, &QRadioButton::clicked, this, [this] {
        m_logo.useBuiltIn();
        showChoice();
        m_preview->setFocus();
    });
    connect(m_own, &QRadioButton::clicked, this, &LogoWindow::chooseOwn);
    connect(browseButton, &QPushButton::clicked, this, &LogoWindow::browse);
    // Changes made elsewhere, such as by the check box, reach the radios and preview through this
    // connection.
    connect(&m_logo, &LogoChoice::changed, this, &LogoWindow::showChoice);
}

// Four rows 32 px apart, at y = 24, 56, 88 and 120. Each edit is stored at the index of its
// LogoOffset value, which offsetEdit and openWindow read back by the same cast.
void LogoWindow::buildOffsetRows(QWidget* group)
{
    struct Row {
        LogoOffset which;
        const char* minus;
        const char* reset;
        const char* plus;
        const char* caption;
        const char* edit;
    };
    const Row rows[] = {
        {LogoOffset::ShiftX, "左移", "默认左边", "右移", "横移量", "横移编辑框"},
        {LogoOffset::ShiftY, "上移", "默认上边", "下移", "纵移量", "纵移编辑框"},
        {LogoOffset::ExtraWidth, "减小", "默认宽度", "增大", "增宽量", "增宽编辑框"},
        {LogoOffset::ExtraHeight, "减小", "默认高度", "增大", "增高量", "增高编辑框"},
    };
    int y = 24;
    for (const Row& r : rows) {
        auto* minus = new QPushButton(QString::fromUtf8(r.minus), group);
        minus->setGeometry(16, y, 40, 24);
        auto* reset = new QPushButton(QString::fromUtf8(r.reset), group);
        reset->setGeometry(60, y, 80, 24);
        auto* plus = new QPushButton(QString::fromUtf8(r.plus), group);
        plus->setGeometry(144, y, 40, 24);
        auto* caption = new QLabel(QString::fromUtf8(r.caption), group);
        caption->setGeometry(204, y, 40, 24);
        auto* edit = new MillimetreEdit(group);
        edit->setObjectName(QString::fromUtf8(r.edit));
        edit->setGeometry(244, y, 64, 24);
        auto* unit = new QLabel(u"毫米"_s, group);
        unit->setGeometry(328, y, 30, 24);
        m_edits[static_cast<int>(r.which)] = edit;

        const LogoOffset which = r.which;
        // The buttons move by 100 hundredths (1 mm), ten times a spinner step; for example 250
        // becomes 350. Their setText goes through textChanged, so the offset is stored like a
        // typed one.
        connect(minus, &QPushButton::clicked, edit, [edit] { edit->setText(millimetreTextFromOffset(edit->hundredths() - 100)); });
        connect(plus, &QPushButton::clicked, edit, [edit] { edit->setText(millimetreTextFromOffset(edit->hundredths() + 100)); });
        connect(reset, &QPushButton::clicked, edit, [edit] { edit->setText(u"0"_s); });
        // Stored at every change, so a print started while the window is
        // open already uses the new place.
        connect(edit, &MillimetreEdit::textChanged, this, [this, which, edit] {
            // A place the settings file cannot keep is not used (told by
            // the context); the box keeps what was typed.
            const bool kept = m_logo.setOffset(which, edit->hundredths());
            Q_UNUSED(kept)
        });
        y += 32;
    }
}

// Same index as buildOffsetRows used when it filled m_edits.
MillimetreEdit* LogoWindow::offsetEdit(LogoOffset which) const
{
    return m_edits[static_cast<int>(which)];
}

// A mode that is neither built-in nor own leaves both radios unchecked; a null picture empties the
// preview instead of showing a blank pixmap.
void LogoWindow::showChoice()
{
    const LogoMode mode = m_logo.mode();
    m_builtIn->setChecked(mode == LogoMode::BuiltIn);
    m_own->setChecked(mode == LogoMode::Own);
    const QImage& picture = m_logo.picture();
    if (picture.isNull())
        m_preview->clear();
    else
        m_preview->setPixmap(QPixmap::fromImage(picture));
}

// The blocker keeps the loaded text from emitting textChanged, which would call setOffset with the
// value just read. raise and activateWindow bring the window forward when it is already open.
void LogoWindow::openWindow()
{
    showChoice();
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker block(m_edits[i]);
        m_edits[i]->setText(millimetreTextFromOffset(m_logo.offset(static_cast<LogoOffset>(i))));
    }
    show();
    raise();
    activateWindow();
    m_preview->setFocus();
}

// The click has already toggled the non-exclusive radio, so showChoice is needed even when useOwn
// succeeds.
void LogoWindow::chooseOwn()
{
    if (!m_logo.useOwn())
        browse(); // no own logo yet: choose one
    // A cancelled browse leaves the choice as it was; the radios show it.
    showChoice();
    m_preview->setFocus();
}

// An empty file name means the dialog was cancelled. On a failed adoption, adoptOwnLogo fills
// reason, which is shown before the radios are resynced.
void LogoWindow::browse()
{
    const QString file = app::dialogs::openFileName(
        this, u"浏览自选标志"_s, m_context.folders().desktopFolder,
        u"标志图片（*.bmp、*.jpg、*.gif） (*.bmp *.jpg *.gif *.jpeg)"_s);
    if (file.isEmpty()) {
        showChoice();
        return;
    }
    QString reason;
    if (!m_logo.adoptOwnLogo(file, &reason))
        app::dialogs::error(this, app::dialogs::errorTitle(), reason);
    showChoice();
}

// --- LogoCheckBox ----------------------------------------------------------

LogoCheckBox::LogoCheckBox(app::AppContext& context, LogoChoice& logo, LogoWindow& window, QWidget* parent)
    : QCheckBox(u"显示医疗标志"_s, parent)
    , m_logo(logo)
    , m_window(window)
{
    // The tick says whether the report will carry a logo, and nothing else.
    setChecked(logo.prints());
    // By the time clicked arrives the box has already toggled; the final setChecked forces it back
    // to what the choice actually prints, whatever show or hide did.
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked) {
            // The logo comes back at once; the window offers another choice.
            m_logo.show();
            m_window.openWindow();
        } else {
            m_logo.hide();
        }
        setChecked(m_logo.prints());
    });
    connect(&logo, &LogoChoice::changed, this, [this] { setChecked(m_logo.prints()); });
    // The hint line may be absent, in which case no hint is declared.
    if (app::HintLine* hints = context.hints())
        hints->declare(this, u"勾选或右击<显示医疗标志>选择框均可弹出医疗标志设置窗口。"_s);
}

// A right press is accepted and not passed on, so the box neither toggles nor emits clicked.
void LogoCheckBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        m_window.openWindow();
        return;
    }
    QCheckBox::mousePressEvent(event);
}

} // namespace output
