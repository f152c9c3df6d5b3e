/*
 * Exercises the logo window and the logo check box on an OutputWorkbench. Offsets typed or stepped
 * in millimetres are stored at once in hundredths, both in the settings and in the LogoChoice.
 * Choosing an own logo browses for a file and copies it into the accessory folder; when no file is
 * chosen, the previous radio comes back. The check box's tick follows whether a logo prints. File
 * dialogs are scripted with app::dialogs::setNextFileName, and shown() reports the dialogs that
 * were opened.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/settings_keys.h"
#include "app/ui/dialogs.h"
#include "output/ui/logo_window.h"
#include "output_workbench.h"

using namespace Qt::StringLiterals;
using output::LogoMode;
using output::LogoOffset;

namespace {

// bench is declared before window, so it is built first; window is built from its context and
// logo. In the "不显" mode the logo is hidden before the window first opens.
struct LogoBench {
    OutputWorkbench bench;
    output::LogoWindow window;

    explicit LogoBench(const QString& mode = u"默认"_s)
        : window(*bench.context, *bench.logo, nullptr)
    {
        if (mode == u"不显"_s)
            bench.logo->hide();
        window.openWindow();
    }

    // A row's button by its caption and the row's place in the group.
    QPushButton* button(const QString& caption, int rowY) const
    {
        // Captions repeat from row to row, so the row's y inside the group picks the button. The
        // tests use y 24 for the left shift, 56 for the vertical shift and 88 for the extra width.
        // Returns nullptr when no button matches.
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == caption && b->geometry().y() == rowY)
                return b;
        return nullptr;
    }
    QString setting(app::SettingKey key) const { return bench.setting(key); }
};

TEST(LogoOffsets, TypedMillimetresAreStoredInHundredths)
{
    // Spaces inside the number are ignored. Digits past the second decimal are dropped, not
    // rounded, so 1.239 gives 123. Text that is not a number, empty text, a lone sign and an
    // out-of-range value each give 0.
    const struct {
        QString typed;
        int stored;
    } cases[] = {
        {u"2.5"_s, 250}, {u" 1 .5"_s, 150}, {u"0.29"_s, 29}, {u"-1.25"_s, -125}, {u"1.239"_s, 123},
        {u"abc"_s, 0},   {u""_s, 0},        {u"-"_s, 0},     {u"1e400"_s, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(output::offsetFromMillimetreText(c.typed), c.stored) << c.typed.toStdString();
}

TEST(LogoWindow, OffsetsAreStoredAsTheyChange)
{
    LogoBench b;
    // Setting the text stores the value at once: 2.5 mm becomes 250.
    b.window.offsetEdit(LogoOffset::ShiftX)->setText(u"2.5"_s);
    EXPECT_EQ(b.setting(app::SettingKey::LogoShiftX), u"250"_s);
    EXPECT_EQ(b.bench.logo->offsets().shiftX, 250);

    QPushButton* wider = b.button(u"增大"_s, 88);
    ASSERT_NE(wider, nullptr);
    // Each click adds 1 mm, so two clicks from 0 give "2" in the edit and 200 in the settings.
    wider->click();
    wider->click();
    EXPECT_EQ(b.window.offsetEdit(LogoOffset::ExtraWidth)->text(), u"2"_s);
    EXPECT_EQ(b.setting(app::SettingKey::LogoExtraWidth), u"200"_s);

    output::MillimetreEdit* down = b.window.offsetEdit(LogoOffset::ShiftY);
    // One spin step is 0.1 mm, so three steps give 0.3. The move-up button then takes off 1 mm,
    // giving -0.7.
    down->stepBy(3);
    EXPECT_EQ(down->text(), u"0.3"_s);
    EXPECT_EQ(b.setting(app::SettingKey::LogoShiftY), u"30"_s);
    b.button(u"上移"_s, 56)->click();
    EXPECT_EQ(down->text(), u"-0.7"_s);

    down->setText(u"abc"_s);
    EXPECT_EQ(b.setting(app::SettingKey::LogoShiftY), u"0"_s);
    b.button(u"默认左边"_s, 24)->click();
    EXPECT_EQ(b.window.offsetEdit(LogoOffset::ShiftX)->text(), u"0"_s);
    EXPECT_EQ(b.setting(app::SettingKey::LogoShiftX), u"0"_s);

    // Opened again, the window shows the stored values in millimetres.
    b.window.offsetEdit(LogoOffset::ExtraHeight)->setText(u"1.5"_s);
    // "junk" stores 0, so setting 150 afterwards is a change and returns true. Reopening must
    // refill the edit from the stored 150 instead of keeping the junk text.
    b.window.offsetEdit(LogoOffset::ExtraHeight)->setText(u"junk"_s);
    EXPECT_TRUE(b.bench.logo->setOffset(LogoOffset::ExtraHeight, 150));
    b.window.openWindow();
    EXPECT_EQ(b.window.offsetEdit(LogoOffset::ExtraHeight)->text(), u"1.5"_s);
}

TEST(LogoWindow, CancelledBrowsePutsTheRadiosBack)
{
    for (const QString& mode : {u"默认"_s, u"不显"_s}) {
        LogoBench b(mode);
        ASSERT_FALSE(b.bench.logo->hasOwnLogo());
        // No next file name is set, so the dialog returns nothing. The radio checked before comes
        // back (none when the logo was hidden), and the mode setting stays as it was.
        b.window.ownRadio()->click(); // no own logo yet: browses, and no file is chosen
        EXPECT_EQ(b.window.builtInRadio()->isChecked(), mode == u"默认"_s) << mode.toStdString();
        EXPECT_FALSE(b.window.ownRadio()->isChecked());
        EXPECT_EQ(b.setting(app::SettingKey::LogoMode), mode);
    }
}

TEST(LogoWindow, BrowsedFileIsCopiedAndRecognisedByContent)
{
    LogoBench b;
    // A PNG picture under a ".gif" name still is a logo.
    QImage square(32, 32, QImage::Format_RGB32);
    square.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    square.save(&buffer, "PNG");
    const QString chosen = QDir(b.bench.folders.desktop()).filePath(u"院徽.gif"_s);
    TestFolders::writeFile(chosen, png);

    app::dialogs::setNextFileName(chosen);
    b.window.ownRadio()->click();
    EXPECT_EQ(b.setting(app::SettingKey::LogoMode), u"自选"_s);
    EXPECT_EQ(TestFolders::readFile(b.bench.folders.accessory(u"标志图片.bmp"_s)), png);
    EXPECT_TRUE(b.window.ownRadio()->isChecked());
    EXPECT_FALSE(b.window.builtInRadio()->isChecked());
    EXPECT_EQ(b.bench.logo->picture().size(), QSize(32, 32));
    EXPECT_TRUE(b.bench.logo->placement().own);

    // A file that is no picture gives no logo and no message.
    const QString text = QDir(b.bench.folders.desktop()).filePath(u"说明.jpg"_s);
    TestFolders::writeFile(text, "not a picture");
    app::dialogs::setNextFileName(text);
    // A file that is not a picture keeps the own mode but leaves the picture null, and no error
    // dialog is added.
    b.window.browse();
    EXPECT_EQ(b.setting(app::SettingKey::LogoMode), u"自选"_s);
    EXPECT_TRUE(b.bench.logo->picture().isNull());
    // Only the two file dialogs, both starting on the desktop; no message.
    ASSERT_EQ(app::dialogs::shown().size(), 2);
    for (const app::dialogs::Shown& s : app::dialogs::shown()) {
        EXPECT_EQ(s.title, u"浏览自选标志"_s);
        EXPECT_EQ(s.text, b.bench.folders.desktop());
    }

    b.window.builtInRadio()->click();
    EXPECT_EQ(b.setting(app::SettingKey::LogoMode), u"默认"_s);
    EXPECT_FALSE(b.window.ownRadio()->isChecked());
    EXPECT_FALSE(b.bench.logo->picture().isNull());
}

TEST(LogoCheckBox, UncheckingRemovesTheLogoAndCheckingOpensTheWindow)
{
    LogoBench b;
    // The window is hidden first, so its visibility afterwards shows only what the box did.
    b.window.hide();
    output::LogoCheckBox box(*b.bench.context, *b.bench.logo, b.window, b.bench.page.get());
    EXPECT_TRUE(box.isChecked());

    box.click();
    EXPECT_EQ(b.setting(app::SettingKey::LogoMode), u"不显"_s);
    EXPECT_TRUE(b.bench.logo->picture().isNull());
    EXPECT_FALSE(b.window.isVisible());

    // Ticked again and the window closed without a choice: the tick and the
    // print agree, the logo is back.
    box.click();
    // Ticking the box opens the window and already turns the built-in logo back on. Closing the
    // window without a choice therefore leaves both the tick and the picture in place.
    EXPECT_TRUE(b.window.isVisible());
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(b.setting(app::SettingKey::LogoMode), u"默认"_s);
    EXPECT_FALSE(b.bench.logo->picture().isNull());
    EXPECT_TRUE(b.window.builtInRadio()->isChecked());
    b.window.close();
    EXPECT_TRUE(box.isChecked());
    EXPECT_FALSE(b.bench.logo->picture().isNull());
}

// An own logo hidden and ticked again comes back as the own logo; an own
// file that is no picture prints nothing, and the box says so.
TEST(LogoCheckBox, TheTickFollowsWhatPrints)
{
    LogoBench b;
    b.window.hide();
    const QString own = QDir(b.bench.folders.root.path()).filePath(u"标志.png"_s);
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(own));
    ASSERT_TRUE(b.bench.logo->adoptOwnLogo(own));
    output::LogoCheckBox box(*b.bench.context, *b.bench.logo, b.window, b.bench.page.get());
    EXPECT_TRUE(box.isChecked());
    box.click();
    EXPECT_FALSE(box.isChecked());
    box.click();
    EXPECT_EQ(b.bench.logo->mode(), LogoMode::Own);
    EXPECT_TRUE(box.isChecked());

    // The own file is overwritten with bytes that are not a picture and then reloaded by switching
    // modes. The tick clears because nothing prints.
    TestFolders::writeFile(b.bench.logo->ownLogoPath(), "not a picture");
    b.bench.logo->useBuiltIn();
    b.bench.logo->useOwn();
    EXPECT_TRUE(b.bench.logo->picture().isNull());
    EXPECT_FALSE(box.isChecked());
}

} // namespace
