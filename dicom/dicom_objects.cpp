/*
 * Builds DICOM objects as complete file bytes: a secondary capture picture from a QImage and an
 * encapsulated PDF report. Both start from putCommon, which fills the patient, study, series and
 * instance fields as UTF-8 under an ISO_IR 192 declaration. Each then adds the fields of its own
 * class and passes the file to fileBytes. fileBytes converts the text to the requested character
 * set when it is another one, and writes the file through a temporary directory to get its bytes.
 * The picture tries JPEG baseline first, which needs registerCodecs to have run.
 */
#include "dicom/dicom_objects.h"

#include <dcmtk/config/osconfig.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmjpeg/djrploss.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include "dicom/dicom_codecs.h"
#include "dicom/dicom_toolkit.h"

using namespace Qt::StringLiterals;

namespace dicom {

namespace {

QByteArray utf8(const QString& s) { return s.toUtf8(); }

// Text goes in as UTF-8 bytes, matching the ISO_IR 192 declaration that putCommon writes first.
void put(DcmItem& ds, const DcmTagKey& tag, const QString& value)
{
    ds.putAndInsertString(tag, utf8(value).constData());
}

void putCommon(DcmDataset& ds, const StudyIdentity& study, const QString& seriesUid, const QString& instanceUid,
               int instanceNumber, const char* sopClass, const QString& modality)
{
    const QDateTime now = QDateTime::currentDateTime();
    // An invalid study time falls back to now, so the study and content date and time then agree.
    const QDateTime studyTime = study.studyTime.isValid() ? study.studyTime : now;
    ds.putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 192");
    ds.putAndInsertString(DCM_SOPClassUID, sopClass);
    put(ds, DCM_SOPInstanceUID, instanceUid);
    put(ds, DCM_StudyInstanceUID, study.studyUid);
    put(ds, DCM_SeriesInstanceUID, seriesUid);
    put(ds, DCM_PatientName, study.patientName);
    put(ds, DCM_PatientID, study.patientId);
    put(ds, DCM_PatientBirthDate, study.birthDate.isValid() ? study.birthDate.toString(u"yyyyMMdd"_s) : QString());
    // 男 maps to M, 女 to F, and anything else, blank included, to O.
    put(ds, DCM_PatientSex, study.sex == u"男"_s ? u"M"_s : study.sex == u"女"_s ? u"F"_s : u"O"_s);
    put(ds, DCM_StudyDate, studyTime.toString(u"yyyyMMdd"_s));
    put(ds, DCM_StudyTime, studyTime.toString(u"HHmmss"_s));
    put(ds, DCM_ContentDate, now.toString(u"yyyyMMdd"_s));
    put(ds, DCM_ContentTime, now.toString(u"HHmmss"_s));
    put(ds, DCM_InstanceCreationDate, now.toString(u"yyyyMMdd"_s));
    put(ds, DCM_InstanceCreationTime, now.toString(u"HHmmss"_s));
    put(ds, DCM_ReferringPhysicianName, study.referringPhysician);
    put(ds, DCM_AccessionNumber, study.accessionNumber);
    put(ds, DCM_StudyID, u"1"_s);
    put(ds, DCM_StudyDescription, study.studyDescription);
    put(ds, DCM_Modality, modality);
    put(ds, DCM_Manufacturer, u"澄衡"_s);
    // Series number 1 for US, the picture series, and 2 for any other modality, here the PDF
    // series.
    put(ds, DCM_SeriesNumber, modality == u"US"_s ? u"1"_s : u"2"_s);
    put(ds, DCM_InstanceNumber, QString::number(instanceNumber));
}

// The dataset in the chosen character set, written as a DICOM file in xfer.
QByteArray fileBytes(DcmFileFormat& ff, E_TransferSyntax xfer, const QString& charset, QString* reason)
{
    DcmDataset* ds = ff.getDataset();
    // An empty charset or UTF-8 keeps the dataset as built; any other is converted from the
    // declared UTF-8, and text that cannot be represented fails the whole object with the
    // library's reason.
    if (!charset.isEmpty() && charset != u"ISO_IR 192"_s) {
        const OFCondition c = ds->convertCharacterSet(charset.toLatin1().constData(), 0);
        if (c.bad()) {
            if (reason)
                *reason = u"文字无法转换为 %1：%2"_s.arg(charset, QString::fromLatin1(c.text()));
            return {};
        }
    }
    // DCMTK writes to a path, so the file goes through a temporary directory; f is destroyed
    // before dir, so the file is closed before the directory is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"object.dcm"_s);
    // saveFile writes the meta header and the dataset in xfer.
    const OFCondition c = ff.saveFile(QFile::encodeName(path).constData(), xfer);
    QFile f(path);
    if (c.bad() || !f.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = u"对象无法写出：%1"_s.arg(QString::fromLatin1(c.text()));
        return {};
    }
    return f.readAll();
}

} // namespace

QByteArray toolkit::secondaryCapture(const QImage& picture, const StudyIdentity& study, const QString& seriesUid,
                            const QString& instanceUid, int instanceNumber, const QString& charset, QString* reason)
{
    // The JPEG encoder must be registered before chooseRepresentation can compress.
    registerCodecs();
    if (picture.isNull()) {
        if (reason)
            *reason = u"没有图片。"_s;
        return {};
    }
    // RGB888 gives three bytes per pixel in R, G, B order, matching RGB with planar configuration
    // 0.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    DcmFileFormat ff;
    DcmDataset& ds = *ff.getDataset();
    putCommon(ds, study, seriesUid, instanceUid, instanceNumber, UID_SecondaryCaptureImageStorage, u"US"_s);
    ds.putAndInsertString(DCM_ConversionType, "DV");
    ds.insertEmptyElement(DCM_PatientOrientation);
    ds.putAndInsertUint16(DCM_SamplesPerPixel, 3);
    ds.putAndInsertString(DCM_PhotometricInterpretation, "RGB");
    ds.putAndInsertUint16(DCM_PlanarConfiguration, 0);
    ds.putAndInsertUint16(DCM_Rows, Uint16(rgb.height()));
    ds.putAndInsertUint16(DCM_Columns, Uint16(rgb.width()));
    ds.putAndInsertUint16(DCM_BitsAllocated, 8);
    ds.putAndInsertUint16(DCM_BitsStored, 8);
    ds.putAndInsertUint16(DCM_HighBit, 7);
    ds.putAndInsertUint16(DCM_PixelRepresentation, 0);
    // QImage pads scan lines to four bytes, so rows are copied one at a time to pack them: a width
    // of 5 has 15 pixel bytes in a 16-byte line.
    const qsizetype rowBytes = qsizetype(rgb.width()) * 3;
    QByteArray pixels(rowBytes * rgb.height(), Qt::Uninitialized);
    for (int y = 0; y < rgb.height(); ++y)
        memcpy(pixels.data() + y * rowBytes, rgb.constScanLine(y), size_t(rowBytes));
    // DICOM values must have even length, so an odd total gets one zero byte: a 1×1 picture has 3
    // bytes and is stored as 4.
    if (pixels.size() % 2)
        pixels.append('\0');
    ds.putAndInsertUint8Array(DCM_PixelData, reinterpret_cast<const Uint8*>(pixels.constData()),
                              static_cast<unsigned long>(pixels.size()));
    // JPEG baseline keeps the outbox and the network small; a dataset the
    // codec cannot take stays uncompressed.
    DJ_RPLossy quality(90);
    E_TransferSyntax xfer = EXS_LittleEndianExplicit;
    // chooseRepresentation compresses the pixel data in memory at quality 90; JPEG is written only
    // if both it and canWriteXfer succeed, otherwise explicit VR little endian.
    if (ds.chooseRepresentation(EXS_JPEGProcess1, &quality).good() && ds.canWriteXfer(EXS_JPEGProcess1))
        xfer = EXS_JPEGProcess1;
    return fileBytes(ff, xfer, charset, reason);
}

QByteArray toolkit::encapsulatedPdf(const QByteArray& pdf, const StudyIdentity& study, const QString& seriesUid,
                           const QString& instanceUid, int instanceNumber, const QString& title,
                           const QString& charset, QString* reason)
{
    // An empty PDF is refused before any dataset is built.
    if (pdf.isEmpty()) {
        if (reason)
            *reason = u"报告 PDF 为空。"_s;
        return {};
    }
    DcmFileFormat ff;
    DcmDataset& ds = *ff.getDataset();
    putCommon(ds, study, seriesUid, instanceUid, instanceNumber, UID_EncapsulatedPDFStorage, u"DOC"_s);
    ds.putAndInsertString(DCM_ConversionType, "SD");
    ds.putAndInsertString(DCM_BurnedInAnnotation, "YES");
    put(ds, DCM_DocumentTitle, title);
    ds.insertEmptyElement(DCM_ConceptNameCodeSequence);
    ds.putAndInsertString(DCM_AcquisitionDateTime, QDateTime::currentDateTime().toString(u"yyyyMMddHHmmss"_s).toLatin1().constData());
    ds.putAndInsertString(DCM_MIMETypeOfEncapsulatedDocument, "application/pdf");
    // The length records the PDF's own size before padding: a 101-byte PDF records 101 and stores
    // 102 bytes.
    ds.putAndInsertUint32(DCM_EncapsulatedDocumentLength, Uint32(pdf.size()));
    QByteArray padded = pdf;
    if (padded.size() % 2)
        padded.append('\0');
    ds.putAndInsertUint8Array(DCM_EncapsulatedDocument, reinterpret_cast<const Uint8*>(padded.constData()),
                              static_cast<unsigned long>(padded.size()));
    // The PDF object is always written as explicit VR little endian.
    return fileBytes(ff, EXS_LittleEndianExplicit, charset, reason);
}

} // namespace dicom
