/*
 * Offers the video input and format pickers and restores the remembered choices. Both pickers turn
 * the source's current list into text lines, preselect the entry the source already uses and run
 * the shared modal pickOne list. A choice is written to the settings and handed to the source. The
 * format is stored as the text videoFormatText produces, and restoring matches formats by that
 * same text, so changing the text stops stored values from matching.
 */
#include "capture/ui/video_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "app/settings_file.h"
#include "app/settings_keys.h"
#include "capture/frame_source.h"

using namespace Qt::StringLiterals;

namespace capture {

QString videoFormatText(const VideoFormat& f)
{
    // A fixed rate shows once, a range as min-max; 'g' with 4 digits drops trailing zeros, so 30.0
    // gives "30" and 29.97 stays "29.97".
    const QString rate = qFuzzyCompare(f.minFrameRate, f.maxFrameRate)
        ? QString::number(double(f.maxFrameRate), 'g', 4)
        : u"%1-%2"_s.arg(double(f.minFrameRate), 0, 'g', 4).arg(double(f.maxFrameRate), 0, 'g', 4);
    return u"%1x%2 %3fps %4"_s.arg(f.resolution.width()).arg(f.resolution.height()).arg(rate, f.pixelFormat);
}

namespace {

// A list to pick one line from; -1 when cancelled or nothing to pick.
int pickOne(QWidget* parent, const QString& title, const QStringList& lines, int current)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->addItems(lines);
    // An empty list gets a placeholder line, so the dialog still opens, but OK on it returns -1
    // below.
    if (lines.isEmpty())
        list->addItem(u"（没有可用的视频设备）"_s);
    // A negative current selects the first row.
    list->setCurrentRow(std::max(current, 0));
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A double click accepts, just as OK does.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    dialog.resize(420, 300);
    // Tested on the original lines, so the placeholder is never returned as a choice.
    if (dialog.exec() != QDialog::Accepted || lines.isEmpty())
        return -1;
    return list->currentRow();
}

} // namespace

void rememberedVideoSettings(const app::SettingsFile& settings, FrameSource& source)
{
    // Matched by id; a device that is gone now is handed over as an empty id.
    const QByteArray device = settings.read(app::SettingKey::VideoDevice).toUtf8();
    const QList<VideoInput> inputs = source.inputs();
    const bool present = std::any_of(inputs.begin(), inputs.end(), [&](const VideoInput& i) { return i.id == device; });
    source.setInput(present ? device : QByteArray());
    // The formats are those of the input just set, so the stored text is matched only against what
    // that device offers now.
    const QString format = settings.read(app::SettingKey::VideoFormat);
    for (const VideoFormat& f : source.formats()) {
        // An empty stored format matches nothing, not even a format whose text is empty.
        if (!format.isEmpty() && videoFormatText(f) == format) {
            source.setFormat(f);
            return;
        }
    }
    // With no match the source gets a default-constructed VideoFormat.
    source.setFormat(VideoFormat{});
}

bool chooseVideoDevice(QWidget* parent, app::SettingsFile& settings, FrameSource& source)
{
    const QList<VideoInput> inputs = source.inputs();
    QStringList lines;
    // If the source's input is not listed, row 0 is preselected.
    int current = 0;
    for (int i = 0; i < inputs.size(); ++i) {
        lines << inputs.at(i).description;
        if (inputs.at(i).id == source.input())
            current = i;
    }
    const int chosen = pickOne(parent, u"视频设备"_s, lines, current);
    if (chosen < 0)
        return false;
    // Used now even when the settings file cannot keep it for the next start
    // (told where every settings write is told).
    const bool kept = settings.write(app::SettingKey::VideoDevice, QString::fromUtf8(inputs.at(chosen).id));
    Q_UNUSED(kept)
    source.setInput(inputs.at(chosen).id);
    // The formats are those of the newly chosen device.
    rememberedVideoSettings(settings, source);
    return true;
}

bool chooseVideoFormat(QWidget* parent, app::SettingsFile& settings, FrameSource& source)
{
    const QList<VideoFormat> formats = source.formats();
    QStringList lines;
    int current = 0;
    for (int i = 0; i < formats.size(); ++i) {
        lines << videoFormatText(formats.at(i));
        // Compared by value with the source's format; with no match row 0 is preselected.
        if (formats.at(i) == source.format())
            current = i;
    }
    const int chosen = pickOne(parent, u"视频格式"_s, lines, current);
    if (chosen < 0)
        return false;
    // The stored form is the exact line picked, videoFormatText's output, which
    // rememberedVideoSettings compares against.
    const bool kept = settings.write(app::SettingKey::VideoFormat, lines.at(chosen));
    Q_UNUSED(kept)
    source.setFormat(formats.at(chosen));
    return true;
}

} // namespace capture
