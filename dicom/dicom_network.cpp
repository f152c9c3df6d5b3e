/*
 * Acts as a DICOM requester over DCMTK for three services: verification, the Modality Worklist
 * query and storage. Each public call builds its own Association, which opens the network and
 * proposes presentation contexts; it is released after a good exchange, or aborted by its
 * destructor on any early return. Association, network and DIMSE failures become an Outcome kind
 * with a Chinese message through rejectReason, networkFailure and dimseFailure. Worklist replies
 * pass through findCallback into entryFrom, which converts each reply's text to UTF-8 before
 * reading fields. storeObjects parses every object before connecting, so that their SOP classes
 * decide the proposed contexts.
 */
#include "dicom/dicom_network.h"

#include <dcmtk/config/osconfig.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcistrmb.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmnet/assoc.h>
#include <dcmtk/dcmnet/dimse.h>
#include <dcmtk/dcmnet/diutil.h>
#include <dcmtk/dcmnet/dul.h>

#include <QStringDecoder>

#include <memory>
#include <mutex>

#include "dicom/dicom_codecs.h"
#include "dicom/dicom_toolkit.h"

using namespace Qt::StringLiterals;

namespace dicom {

namespace {

// Formats a peer for messages as the AE title followed by host:port in full-width brackets, e.g.
// PACS（server:104）.
QString peerText(const Peer& peer) { return u"%1（%2:%3）"_s.arg(peer.aeTitle, peer.host).arg(peer.port); }

// Turns the peer's reject reason into a sentence that names our AE title or the called one when
// the reason concerns them; reasons not listed get a generic sentence.
QString rejectReason(const T_ASC_RejectParameters& rej, const QString& ownAe, const Peer& peer)
{
    QString why;
    switch (rej.reason) {
    case ASC_REASON_SU_CALLINGAETITLENOTRECOGNIZED:
        why = u"对方不认识本机的 AE 名称“%1”"_s.arg(ownAe);
        break;
    case ASC_REASON_SU_CALLEDAETITLENOTRECOGNIZED:
        why = u"对方不认识被叫 AE 名称“%1”"_s.arg(peer.aeTitle);
        break;
    case ASC_REASON_SU_APPCONTEXTNAMENOTSUPPORTED:
        why = u"对方不支持该应用上下文"_s;
        break;
    case ASC_REASON_SP_ACSE_PROTOCOLVERSIONNOTSUPPORTED:
        why = u"对方不支持该协议版本"_s;
        break;
    case ASC_REASON_SP_PRES_TEMPORARYCONGESTION:
        why = u"对方暂时繁忙"_s;
        break;
    case ASC_REASON_SP_PRES_LOCALLIMITEXCEEDED:
        why = u"对方的连接数已满"_s;
        break;
    default:
        why = u"对方未说明原因"_s;
        break;
    }
    // Only a transient reject is marked temporary; every other result code gets the permanent
    // marker.
    return why + (rej.result == ASC_RESULT_REJECTEDTRANSIENT ? u"（暂时）"_s : u"（永久）"_s);
}

// A failed DCMTK call in words: which of refused, timed out, unknown host.
Outcome networkFailure(const OFCondition& cond, const Peer& peer, int timeoutSeconds)
{
    // The condition is matched by its English text, case-insensitively and in this order, so a
    // text holding both "refused" and "timed out" counts as Refused. An unreachable network is
    // also reported as Refused, which keeps it transient; anything unmatched becomes Failed with
    // the raw text appended.
    const QString text = QString::fromLatin1(cond.text());
    if (text.contains(u"refused"_s, Qt::CaseInsensitive))
        return {Outcome::Refused, u"无法连接 %1：对方拒绝连接，请检查主机、端口和对方的服务是否运行。"_s.arg(peerText(peer))};
    if (text.contains(u"unknown host"_s, Qt::CaseInsensitive) || text.contains(u"not resolve"_s, Qt::CaseInsensitive))
        return {Outcome::NoHost, u"找不到主机“%1”，请检查主机名称或地址。"_s.arg(peer.host)};
    if (text.contains(u"timeout"_s, Qt::CaseInsensitive) || text.contains(u"timed out"_s, Qt::CaseInsensitive))
        return {Outcome::Timeout, u"连接 %1 超时：%2 秒内没有回应。"_s.arg(peerText(peer)).arg(timeoutSeconds)};
    if (text.contains(u"unreachable"_s, Qt::CaseInsensitive))
        return {Outcome::Refused, u"无法连接 %1：网络不可达。"_s.arg(peerText(peer))};
    return {Outcome::Failed, u"与 %1 通信失败：%2"_s.arg(peerText(peer), text)};
}

// sopClass and the transfer syntax strings are raw pointers handed to DCMTK, so whatever they
// point into must still be valid when open proposes them.
struct PresentationContext {
    const char* sopClass;
    QList<const char*> transferSyntaxes;
};

// One association from open to release or abort.
class Association {
public:
    Association() = default;
    // Teardown depends on how far open got. A released association is only freed; any other is
    // aborted first so the peer learns it ended. Destroying an association frees its parameters
    // too, so the parameters are destroyed separately only when no association was created. The
    // network goes last.
    ~Association()
    {
        if (m_assoc) {
            if (m_released)
                ASC_destroyAssociation(&m_assoc);
            else {
                ASC_abortAssociation(m_assoc);
                ASC_destroyAssociation(&m_assoc);
            }
        } else if (m_params) {
            ASC_destroyAssociationParameters(&m_params);
        }
        if (m_net)
            ASC_dropNetwork(&m_net);
    }
    Association(const Association&) = delete;
    Association& operator=(const Association&) = delete;

