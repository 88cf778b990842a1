#pragma once

namespace km {

// The units of converter/. Also installs the converter's settings reader into the
// hand-over of base/, which cannot link the converter itself.
void KonverterbereichInitialisieren();

}  // namespace km
