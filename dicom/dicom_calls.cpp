// The DICOM calls of the rest of the program: the UIDs made here, the
// toolkit's work reached through the DICOM module.
#include <QUuid>

#include <mutex>
#include <vector>

#include "app/modules.h"
#include "dicom/dicom_toolkit.h"

using namespace Qt::StringLiterals;

namespace dicom {

namespace {

// The module's table, loaded once (from any thread); null when the module
// is missing, with the reason in why.
const Toolkit* loadedToolkit(QString* why)
{
    // The flag, the table and the failure text are function statics, so the module is resolved and
    // its entry called once per process; a failed load is remembered and never retried, and every
    // later caller gets the same null.
    static std::once_flag once;
    static const Toolkit* calls = nullptr;
    static QString missing;
    std::call_once(once, [] {
        // The resolved symbol is cast to the entry function type; a null symbol leaves calls null,
        // with resolve's explanation kept in missing.
        const auto entry = reinterpret_cast<ToolkitEntry>(app::modules::resolve(app::modules::dicom(), kToolkitEntry, &missing));
        calls = entry ? entry() : nullptr;
    });
    // The message is built again for each caller that asks, from the reason saved at load time.
    if (!calls && why)
        *why = u"DICOM模块没有找到（%1），无法连接或生成DICOM对象。"_s.arg(missing);
    return calls;
}

} // namespace

// Copies the examination's identifying fields; the birth date and study description are left at
// whatever defaults StudyIdentity gives.
StudyIdentity studyIdentityOf(const app::Examination& exam)
{
    StudyIdentity id;
    id.patientName = exam.name;
    id.patientId = exam.external.patientId;
    id.sex = app::sexCaption(exam.sex);
    id.accessionNumber = exam.external.accessionNumber;
    id.studyUid = exam.external.studyInstanceUid;
    id.referringPhysician = exam.referringDoctor;
    id.studyTime = exam.time;
    return id;
}

// Builds a UID of the form 2.25.<decimal>, the UUID-derived root; 128 bits are at most 39 decimal
// digits, so the result is at most 44 characters.
QString newUid()
{
    // The 16 bytes of the UUID as one big number, written in decimal by
    // repeated division.
    const QByteArray raw = QUuid::createUuid().toRfc4122();
    // Each byte becomes one base-256 digit, most significant first, as toRfc4122 gives them in
    // network order.
    std::vector<unsigned> digits(raw.begin(), raw.end());
    // A char may be signed, so a byte such as 0xFF would widen to a huge unsigned value; masking
    // keeps each digit in 0–255.
    for (unsigned& d : digits)
        d &= 0xffu;
    QString decimal;
    bool nonZero = true;
    // Each pass divides the whole number by 10 in place and yields the next digit from the low
    // end. The loop runs at least once, so zero still gives "0". E.g. bytes {1, 0} (256): the
    // first pass leaves {0, 25} with remainder 6, then {0, 2} with 5, then {0, 0} with 2, giving
    // "256".
    while (nonZero) {
        unsigned remainder = 0;
        nonZero = false;
        for (unsigned& d : digits) {
            // remainder is below 10, so value stays below 2560 and cannot overflow.
            const unsigned value = remainder * 256 + d;
            d = value / 10;
            remainder = value % 10;
            nonZero = nonZero || d != 0;
        }
        decimal.prepend(QChar(u'0' + char16_t(remainder)));
    }
    return u"2.25."_s + decimal;
}

// Like the wrappers below, it forwards to the module's table when that loaded; otherwise it fails
// with the load reason, and Outcome::transient counts Failed as worth retrying.
Outcome echo(const QString& ownAe, const Peer& peer, int timeoutSeconds)
{
    QString why;
    if (const Toolkit* t = loadedToolkit(&why))
        return t->echo(ownAe, peer, timeoutSeconds);
    return {Outcome::Failed, why};
}

Outcome queryWorklist(const QString& ownAe, const Peer& peer, const WorklistQuery& query,
                      const QString& assumedCharset, int timeoutSeconds, QList<WorklistEntry>* entries)
{
    QString why;
    if (const Toolkit* t = loadedToolkit(&why))
        return t->queryWorklist(ownAe, peer, query, assumedCharset, timeoutSeconds, entries);
    return {Outcome::Failed, why};
}

Outcome storeObjects(const QString& ownAe, const Peer& peer, const QList<QByteArray>& objects, int timeoutSeconds,
                     QList<Outcome>* results)
{
    QString why;
    if (const Toolkit* t = loadedToolkit(&why))
        return t->storeObjects(ownAe, peer, objects, timeoutSeconds, results);
    return {Outcome::Failed, why};
}

// The byte-returning calls report an unloaded module through reason and return empty bytes, the
// same shape as their own failures.
QByteArray secondaryCapture(const QImage& picture, const StudyIdentity& study, const QString& seriesUid,
                            const QString& instanceUid, int instanceNumber, const QString& charset, QString* reason)
{
    QString why;
    if (const Toolkit* t = loadedToolkit(&why))
        return t->secondaryCapture(picture, study, seriesUid, instanceUid, instanceNumber, charset, reason);
    if (reason)
        *reason = why;
    return {};
}

QByteArray encapsulatedPdf(const QByteArray& pdf, const StudyIdentity& study, const QString& seriesUid,
                           const QString& instanceUid, int instanceNumber, const QString& title,
                           const QString& charset, QString* reason)
{
    QString why;
    if (const Toolkit* t = loadedToolkit(&why))
        return t->encapsulatedPdf(pdf, study, seriesUid, instanceUid, instanceNumber, title, charset, reason);
    if (reason)
        *reason = why;
    return {};
}

} // namespace dicom
