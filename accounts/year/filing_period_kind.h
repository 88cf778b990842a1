// Which filing period a look-up of the reserved period entry 29 asks for: USTVORANMELDUNG
// the firm's (-1), USTMONAT the month (0) and USTQUARTAL the quarter (1) of the reference
// date. Set by the period look-up right before it has the entry computed, read by the
// tax pre-return output that computes it.
#pragma once

namespace km {

inline int UstZeitraumartAngefragt = -1;

}  // namespace km
