// Rozedar files: the VAT pre-return and the wage-tax return handed to the Rozedar tax
// program, which collects XML files from its outbox folder. This unit owns the filing
// period, the file name, the frame of the file and the settings check; the Kennzahl
// lines come from the scripts' template lines.
//
// The tax program may take a file from the outbox at any moment, so a file is written
// under a temporary name beside its final one and gets its final name only when the
// output pass that wrote it has completed without error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/cp1252_literal.h"
#include "base/text/values.h"

namespace km {

struct tRozedarAblage {
    std::string Vorlaeufig;  // the name written, internal text
    std::string Endgueltig;  // the name the tax program collects
};

struct tRozedar {
    // The outbox folder, from the settings book.
    std::string RozedarVerzeichnis;
    // The run's reference date from the program parameters; 0: none, the latest booking
    // date decides the filing period.
    tDatumscode Stichtag = 0;

    // The current file, set by RozedarDateiname.
    std::string RozedarFormulartyp;
    std::string RozedarOrdnungsnummer;
    std::int32_t RozedarAnmeldeJahr = 0;
    std::int32_t RozedarAnmeldeZeitraum = 0;
    tDatumscode UstZeitraumEnde = 0;
    tDatumscode LstZeitraumEnde = 0;

    // Files written in this output pass, waiting for its end.
    std::vector<tRozedarAblage> Wartend;
};

inline tRozedar Rozedar;

void RozedarInitialisieren();

// The default outbox folder of the tax program.
std::string RozedarAusgangspfad();

// Computes the filing period and the file's identification for the kind word ("UST" or
// "LST") and returns the file's name in the outbox. False, after an error line, when the
// year has no booking and no reference date is set: there is nothing to report.
// `zeitraumart` other than -1 takes that filing period (0 month, 1 quarter, 2 year) in
// place of the firm's, and without a booking or reference date the period that holds
// the year's first day (JahrAnfang), without an error line.
bool RozedarDateiname(std::string& name, const std::string& art, int zeitraumart = -1);
bool RozedarEinstellungenVollstaendig();
// What the output command reports when that check fails; the pass then ends.
inline constexpr std::string_view RozedarEinstellungenUnvollstaendig =
    "Rozedar Einstellungsdaten (Verarbeiten - Einstellungen - Rozedar) nicht vollständig! Abbruch!"_cp;

// Opens the file under its temporary name as the current output file; false after the
// output layer's error line.
bool RozedarDateiOeffnen(const std::string& name);
void RozedarKopfSchreiben();
void RozedarEndeSchreiben();
// One Kennzahl element; both texts are XML-escaped.
std::string RozedarKennzahlzeile(const std::string& kennzahl, const std::string& wert);
// End of an output pass: the files it wrote get their final names when it completed
// without error; otherwise (an error, a cancel, a failed write) they are removed.
void RozedarDateienAbschliessen(bool erfolgreich);

// The reserved periods USTVORANMELDUNG (entry 29) and LSTVORANMELDUNG (entry 28);
// USTMONAT and USTQUARTAL take entry 29 for the month or quarter of the reference date.
void UstvoranmeldungszeitraumSetzen(int zeitraumart = -1);
void LstanmeldungszeitraumSetzen();

}  // namespace km
