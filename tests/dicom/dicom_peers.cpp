#include "tests/dicom/dicom_peers.h"

#include <QDir>

#include "tests/support/loopback.h"
#include <QFile>
#include <QStringConverter>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "dicom/dicom_network.h"

using namespace Qt::StringLiterals;

namespace dicom_test {

int freePort()
{
    return test_support::freePort();
}

// Stopping here ends the child process when a peer object leaves scope.
Peer::~Peer() { stop(); }

// False before start and after stop, because stop resets m_process.
bool Peer::running() const { return m_process && m_process->state() == QProcess::Running; }

void Peer::stop()
{
    if (!m_process)
        return;
    // Asks the process to end first, then kills it if it has not ended after 3 s. The whole stop
    // can take up to about 6 s.
    m_process->terminate();
    if (!m_process->waitForFinished(3000)) {
        m_process->kill();
        m_process->waitForFinished(3000);
    }
    m_process.reset();
}

bool Peer::start(const QString& program, const QStringList& arguments, int port)
{
    // A port of 0 means "pick one": freePort finds a port with no listener at this moment.
    m_port = port ? port : freePort();
    m_process = std::make_unique<QProcess>();
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    // The port goes last, after the program-specific options.
    m_process->start(program, arguments + QStringList{QString::number(m_port)});
    if (!m_process->waitForStarted(5000))
        return false;
    // Ready once it answers a verification.
    for (int i = 0; i < 100; ++i) {
        // Any outcome other than Refused counts as listening, even a rejected association for the
        // made-up AE "ANY". There are at most 100 tries, 30 ms apart, each echo with a timeout of
        // 2.
        if (dicom::echo(u"PROBE"_s, {u"ANY"_s, u"127.0.0.1"_s, m_port}, 2).kind != dicom::Outcome::Refused)
            return true;
        QThread::msleep(30);
    }
    // The process is left running here; stop or the destructor ends it.
    return false;
}

WorklistPeer::WorklistPeer(const QString& ae)
    : m_ae(ae)
{
    // wlmscpfs with -dfp looks up entries in the subfolder named by the called AE title. An empty
    // lockfile is created in that subfolder next to the .wl files.
    QDir(m_dir.path()).mkpath(ae);
    QFile lock(QDir(m_dir.path()).filePath(ae + u"/lockfile"_s));
    lock.open(QIODevice::WriteOnly);
}

bool WorklistPeer::start(int port)
{
    return Peer::start(u"wlmscpfs"_s, {u"-dfp"_s, m_dir.path()}, port);
}

bool WorklistPeer::addEntry(const QString& name, const QString& dump, const QByteArray& encoding)
{
    // The dump stays in the directory root, so only the converted .wl under the AE folder is
    // served.
    const QString dumpPath = m_dir.filePath(name + u".dump"_s);
    QFile f(dumpPath);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The file bytes are in the requested encoding, e.g. GB18030. Values therefore reach the .wl
    // file in that encoding, whatever the dump declares in (0008,0005).
    auto encoder = QStringEncoder(encoding.constData());
    f.write(QByteArray(encoder.encode(dump)));
    f.close();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(u"dump2dcm"_s, {u"-q"_s, dumpPath, QDir(m_dir.path()).filePath(m_ae + u"/"_s + name + u".wl"_s)});
    // True only if dump2dcm finishes within 10 s with exit code 0. A process that never started
    // also gives false.
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

QString worklistDump(const QString& patientName, const QString& patientId, const QString& sex,
                     const QString& birthDate, const QString& accession, const QString& studyUid,
                     const QString& date, const QString& stationAe, const QString& department,
                     const QString& referring, const QString& charset)
{
    QString d;
    // The character set line is written only when one is given. Without it, the entry declares no
    // Specific Character Set.
    if (!charset.isEmpty())
        d += u"(0008,0005) CS [%1]\n"_s.arg(charset);
    // The nine-argument arg() fills the nine lowest markers, %1 to %9, leaving %10 for the second
    // arg(date). The sequence item's "#=6" matches its six elements.
    d += u"(0008,0050) SH [%1]\n(0008,0090) PN [%2]\n(0010,0010) PN [%3]\n(0010,0020) LO [%4]\n"
          "(0010,0030) DA [%5]\n(0010,0040) CS [%6]\n(0020,000d) UI [%7]\n(0032,1033) LO [%8]\n"
          "(0032,1060) LO [腹部超声]\n(0040,1001) SH [RP1]\n"
          "(0040,0100) SQ (Sequence with undefined length #=1)\n"
          "  (fffe,e000) na (Item with undefined length #=6)\n"
          "    (0008,0060) CS [US]\n    (0040,0001) AE [%9]\n    (0040,0002) DA [%10]\n"
          "    (0040,0003) TM [090000]\n    (0040,0007) LO [腹部]\n    (0040,0009) SH [SPS1]\n"
          "  (fffe,e00d) na (ItemDelimitationItem)\n"
          "(fffe,e0dd) na (SequenceDelimitationItem)\n"_s
             .arg(accession, referring, patientName, patientId, birthDate, sex, studyUid, department, stationAe)
             .arg(date);
    return d;
}

bool StorePeer::start(int port, bool jpeg)
{
    QStringList args;
    // "+xa" widens the transfer syntaxes storescp accepts. Without it, the peer takes uncompressed
    // objects only.
    if (jpeg)
        args << u"+xa"_s;
    // Received objects are written into this peer's temporary directory under storescp's default
    // file names.
    args << u"-aet"_s << u"PACS_TEST"_s << u"-od"_s << m_dir.path() << u"-uf"_s;
    return Peer::start(u"storescp"_s, args, port);
}

QStringList StorePeer::files() const
{
    QStringList out;
    // Only files are listed, sorted by name, and returned as full paths.
    for (const QString& n : QDir(m_dir.path()).entryList(QDir::Files, QDir::Name))
        out.append(QDir(m_dir.path()).filePath(n));
    return out;
}

} // namespace dicom_test