    // On failure the object keeps whatever it already created, and the destructor cleans it up; a
    // default-constructed Outcome means Ok.
    Outcome open(const QString& ownAe, const Peer& peer, const QList<PresentationContext>& contexts, int timeoutSeconds)
    {
        // A peer without AE title, host and port fails before any network resource is made.
        if (!peer.isSet())
            return {Outcome::Failed, u"尚未设置对方的 AE 名称、主机和端口。"_s};
        m_timeout = timeoutSeconds;
        // dcmConnectionTimeout is a DCMTK-wide setting for the TCP connect, so each open sets it
        // again from its own timeout.
        dcmConnectionTimeout.set(Sint32(timeoutSeconds));
        // Requester role with port 0, so no listening socket is opened.
        OFCondition cond = ASC_initializeNetwork(NET_REQUESTOR, 0, timeoutSeconds, &m_net);
        if (cond.bad())
            return {Outcome::Failed, u"无法启动网络：%1"_s.arg(QString::fromLatin1(cond.text()))};
        cond = ASC_createAssociationParameters(&m_params, ASC_DEFAULTMAXPDU);
        if (cond.bad())
            return {Outcome::Failed, QString::fromLatin1(cond.text())};
        // AE titles go out as Latin-1; the byte arrays stay alive while DCMTK reads them.
        const QByteArray own = ownAe.toLatin1();
        const QByteArray called = peer.aeTitle.toLatin1();
        ASC_setAPTitles(m_params, own.constData(), called.constData(), nullptr);
        const QByteArray address = u"%1:%2"_s.arg(peer.host).arg(peer.port).toLatin1();
        // The calling address is fixed as localhost; the called address is host:port.
        ASC_setPresentationAddresses(m_params, "localhost", address.constData());
        // Context IDs must be odd, so they run 1, 3, 5 … in the order given; storeObjects relies
        // on this numbering to find a class's contexts again.
        T_ASC_PresentationContextID id = 1;
        for (const PresentationContext& pc : contexts) {
            // Copied so that data() yields a non-const pointer array for the call.
            QList<const char*> ts = pc.transferSyntaxes;
            ASC_addPresentationContext(m_params, id, pc.sopClass, ts.data(), int(ts.size()));
            id += 2;
        }
        cond = ASC_requestAssociation(m_net, m_params, &m_assoc);
        // A rejection is separated from other failures before cond.bad() is checked, so the peer's
        // reason reaches the user instead of a generic network text.
        if (cond == DUL_ASSOCIATIONREJECTED) {
            T_ASC_RejectParameters rej;
            ASC_getRejectParameters(m_params, &rej);
            return {Outcome::Rejected, u"%1 拒绝了连接：%2。"_s.arg(peerText(peer), rejectReason(rej, ownAe, peer))};
        }
        if (cond.bad())
            return networkFailure(cond, peer, timeoutSeconds);
        // An association with no accepted context is left for the destructor to abort.
        if (ASC_countAcceptedPresentationContexts(m_params) == 0)
            return {Outcome::NotAccepted, u"%1 接受了连接，但不接受本机要做的任何服务。"_s.arg(peerText(peer))};
        return {};
    }

