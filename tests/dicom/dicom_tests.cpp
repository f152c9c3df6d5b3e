// The worklist query, the objects sent and the sending queue, against
// DCMTK's own wlmscpfs and storescp started on 127.0.0.1 by each test.
#include <gtest/gtest.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcistrmb.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/oflog/oflog.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include "dicom/dicom_codecs.h"
#include "dicom/dicom_network.h"
#include "dicom/dicom_outbox.h"
#include "records/record_database.h"
#include "records/record_file.h"
#include "records/record_schema.h"
#include "tests/dicom/dicom_peers.h"
#include "tests/support/loopback.h"

using namespace Qt::StringLiterals;
using namespace dicom_test;

namespace {

// Used as the calling AE, as the scheduled station in every dump and as the query's station
// filter, so that entries match.
const QString kStation = u"US_STATION"_s;

// Today shifted by offset days, as a DA value; for example, day(1) is tomorrow's yyyyMMdd.
QString day(int offset) { return QDate::currentDate().addDays(offset).toString(u"yyyyMMdd"_s); }

template <typename F>
bool waitFor(F condition, int ms = 10000)
{
    return test_support::waitFor(condition, ms);
}

struct Stored {
    QString sopClass, patientName, patientId, accession, studyUid, instanceUid, xfer;
    // DICOM pads values to an even length, so the stored EncapsulatedDocumentLength is used to
    // drop the padding byte. For example, a 1001-byte PDF held in 1002 bytes comes back as 1001.
    QByteArray document; // an encapsulated PDF, cut to its length
    QByteArray pixels;   // decoded
};

Stored readStored(DcmFileFormat& ff)
{
    // Codecs must be registered before chooseRepresentation below can decode compressed pixel
    // data.
    dicom::registerCodecs();
    Stored s;
    DcmDataset* ds = ff.getDataset();
    auto get = [ds](const DcmTagKey& tag) {
        OFString v;
        // A missing tag leaves v empty, so the field reads as an empty string.
        ds->findAndGetOFStringArray(tag, v);
        return QString::fromUtf8(v.c_str());
    };
    // Converting first makes values written in other character sets, such as GB18030, readable
    // with fromUtf8.
    ds->convertToUTF8();
    s.sopClass = get(DCM_SOPClassUID);
    s.patientName = get(DCM_PatientName);
    s.patientId = get(DCM_PatientID);
    s.accession = get(DCM_AccessionNumber);
    s.studyUid = get(DCM_StudyInstanceUID);
    s.instanceUid = get(DCM_SOPInstanceUID);
    // Read before chooseRepresentation, this is the syntax the object was received in. For
    // example, it contains "JPEG" when the peer accepted compression.
    s.xfer = QString::fromLatin1(DcmXfer(ds->getOriginalXfer()).getXferName());
    const Uint8* data = nullptr;
    unsigned long n = 0;
    if (ds->findAndGetUint8Array(DCM_EncapsulatedDocument, data, &n).good()) {
        Uint32 length = 0;
        ds->findAndGetUint32(DCM_EncapsulatedDocumentLength, length);
        s.document = QByteArray(reinterpret_cast<const char*>(data), qsizetype(length));
    }
    // Converting to explicit little endian decompresses JPEG data. Pixels from compressed and
    // uncompressed objects can then be compared byte for byte. If the conversion fails, pixels
    // stays empty.
    if (ds->tagExists(DCM_PixelData) && ds->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good()) {
        const Uint8* px = nullptr;
        unsigned long len = 0;
        if (ds->findAndGetUint8Array(DCM_PixelData, px, &len).good())
            s.pixels = QByteArray(reinterpret_cast<const char*>(px), qsizetype(len));
    }
    return s;
}

Stored readFile(const QString& path)
{
    DcmFileFormat ff;
    // Load errors are not checked; a file that fails to load yields empty fields.
    ff.loadFile(QFile::encodeName(path).constData());
    return readStored(ff);
}

Stored readBytes(const QByteArray& bytes)
{
    DcmFileFormat ff;
    DcmInputBufferStream in;
    // The whole byte array is offered as one buffer and marked as the end of the stream.
    // transferInit and transferEnd bracket the single read.
    in.setBuffer(bytes.constData(), offile_off_t(bytes.size()));
    in.setEos();
    ff.transferInit();
    ff.read(in);
    ff.transferEnd();
    return readStored(ff);
}

QImage testPicture(int w, int h, int seed)
{
    // A deterministic gradient; seed shifts the red channel so that two pictures differ. For
    // example, seed 1 gives pixel (0,0) the value (1,0,0).
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x + seed) % 256, (y * 2) % 256, (x + y) % 256));
    return img;
}

