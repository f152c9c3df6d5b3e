#pragma once
// The report picture as filing stores it, and the words a sonographer reads
// when a filing could not be stored.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "records/record_database.h"

namespace records {

// The picture as the bytes of a JPEG file of quality 75, encoded in memory;
// no bytes for a null picture.
QByteArray filingPictureBytes(const QImage& picture);

// The stored picture decoded straight at the size it is shown at (within
// `size`, keeping its proportions): far faster than decoding it whole.
QImage decodeShownPicture(const QByteArray& bytes, const QSize& size);

// Why the examination was not filed, and that the form is kept.
QString filingFailureMessage(FilingFailure failure);

} // namespace records
