// The DICOM module: the calls that need the DICOM toolkit (see
// dicom/dicom_toolkit.h), loaded by the workstation when first needed.
#include "dicom/dicom_toolkit.h"

extern "C" Q_DECL_EXPORT const dicom::Toolkit* uwDicomToolkit()
{
    static const dicom::Toolkit calls{&dicom::toolkit::echo, &dicom::toolkit::queryWorklist,
                                      &dicom::toolkit::storeObjects, &dicom::toolkit::secondaryCapture,
                                      &dicom::toolkit::encapsulatedPdf};
    return &calls;
}