class DicomTest : public ::testing::Test {
protected:
    // DCMTK logs only fatal messages unless DICOM_TEST_LOG is set.
    static void SetUpTestSuite() { OFLog::configure(qEnvironmentVariableIsSet("DICOM_TEST_LOG") ? OFLogger::DEBUG_LOG_LEVEL : OFLogger::FATAL_LOG_LEVEL); }
};

} // namespace

// --- worklist ------------------------------------------------------------

TEST_F(DicomTest, WorklistCases)
{
    WorklistPeer ris;
    // Entry a is GB18030 without a declaration, b is UTF-8 declaring ISO_IR 192, and c is
    // scheduled tomorrow.
    ASSERT_TRUE(ris.addEntry(u"a"_s, worklistDump(u"王^小明"_s, u"P1"_s, u"M"_s, u"19800304"_s, u"ACC1"_s, u"1.2.3.1"_s,
                                                   day(0), kStation, u"心内科"_s, u"李^医生"_s), "GB18030"));
    ASSERT_TRUE(ris.addEntry(u"b"_s, worklistDump(u"张^丽"_s, u"P2"_s, u"F"_s, u"20260101"_s, u"ACC2"_s, u"1.2.3.2"_s,
                                                   day(0), kStation, u"妇产科"_s, u"陈^医生"_s, u"ISO_IR 192"_s), "UTF-8"));
    ASSERT_TRUE(ris.addEntry(u"c"_s, worklistDump(u"赵^强"_s, u"P3"_s, u"M"_s, u"19500101"_s, u"ACC3"_s, u"1.2.3.3"_s,
                                                   day(1), kStation, u"外科"_s, u"周^医生"_s), "GB18030"));
    ASSERT_TRUE(ris.start());

    struct Case {
        const char* what;
        QString calledAe;
        QDate from, to;
        QStringList expectedIds;
        dicom::Outcome::Kind kind;
    };
    const QDate today = QDate::currentDate();
    // Today matches P1 and P2, and adding tomorrow brings in P3. A week ahead matches nothing but
    // still succeeds. An AE with no subfolder at the provider is rejected.
    const Case cases[] = {
        {"today's list", ris.ae(), today, today, {u"P1"_s, u"P2"_s}, dicom::Outcome::Ok},
        {"a date range", ris.ae(), today, today.addDays(1), {u"P1"_s, u"P2"_s, u"P3"_s}, dicom::Outcome::Ok},
        {"an empty reply", ris.ae(), today.addDays(7), today.addDays(7), {}, dicom::Outcome::Ok},
        {"a rejected association", u"NO_SUCH_AE"_s, today, today, {}, dicom::Outcome::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<dicom::WorklistEntry> entries;
        const dicom::Outcome o = dicom::queryWorklist(kStation, {c.calledAe, u"127.0.0.1"_s, ris.port()},
                                                      {c.from, c.to, u"US"_s, kStation}, u"GB18030"_s, 5, &entries);
        EXPECT_EQ(o.kind, c.kind) << o.message.toStdString();
        QStringList ids;
        for (const auto& e : entries)
            ids.append(e.patientId);
        // Sorted because the reply order is not assumed.
        ids.sort();
        EXPECT_EQ(ids, c.expectedIds);
        if (c.kind == dicom::Outcome::Rejected) {
            // A rejection's message must name the called AE.
            EXPECT_TRUE(o.message.contains(u"NO_SUCH_AE"_s)) << o.message.toStdString();
        }
    }

    // The GB18030 reply (no declaration, read in the assumed set) and the
    // UTF-8 one both give the right characters and the form's particulars.
    QList<dicom::WorklistEntry> entries;
    ASSERT_TRUE(dicom::queryWorklist(kStation, {ris.ae(), u"127.0.0.1"_s, ris.port()}, {today, today, u"US"_s, kStation},
                                     u"GB18030"_s, 5, &entries).ok());
    ASSERT_EQ(entries.size(), 2);
    for (const auto& e : entries) {
        EXPECT_FALSE(e.undecodable);
        if (e.patientId == u"P1"_s) {
            // The name comes back without the "^" separator, and the dump's sex code M becomes 男
            // (F becomes 女).
            EXPECT_EQ(e.name, u"王小明"_s);
            EXPECT_EQ(e.sex, u"男"_s);
            EXPECT_EQ(e.department, u"心内科"_s);
            EXPECT_EQ(e.referringPhysician, u"李医生"_s);
            EXPECT_EQ(e.accessionNumber, u"ACC1"_s);
            EXPECT_EQ(e.studyUid, u"1.2.3.1"_s);
        } else {
            EXPECT_EQ(e.name, u"张丽"_s);
            EXPECT_EQ(e.sex, u"女"_s);
            EXPECT_EQ(e.department, u"妇产科"_s);
        }
    }
}

TEST_F(DicomTest, UnreachablePeerIsToldApart)
{
    const int port = freePort();
    // Nothing listens on a fresh free port, so the connection is refused, and that kind counts as
    // transient.
    const dicom::Outcome o = dicom::echo(kStation, {u"PACS"_s, u"127.0.0.1"_s, port}, 2);
    EXPECT_EQ(o.kind, dicom::Outcome::Refused);
    EXPECT_TRUE(o.transient());
    EXPECT_FALSE(o.message.isEmpty());
}

TEST(DicomAge, FromBirthDate)
{
    // On 2026-12-14: born 1980-03-04 gives 46 岁; 1980-12-15, one day before the birthday, gives
    // 45; 2026-03-20 gives 8 月; 2026-12-01 gives 13 天. A birth after the day gives empty value and
    // unit.
    const QDate day(2026, 12, 14);
    const struct {
        QDate birth;
        QString value, unit;
    } cases[] = {
        {{1980, 3, 4}, u"46"_s, u"岁"_s},    {{1980, 12, 15}, u"45"_s, u"岁"_s}, {{2025, 12, 14}, u"1"_s, u"岁"_s},
        {{2026, 3, 20}, u"8"_s, u"月"_s},    {{2026, 12, 1}, u"13"_s, u"天"_s},  {{2027, 1, 1}, QString(), QString()},
    };
    for (const auto& c : cases) {
        const dicom::Age a = dicom::ageOn(c.birth, day);
        EXPECT_EQ(a.value, c.value) << c.birth.toString().toStdString();
        EXPECT_EQ(a.unit, c.unit) << c.birth.toString().toStdString();
    }
}

// --- sending ---------------------------------------------------------------

class OutboxTest : public DicomTest {
protected:
    void SetUp() override
    {
        // Each test gets a fresh database holding one filed examination. Its item number is read
        // back from the filed row so that tests can refer to it.
        path = dir.filePath(u"test.edb"_s);
        ASSERT_TRUE(records::RecordDatabase::createRecordDatabase(path));
        open();
        app::Examination exam;
        exam.time = QDateTime::currentDateTime();
        exam.name = u"王小明"_s;
        exam.sex = app::Sex::Male;
        exam.age = u"46"_s;
        exam.ageUnit = app::AgeUnit::Years;
        exam.findings = u"肝脏大小形态正常。"_s;
        exam.impression = u"肝未见明显异常。"_s;
        records::RecordDatabase db(*file);
        const records::FilingResult r = db.fileExamination(exam);
        ASSERT_TRUE(r.ok());
        item = file->readAt(db.itemRow(r.index), records::fieldname::itemNumber()).toInt();
        ASSERT_GT(item, 0);
    }

    void open()
    {
        file = records::RecordFile::open(path);
        ASSERT_TRUE(file);
        // The outbox gets callbacks rather than values. A later pointAt change to settings, or a
        // reopened file, is seen at its next call.
        outbox = std::make_unique<dicom::Outbox>([this] { return file.get(); }, [this] { return settings; });
        outbox->setRetryBase(200);
        ASSERT_TRUE(outbox->attach());
    }

    void close()
    {
        // The outbox is destroyed first, since its callback hands out the file's pointer.
        outbox.reset();
        file.reset();
    }

    dicom::ExaminationToSend examination() const
    {
        dicom::ExaminationToSend e;
        // The identifiers match worklist entry a. The two pictures differ in size and seed, so one
        // examination makes three objects: two pictures and one report.
        e.item = item;
        e.identity.patientName = u"王^小明"_s;
        e.identity.patientId = u"P1"_s;
        e.identity.accessionNumber = u"ACC1"_s;
        e.identity.studyUid = u"1.2.3.1"_s;
        e.identity.sex = u"男"_s;
        e.identity.studyTime = QDateTime::currentDateTime();
        e.pictures = {testPicture(64, 48, 1), testPicture(80, 60, 2)};
        e.report.title = u"超声检查报告单"_s;
        e.report.examination.name = u"王小明"_s;
        e.report.examination.findings = u"肝脏大小形态正常。"_s;
        e.report.examination.time = QDateTime::currentDateTime();
        return e;
    }

    void pointAt(const StorePeer& pacs) { settings.pacs = {u"PACS_TEST"_s, u"127.0.0.1"_s, pacs.port()}; }

    QList<QByteArray> queuedObjects(const QString& kind)
    {
        QList<QVariantList> rows;
        // Queued objects are read back in insertion order.
        file->sideQuery(u"SELECT object FROM dicom_outbox WHERE kind = ? ORDER BY id"_s, {kind}, &rows);
        QList<QByteArray> out;
        for (const auto& r : rows)
            out.append(r.at(0).toByteArray());
        return out;
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<records::RecordFile> file;
    std::unique_ptr<dicom::Outbox> outbox;
    dicom::Settings settings{kStation, {}, {}, u"ISO_IR 192"_s, u"GB18030"_s, true, 3};
    int item = 0;
};

// A sending from the record reads the stored codes through the table: the
// report and the patient's sex say 男 and 46岁, not the codes 1 and 460.
TEST_F(OutboxTest, ExaminationFromTheRecordCarriesItsParticularsAsCaptions)
{
    // count() is the last row, the examination filed in SetUp.
    const dicom::ExaminationToSend e = dicom::examinationFromRecord(*file, file->count());
    EXPECT_EQ(e.item, item);
    EXPECT_EQ(e.identity.patientName, u"王小明"_s);
    EXPECT_EQ(e.identity.sex, u"男"_s);
    EXPECT_EQ(e.report.examination.ageText(), u"46岁"_s);
    EXPECT_EQ(e.report.examination.findings, u"肝脏大小形态正常。"_s);
}

TEST_F(OutboxTest, ExaminationArrivesAsPicturesAndPdfWithTheWorklistIdentifiers)
{
    // The same examination goes first to a peer that accepts JPEG, then to one that takes
    // uncompressed objects only.
    for (const bool jpeg : {true, false}) {
        SCOPED_TRACE(jpeg ? "PACS takes JPEG" : "PACS takes uncompressed only");
        StorePeer pacs;
        ASSERT_TRUE(pacs.start(0, jpeg));
        pointAt(pacs);
        // On the second pass the objects already built are queued again through resend. On the
        // first pass nothing exists yet, so they are enqueued.
        outbox->resend(item);
        if (!outbox->hasObjects(item))
            outbox->enqueue(examination());
        ASSERT_TRUE(waitFor([&] { return outbox->status(item).state == dicom::Outbox::State::Sent; }))
            << outbox->status(item).reason.toStdString();
        // Three files: two pictures and the PDF report.
        ASSERT_TRUE(waitFor([&] { return pacs.files().size() == 3; }));
        EXPECT_EQ(dicom::Outbox::statusText(outbox->status(item)), u"已发送"_s);

        // Sent objects stay in the table, so their bytes can be compared with what the peer
        // stored.
        const QList<QByteArray> pictures = queuedObjects(u"picture"_s);
        const QList<QByteArray> reports = queuedObjects(u"report"_s);
        ASSERT_EQ(pictures.size(), 2);
        ASSERT_EQ(reports.size(), 1);
        QStringList classes;
        QString studyUid;
        for (const QString& f : pacs.files()) {
            const Stored s = readFile(f);
            classes.append(s.sopClass);
            EXPECT_EQ(s.patientId, u"P1"_s);
            EXPECT_EQ(s.accession, u"ACC1"_s);
            EXPECT_EQ(s.studyUid, u"1.2.3.1"_s);
            EXPECT_EQ(s.patientName, u"王^小明"_s);
            // Named by the station (the JPEG encoder must not rename them).
            EXPECT_TRUE(s.instanceUid.startsWith(u"2.25."_s)) << s.instanceUid.toStdString();
            if (s.sopClass == QLatin1StringView(UID_EncapsulatedPDFStorage)) {
                // Byte for byte the PDF the station drew.
                EXPECT_TRUE(s.document.startsWith("%PDF"));
                // Both sides are cut to EncapsulatedDocumentLength before comparing.
                EXPECT_EQ(s.document, readBytes(reports.first()).document);
            } else {
                // JPEG appears in the received syntax exactly when this pass's peer accepts it.
                EXPECT_EQ(s.xfer.contains(u"JPEG"_s), jpeg) << s.xfer.toStdString();
                bool matched = false;
                // Both sides are decoded by readStored, so a JPEG-compressed object can still
                // match its queued form.
                for (const QByteArray& p : pictures)
                    matched = matched || readBytes(p).pixels == s.pixels;
                EXPECT_TRUE(matched) << "pixel data differs after decoding";
                EXPECT_FALSE(s.pixels.isEmpty());
            }
        }
        classes.sort();
        EXPECT_EQ(classes, (QStringList{QString::fromLatin1(UID_EncapsulatedPDFStorage),
                                        QString::fromLatin1(UID_SecondaryCaptureImageStorage),
                                        QString::fromLatin1(UID_SecondaryCaptureImageStorage)}));
        // Sent again for the second peer.
        file->sideExec(u"UPDATE dicom_outbox SET state = 2"_s);
    }
}

TEST_F(OutboxTest, PeerDownKeepsTheExaminationWaitingAndSendsItOnceAfterARestart)
{
    StorePeer pacs;
    // Nothing listens on this port, so every attempt is refused until the peer below starts on it.
    settings.pacs = {u"PACS_TEST"_s, u"127.0.0.1"_s, freePort()};
    outbox->enqueue(examination());
    // A recorded reason shows that at least one attempt failed, while the state stays Pending.
    ASSERT_TRUE(waitFor([&] { return !outbox->status(item).reason.isEmpty(); }));
    EXPECT_EQ(outbox->status(item).state, dicom::Outbox::State::Pending);
    EXPECT_EQ(dicom::Outbox::statusText(outbox->status(item)), u"待发送"_s);

    // The station closes; the PACS comes up; the next start sends the queue.
    close();
    // The store peer is started on the very port the settings already name.
    ASSERT_TRUE(pacs.start(settings.pacs.port));
    // A new outbox attaches to the reopened file and picks up the waiting rows.
    open();
    ASSERT_TRUE(waitFor([&] { return outbox->status(item).state == dicom::Outbox::State::Sent; }));
    // A while longer: nothing goes twice.
    waitFor([] { return false; }, 1500);
    EXPECT_EQ(pacs.files().size(), 3);
}

TEST_F(OutboxTest, CorrectedReportArrivesAsASecondInstance)
{
    StorePeer pacs;
    ASSERT_TRUE(pacs.start());
    pointAt(pacs);
    outbox->enqueue(examination());
    ASSERT_TRUE(waitFor([&] { return pacs.files().size() == 3; }));
    dicom::ExaminationToSend corrected = examination();
    corrected.report.examination.impression = u"肝囊肿。"_s;
    // Only the report differs, so the station sends one new PDF instance in the same study.
    outbox->enqueue(corrected);
    ASSERT_TRUE(waitFor([&] { return pacs.files().size() == 4; }));
    // The extra 500 ms gives stray resent pictures time to show up in the count below.
    waitFor([] { return false; }, 500);
    QStringList reportUids;
    for (const QString& f : pacs.files()) {
        const Stored s = readFile(f);
        EXPECT_EQ(s.studyUid, u"1.2.3.1"_s);
        if (s.sopClass == QLatin1StringView(UID_EncapsulatedPDFStorage))
            reportUids.append(s.instanceUid);
    }
    ASSERT_EQ(reportUids.size(), 2);
    EXPECT_NE(reportUids.at(0), reportUids.at(1));
    EXPECT_EQ(pacs.files().size(), 4); // the pictures were not sent again
}
