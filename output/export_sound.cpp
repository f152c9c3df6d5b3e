/*
 * Synthesises a short two-note chime as 16-bit mono PCM samples at 22050 Hz and wraps them in a
 * minimal RIFF/WAVE header. ensureExportSoundFile writes those bytes into the accessory folder
 * once, and afterwards hands back the existing file's path.
 */
#include "output/export_sound.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cmath>

#include "app/atomic_file.h"

using namespace Qt::StringLiterals;

namespace output {

namespace {

void appendLe32(QByteArray& out, quint32 v)
{
    char b[4];
    // A WAV file is little-endian whatever the host's byte order.
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void appendLe16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

} // namespace

QByteArray exportSoundWav()
{
    constexpr int rate = 22050;
    constexpr double pi = 3.14159265358979323846;
    // Two soft bell-like notes (E6 then A6), each fading out.
    struct Note {
        double hz;
        double seconds;
    };
    const Note notes[] = {{1318.5, 0.09}, {1760.0, 0.16}};
    QByteArray samples;
    for (const Note& n : notes) {
        // 0.09 s × 22050 = 1984.5, truncated to 1984 samples; the second note gives 3528. Because
        // i restarts, t and the envelope restart with each note.
        const int count = static_cast<int>(n.seconds * rate);
        for (int i = 0; i < count; ++i) {
            const double t = double(i) / rate;
            // A linear rise over the first 88.2 samples (4 ms), then full level.
            const double attack = std::min(1.0, i / (0.004 * rate));
            const double envelope = attack * std::exp(-t * 18.0);
            const double s = envelope * (0.7 * std::sin(2 * pi * n.hz * t) + 0.3 * std::sin(4 * pi * n.hz * t));
            // |s| ≤ 1, since the attack, the decay and 0.7 + 0.3 are each at most 1, so scaling by
            // 0.5 × 32767 stays within ±16383 and fits qint16.
            appendLe16(samples, static_cast<quint16>(static_cast<qint16>(s * 0.5 * 32767)));
        }
    }
    QByteArray wav;
    wav.append("RIFF", 4);
    // The RIFF size counts everything after these eight bytes: the 36 header bytes that follow
    // plus the samples.
    appendLe32(wav, 36 + samples.size());
    wav.append("WAVEfmt ", 8);
    appendLe32(wav, 16);
    appendLe16(wav, 1); // PCM
    appendLe16(wav, 1); // mono
    appendLe32(wav, rate);
    appendLe32(wav, rate * 2);
    appendLe16(wav, 2);
    appendLe16(wav, 16);
    wav.append("data", 4);
    appendLe32(wav, samples.size());
    wav.append(samples);
    return wav;
}

QString ensureExportSoundFile(const QString& accessoryFolder)
{
    const QString path = QDir(accessoryFolder).filePath(u"导出.wav"_s);
    // An existing file is kept as it is and not rewritten.
    if (QFile::exists(path))
        return path;
    app::atomic_file::makeOwnFolder(accessoryFolder);
    if (!app::atomic_file::write(path, exportSoundWav()))
        return {};
    return path;
}

} // namespace output