    // Releases at most once; if the release handshake fails, m_released stays false and the
    // destructor aborts instead. Before open, or after a failed open, it does nothing.
    void release()
    {
        if (m_assoc && !m_released) {
            if (ASC_releaseAssociation(m_assoc).good())
                m_released = true;
        }
    }

    // Raw DCMTK handles for the DIMSE calls; they stay owned by this object and are freed with it.
    T_ASC_Association* get() const { return m_assoc; }
    T_ASC_Parameters* params() const { return m_params; }
    int timeout() const { return m_timeout; }

private:
    T_ASC_Network* m_net = nullptr;
    T_ASC_Parameters* m_params = nullptr;
    T_ASC_Association* m_assoc = nullptr;
    bool m_released = false;
    int m_timeout = 5;
};

// No data within the DIMSE timeout, or a read timeout, means the peer went quiet after the
// association opened; any other condition goes through the text matching of networkFailure.
Outcome dimseFailure(const OFCondition& cond, const Peer& peer, int timeoutSeconds)
{
    if (cond == DIMSE_NODATAAVAILABLE || cond == DUL_READTIMEOUT)
        return {Outcome::Timeout, u"%1 在 %2 秒内没有回应。"_s.arg(peerText(peer)).arg(timeoutSeconds)};
    return networkFailure(cond, peer, timeoutSeconds);
}

// Reads all values of the element, joined by backslashes, as UTF-8, since entryFrom converts the
// dataset first; a null item, absent tag or failed read gives an empty string. Surrounding spaces,
// including DICOM padding, are trimmed.
QString text(DcmItem* item, const DcmTagKey& tag)
{
    OFString value;
    if (item && item->findAndGetOFStringArray(tag, value).good())
        return QString::fromUtf8(value.c_str()).trimmed();
    return {};
}

QDate date(DcmItem* item, const DcmTagKey& tag)
{
    // Only the first eight characters are parsed, so a trailing time part is ignored; an empty or
    // malformed value gives a null QDate.
    return QDate::fromString(text(item, tag).left(8), u"yyyyMMdd"_s);
}

// Converts the reply in place to UTF-8, flags the entry when some text could not be decoded, then
// reads patient, order and first scheduled step fields from it.
WorklistEntry entryFrom(DcmDataset& ds, const QString& assumedCharset)
{
    WorklistEntry e;
    OFString declared;
    ds.findAndGetOFStringArray(DCM_SpecificCharacterSet, declared);
    // A Specific Character Set that is present but blank counts as no declaration.
    const bool hasDeclaration = !QString::fromLatin1(declared.c_str()).trimmed().isEmpty();
    // Without a declaration, texts that are valid UTF-8 with characters
    // beyond ASCII are UTF-8 (GB18030 text almost never is); others are read
    // in the assumed set.
    QString assumed = assumedCharset;
    if (!hasDeclaration) {
        // anyWide notes any byte with the high bit set across the four fields; allUtf8 stays true
        // only if every present field decodes as UTF-8 without error. Pure ASCII leaves anyWide
        // false, so the assumed set is kept, which reads ASCII the same.
        bool anyWide = false, allUtf8 = true;
        for (const DcmTagKey& tag : {DCM_PatientName, DCM_ReferringPhysicianName, DCM_RequestingService,
                                     DCM_RequestedProcedureDescription}) {
            OFString raw;
            if (ds.findAndGetOFStringArray(tag, raw).bad())
                continue;
            const QByteArray bytes(raw.c_str(), qsizetype(raw.size()));
            for (char c : bytes)
                anyWide = anyWide || (static_cast<unsigned char>(c) & 0x80);
            // Only the decoder's error state matters; the decoded text is discarded.
            QStringDecoder utf8(QStringDecoder::Utf8);
            (void)QString(utf8.decode(bytes));
            allUtf8 = allUtf8 && !utf8.hasError();
        }
        if (anyWide && allUtf8)
            assumed = u"ISO_IR 192"_s;
    }
    // A declared set is passed on verbatim; otherwise the assumed one, possibly switched to UTF-8
    // above.
    const OFString from = hasDeclaration ? declared : OFString(assumed.toLatin1().constData());
    // The last argument updates Specific Character Set to the target, so the dataset then declares
    // UTF-8.
    OFCondition cond = ds.convertCharacterSet(from, "ISO_IR 192", 0, OFTrue);
    if (cond.bad()) {
        // Some text is not valid in its character set: read what can be
        // read and say so, rather than showing wrong characters.
        e.undecodable = true;
        // The second pass drops what cannot be converted; its own result is not checked, so the
        // fields read below are whatever survived.
        ds.convertCharacterSet(from, "ISO_IR 192", DCMTypes::CF_discardIllegal, OFTrue);
    }
    // rawName keeps the text as received, before displayName shapes it.
    e.rawName = text(&ds, DCM_PatientName);
    e.name = displayName(e.rawName);
    e.patientId = text(&ds, DCM_PatientID);
    const QString sex = text(&ds, DCM_PatientSex).toUpper();
    // Only M and F map, in either case; O, blank or any other value gives an empty sex.
    e.sex = sex == u"M"_s ? u"男"_s : sex == u"F"_s ? u"女"_s : QString();
    e.birthDate = date(&ds, DCM_PatientBirthDate);
    e.accessionNumber = text(&ds, DCM_AccessionNumber);
    e.requestedProcedure = text(&ds, DCM_RequestedProcedureDescription);
    // Falls back to Requesting Physician when the referring physician is blank.
    e.referringPhysician = displayName(text(&ds, DCM_ReferringPhysicianName));
    if (e.referringPhysician.isEmpty())
        e.referringPhysician = displayName(text(&ds, DCM_RequestingPhysician));
    e.department = text(&ds, DCM_RequestingService);
    e.studyUid = text(&ds, DCM_StudyInstanceUID);
    DcmItem* step = nullptr;
    // Only the first scheduled step item is read; its description fills the requested procedure
    // only when the order had none.
    if (ds.findAndGetSequenceItem(DCM_ScheduledProcedureStepSequence, step, 0).good() && step) {
        e.scheduledDate = date(step, DCM_ScheduledProcedureStepStartDate);
        if (e.requestedProcedure.isEmpty())
            e.requestedProcedure = text(step, DCM_ScheduledProcedureStepDescription);
    }
    return e;
}

// Carried through DCMTK's void* callback data: the charset guess and the list being filled.
struct FindState {
    QString assumedCharset;
    QList<WorklistEntry>* entries;
};

// Called for each pending response of the C-FIND; a response without identifiers, or state without
// a list, adds nothing. Entries keep the order the peer sent them in.
void findCallback(void* data, T_DIMSE_C_FindRQ*, int, T_DIMSE_C_FindRSP*, DcmDataset* identifiers)
{
    auto* state = static_cast<FindState*>(data);
    if (identifiers && state->entries)
        state->entries->append(entryFrom(*identifiers, state->assumedCharset));
}

// Explicit VR is listed before implicit VR in each proposal.
const char* const kUncompressed[] = {UID_LittleEndianExplicitTransferSyntax, UID_LittleEndianImplicitTransferSyntax};

} // namespace

Outcome toolkit::echo(const QString& ownAe, const Peer& peer, int timeoutSeconds)
{
    Association a;
    Outcome o = a.open(ownAe, peer, {{UID_VerificationSOPClass, {kUncompressed[0], kUncompressed[1]}}}, timeoutSeconds);
    if (!o.ok())
        return o;
    DIC_US status = 0;
    DcmDataset* detail = nullptr;
    // nextMsgID++ takes the association's counter and advances it, so each request on it has its
    // own ID. Any status detail the peer sent is freed unread.
    const OFCondition cond = DIMSE_echoUser(a.get(), a.get()->nextMsgID++, DIMSE_NONBLOCKING, timeoutSeconds, &status, &detail);
    delete detail;
    if (cond.bad())
        return dimseFailure(cond, peer, timeoutSeconds);
    // Reached only after a good exchange; a transport failure returns early and leaves the
    // destructor to abort. A bad status is reported after release.
    a.release();
    if (status != STATUS_Success)
        return {Outcome::PeerError, u"%1 回应了错误状态 0x%2。"_s.arg(peerText(peer)).arg(int(status), 4, 16, QChar(u'0'))};
    return {};
}

Outcome toolkit::queryWorklist(const QString& ownAe, const Peer& peer, const WorklistQuery& query,
                      const QString& assumedCharset, int timeoutSeconds, QList<WorklistEntry>* entries)
{
    Association a;
    Outcome o = a.open(ownAe, peer,
                       {{UID_FINDModalityWorklistInformationModel, {kUncompressed[0], kUncompressed[1]}}},
                       timeoutSeconds);
    if (!o.ok())
        return o;
    // 0 means the peer did not accept the worklist class.
    const T_ASC_PresentationContextID pc = ASC_findAcceptedPresentationContextID(a.get(), UID_FINDModalityWorklistInformationModel);
    if (pc == 0)
        return {Outcome::NotAccepted, u"%1 不提供工作列表查询。"_s.arg(peerText(peer))};

    // Empty elements are return keys that the peer fills in each match; Specific Character Set is
    // among them so each reply can declare its own set.
    DcmDataset keys;
    for (const DcmTagKey& tag : {DCM_SpecificCharacterSet, DCM_AccessionNumber, DCM_ReferringPhysicianName,
                                 DCM_PatientName, DCM_PatientID, DCM_PatientBirthDate, DCM_PatientSex,
                                 DCM_StudyInstanceUID, DCM_RequestedProcedureDescription, DCM_RequestedProcedureID,
                                 DCM_RequestingPhysician, DCM_RequestingService})
        keys.insertEmptyElement(tag);
    DcmItem* step = nullptr;
    keys.findOrCreateSequenceItem(DCM_ScheduledProcedureStepSequence, step);
    if (step) {
        // An empty station AE or modality is sent as an empty value, which DICOM matching treats
        // as any.
        step->putAndInsertString(DCM_ScheduledStationAETitle, query.stationAe.toLatin1().constData());
        // The date key is one day as yyyyMMdd, or a range yyyyMMdd-yyyyMMdd when to is valid and
        // differs from from. An invalid from leaves it empty, matching any date, and to is then
        // ignored.
        QString range;
        if (query.from.isValid()) {
            range = query.from.toString(u"yyyyMMdd"_s);
            if (query.to.isValid() && query.to != query.from)
                range += u'-' + query.to.toString(u"yyyyMMdd"_s);
        }
        step->putAndInsertString(DCM_ScheduledProcedureStepStartDate, range.toLatin1().constData());
        step->insertEmptyElement(DCM_ScheduledProcedureStepStartTime);
        step->putAndInsertString(DCM_Modality, query.modality.toLatin1().constData());
        step->insertEmptyElement(DCM_ScheduledPerformingPhysicianName);
        step->insertEmptyElement(DCM_ScheduledProcedureStepDescription);
        step->insertEmptyElement(DCM_ScheduledProcedureStepID);
    }

    T_DIMSE_C_FindRQ req{};
    req.MessageID = a.get()->nextMsgID++;
    OFStandard::strlcpy(req.AffectedSOPClassUID, UID_FINDModalityWorklistInformationModel, sizeof(req.AffectedSOPClassUID));
    req.DataSetType = DIMSE_DATASET_PRESENT;
    req.Priority = DIMSE_PRIORITY_MEDIUM;
    T_DIMSE_C_FindRSP rsp{};
    DcmDataset* detail = nullptr;
    int count = 0;
    QList<WorklistEntry> found;
    FindState state{assumedCharset, &found};
    // Matches collect into a local list and reach entries only after a successful final status, so
    // any failure leaves the caller's list unchanged.
    const OFCondition cond = DIMSE_findUser(a.get(), pc, &req, &keys, count, findCallback, &state, DIMSE_NONBLOCKING,
                                            timeoutSeconds, &rsp, &detail);
    delete detail;
    if (cond.bad())
        return dimseFailure(cond, peer, timeoutSeconds);
    a.release();
    // Any other final status, such as a cancel or failure, discards the matches and reports the
    // code.
    if (rsp.DimseStatus != STATUS_Success)
        return {Outcome::PeerError, u"%1 的工作列表查询失败（状态 0x%2）。"_s.arg(peerText(peer)).arg(int(rsp.DimseStatus), 4, 16, QChar(u'0'))};
    if (entries)
        *entries = found;
    return {};
}

namespace {

// Parses a whole DICOM file held in memory: setEos tells the stream no more data follows, and
// EXS_Unknown lets the meta header decide the transfer syntax.
bool readObject(const QByteArray& bytes, DcmFileFormat& ff)
{
    DcmInputBufferStream in;
    in.setBuffer(bytes.constData(), offile_off_t(bytes.size()));
    in.setEos();
    ff.transferInit();
    const OFCondition cond = ff.read(in, EXS_Unknown, EGL_noChange);
    ff.transferEnd();
    return cond.good();
}

// Groups the peer's failure codes by their high bits: 0xA7xx and 0xA9xx by the high byte, 0xCxxx
// by the top nibble. E.g. 0xA702 is lack of space, 0xC001 an object the peer cannot process; any
// other code gets the generic refusal.
QString storeStatusText(Uint16 status)
{
    if ((status & 0xff00) == 0xa700)
        return u"对方存储空间不足"_s;
    if ((status & 0xff00) == 0xa900)
        return u"对象与类型不符"_s;
    if ((status & 0xf000) == 0xc000)
        return u"对方无法处理该对象"_s;
    return u"对方拒收"_s;
}

} // namespace

Outcome toolkit::storeObjects(const QString& ownAe, const Peer& peer, const QList<QByteArray>& objects, int timeoutSeconds,
                     QList<Outcome>* results)
{
    // The JPEG decoder must be registered before a JPEG picture can be decompressed for a peer
    // that takes only uncompressed data.
    registerCodecs();
    // Read every object first: the classes and encodings decide the contexts.
    std::vector<std::unique_ptr<DcmFileFormat>> files;
    QList<QByteArray> classes;
    QList<PresentationContext> contexts;
    for (const QByteArray& bytes : objects) {
        auto ff = std::make_unique<DcmFileFormat>();
        // An unreadable object stays in files as null, so each later outcome lines up with its
        // input index.
        if (!readObject(bytes, *ff))
            ff.reset();
        OFString sopClass;
        if (ff)
            ff->getDataset()->findAndGetOFString(DCM_SOPClassUID, sopClass);
        const QByteArray cls(sopClass.c_str());
        // Each class is collected once, in first-seen order; an unreadable object or one without a
        // class adds none.
        if (ff && !cls.isEmpty() && !classes.contains(cls))
            classes.append(cls);
        files.push_back(std::move(ff));
    }
    // The class names must outlive the association's parameters.
    for (const QByteArray& cls : std::as_const(classes)) {
        // Each class is proposed twice, JPEG baseline first and then uncompressed, because the
        // peer accepts a single transfer syntax per context. With classes A and B the IDs are 1 (A
        // JPEG), 3 (A plain), 5 (B JPEG) and 7 (B plain).
        contexts.append(PresentationContext{cls.constData(), {UID_JPEGProcess1TransferSyntax}});
        contexts.append(PresentationContext{cls.constData(), {kUncompressed[0], kUncompressed[1]}});
    }
    // When no object yields a class, no association is opened: every object is marked unreadable
    // and the call itself reports Ok.
    if (contexts.isEmpty()) {
        if (results) {
            results->clear();
            for (int i = 0; i < objects.size(); ++i)
                results->append(Outcome{Outcome::Failed, u"对象无法读取。"_s});
        }
        return {};
    }
    Association a;
    // A failed open returns at once and leaves results as they were.
    Outcome o = a.open(ownAe, peer, contexts, timeoutSeconds);
    if (!o.ok())
        return o;
    QList<Outcome> out;
    for (auto& ff : files) {
        if (!ff) {
            out.append(Outcome{Outcome::Failed, u"对象无法读取。"_s});
            continue;
        }
        DcmDataset* ds = ff->getDataset();
        OFString sopClass, sopInstance;
        ds->findAndGetOFString(DCM_SOPClassUID, sopClass);
        ds->findAndGetOFString(DCM_SOPInstanceUID, sopInstance);
        const E_TransferSyntax xfer = ds->getOriginalXfer();
        // The accepted context for this class: JPEG as it is when the peer
        // took it, otherwise uncompressed (a JPEG picture is decoded first).
        T_ASC_PresentationContextID pc = 0;
        T_ASC_PresentationContextID plain = 0;
        // Walks every proposed ID, 1 to 2n−1 for n contexts, and keeps only accepted ones for this
        // object's class.
        for (T_ASC_PresentationContextID id = 1; id < 2 * contexts.size(); id += 2) {
            T_ASC_PresentationContext info;
            if (ASC_findAcceptedPresentationContext(a.params(), id, &info).bad()
                || qstrcmp(info.abstractSyntax, sopClass.c_str()) != 0)
                continue;
            const E_TransferSyntax accepted = DcmXfer(info.acceptedTransferSyntax).getXfer();
            // The JPEG context is chosen only when the object is already JPEG baseline; the first
            // accepted uncompressed context is kept as a fallback.
            if (accepted == xfer && xfer == EXS_JPEGProcess1)
                pc = id;
            else if ((accepted == EXS_LittleEndianExplicit || accepted == EXS_LittleEndianImplicit) && plain == 0)
                plain = id;
        }
        // Without a usable JPEG context the object goes uncompressed; anything not already little
        // endian is converted in memory to explicit VR first, and a failed conversion fails only
        // this object.
        if (pc == 0 && plain != 0) {
            if (xfer != EXS_LittleEndianExplicit && xfer != EXS_LittleEndianImplicit
                && ds->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).bad()) {
                out.append(Outcome{Outcome::Failed, u"图片无法解压后发送。"_s});
                continue;
            }
            pc = plain;
        }
        // No accepted context for this class: the object is refused and the loop moves on.
        if (pc == 0) {
            out.append(Outcome{Outcome::NotAccepted, u"%1 不接受此类对象（%2）。"_s.arg(peerText(peer), QString::fromLatin1(sopClass.c_str()))});
            continue;
        }
        T_DIMSE_C_StoreRQ req{};
        req.MessageID = a.get()->nextMsgID++;
        OFStandard::strlcpy(req.AffectedSOPClassUID, sopClass.c_str(), sizeof(req.AffectedSOPClassUID));
        OFStandard::strlcpy(req.AffectedSOPInstanceUID, sopInstance.c_str(), sizeof(req.AffectedSOPInstanceUID));
        req.DataSetType = DIMSE_DATASET_PRESENT;
        req.Priority = DIMSE_PRIORITY_MEDIUM;
        T_DIMSE_C_StoreRSP rsp{};
        DcmDataset* detail = nullptr;
        const OFCondition cond = DIMSE_storeUser(a.get(), pc, &req, nullptr, ds, nullptr, nullptr, DIMSE_NONBLOCKING,
                                                 timeoutSeconds, &rsp, &detail);
        delete detail;
        if (cond.bad()) {
            // The association is gone: this object and the rest wait.
            const Outcome lost = dimseFailure(cond, peer, timeoutSeconds);
            // This object and every later one get the same failure, so out still holds one entry
            // per object.
            while (out.size() < int(files.size()))
                out.append(lost);
            break;
        }
        // Success and warning statuses (top nibble B, e.g. 0xB007) count as stored; everything
        // else is a PeerError that carries the code.
        if (rsp.DimseStatus == STATUS_Success || (rsp.DimseStatus & 0xf000) == 0xb000)
            out.append(Outcome{});
        else
            out.append(Outcome{Outcome::PeerError, u"%1（状态 0x%2）"_s.arg(storeStatusText(rsp.DimseStatus)).arg(int(rsp.DimseStatus), 4, 16, QChar(u'0'))});
    }
    // Release is attempted even after a broken exchange; if it fails, the destructor aborts.
    a.release();
    if (results)
        *results = out;
    // Ok here only means the association opened; per-object success lives only in results.
    return {};
}

} // namespace dicom
