// A generated firm's booking year made the current one of the benchmark process: the
// front end of the benchmarks, the year's periods, the VAT rates of 2024 and the chart.
#pragma once

#include <filesystem>

#include "accounts/chart/chart_loader.h"
#include "accounts/year/periods.h"
#include "base/frontend.h"
#include "base/settings/firm_settings.h"
#include "base/text/date_codes.h"
#include "cli/initialisation.h"
#include "quiet_frontend.h"

namespace km::bench {

// False when the chart could not be loaded.
inline bool JahrVorbereiten(const std::filesystem::path& jahr) {
    BasisInitialisieren();
    std::filesystem::current_path(jahr);
    Bildschirm = &Schirm();
    Schirm().VerarbeitungOk = true;
    Zeitraeume.Jahresbasis = Schirm().JahrBasiscode();
    BuchungsjahrAusVerzeichnis();
    ZeitraumJahrInit();
    ZeitraumInit();
    Daten3.MwstZeitraum[0].Beginn = TTMMJJZuDatum("01.01.24");
    Daten3.MwstZeitraum[0].Faktoren = {1.0, 1.07, 1.19, 1.0};
    return KontenLaden();
}

}  // namespace km::bench
