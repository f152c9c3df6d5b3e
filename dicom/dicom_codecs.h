#pragma once
// DCMTK's JPEG encoder and decoder, registered once for the whole program.

namespace dicom {
void registerCodecs();
}
