#include "records/filing_picture.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

using namespace Qt::StringLiterals;

namespace records {

QByteArray filingPictureBytes(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(75);
    if (!writer.write(picture))
        return {};
    return bytes;
}

QImage decodeShownPicture(const QByteArray& bytes, const QSize& size)
{
    if (bytes.isEmpty())
        return {};
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    if (full.isValid() && size.isValid() && (full.width() > size.width() || full.height() > size.height()))
        reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatio));
    return reader.read();
}

QString filingFailureMessage(FilingFailure failure)
{
    QString why;
    switch (failure) {
    case FilingFailure::DatabaseClosed:
        why = u"记录库已关闭，请重新登录后再备案。"_s;
        break;
    case FilingFailure::DiskFull:
        why = u"磁盘已满，请腾出磁盘空间后再备案。"_s;
        break;
    case FilingFailure::NotWritable:
        why = u"记录库文件无法写入（文件或文件夹为只读，或磁盘出错）。"_s;
        break;
    case FilingFailure::InUse:
        why = u"记录库正被其他程序使用，请稍后再备案。"_s;
        break;
    case FilingFailure::PictureNotEncoded:
        why = u"报告图片无法转换保存（图片过大或图片组件缺失）。可清空诊断图片后重新拖入，再备案。"_s;
        break;
    case FilingFailure::None:
    case FilingFailure::Other:
        why = u"记录库写入出错。"_s;
        break;
    }
    return u"本次记录备案没有保存，记录库中未留下任何内容。\n"_s + why
           + u"\n诊断页上填写的内容都已保留，问题解决后再按<记录备案>即可。"_s;
}

} // namespace records
