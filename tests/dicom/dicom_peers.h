#pragma once
// DCMTK's own peers on 127.0.0.1 for tests: the worklist provider wlmscpfs
// answering from .wl files made with dump2dcm, and the store provider
// storescp writing what it receives into a folder. Each is started on a free
// port by the test and stopped when it goes out of scope.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace dicom_test {

// A port nobody listens on right now.
int freePort();

class Peer {
public:
    ~Peer();
    int port() const { return m_port; }
    bool running() const;
    void stop();

protected:
    bool start(const QString& program, const QStringList& arguments, int port);
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

// wlmscpfs for AE title `ae`; add entries before or after starting.
class WorklistPeer : public Peer {
public:
    explicit WorklistPeer(const QString& ae = QStringLiteral("RIS_TEST"));
    bool start(int port = 0);
    // One scheduled procedure as a DCMTK dump (lines "(gggg,eeee) VR [value]"),
    // written in `encoding` ("UTF-8" or "GB18030"), turned into a .wl file.
    bool addEntry(const QString& name, const QString& dump, const QByteArray& encoding = "UTF-8");
    const QString& ae() const { return m_ae; }

private:
    QTemporaryDir m_dir;
    QString m_ae;
};

// A dump for one worklist entry scheduled on `date` (YYYYMMDD) for station ae.
QString worklistDump(const QString& patientName, const QString& patientId, const QString& sex,
                     const QString& birthDate, const QString& accession, const QString& studyUid,
                     const QString& date, const QString& stationAe, const QString& department,
                     const QString& referring, const QString& charset = {});

// storescp as AE PACS_TEST; jpeg: accept JPEG baseline too.
class StorePeer : public Peer {
public:
    bool start(int port = 0, bool jpeg = true);
    QString folder() const { return m_dir.path(); }
    // The files received so far.
    QStringList files() const;

private:
    QTemporaryDir m_dir;
};

} // namespace dicom_test
