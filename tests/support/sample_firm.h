// A copy of the sample firm (samples/hinz-kunz) with its booking year 2025 as the
// current directory, and the loading steps of a run that reloads its data.
#pragma once

#include "support/firm_fixture.h"

namespace km::test {

class Beispielfirma : public FirmaTest {
protected:
    void SetUp() override;
    // Chart, budget, positions, the booking files into the journal, the opening balances,
    // the item catalogue and opening items, and the journal loaded, in the run's order.
    void JahrLaden();
    // kamor works in the firm directory once the year is loaded: booking dialogs and
    // forms are found in the firm's "Buchungsdialoge" and "Formulare".
    void InDieFirmaWechseln();
};

}  // namespace km::test
