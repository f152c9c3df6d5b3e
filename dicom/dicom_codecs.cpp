#include "dicom/dicom_codecs.h"

#include <dcmtk/config/osconfig.h>

#include <dcmtk/dcmimage/diregist.h> // colour pictures for the JPEG codec
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpeg/djencode.h>

#include <mutex>

namespace dicom {

void registerCodecs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The station names its objects itself: the encoder must keep the
        // SOP Instance UID it was given.
        DJEncoderRegistration::registerCodecs(ECC_lossyYCbCr, EUC_never);
        DJDecoderRegistration::registerCodecs();
    });
}

} // namespace dicom
