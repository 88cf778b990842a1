// Bank account identifiers of SEPA transfers: the IBAN (ISO 13616: country code, two
// check digits, the national account identifier; the whole checked modulo 97 and its
// length per country) and the BIC (ISO 9362: 8 or 11 characters). German banks take
// nothing else since 2016, so the transfer form and the giro entries of the settings
// check what the user types before it is printed or stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace km {

// The longest IBAN any country gives.
inline constexpr std::size_t IbanHoechstlaenge = 34;

// The text with blanks removed and letters in capitals: the form an IBAN or a BIC is
// stored and compared in.
std::string BankkennungNormalisieren(std::string_view text);

// The IBAN in groups of four characters, as it is printed on paper and shown in the
// fields ("DE89 3704 0044 0532 0130 00"); blanks of the text do not count.
std::string IbanGruppiert(std::string_view text);

// The length of the IBANs of a country (its two-letter code in capitals), 0 for a
// country without IBAN.
std::int32_t IbanLaenge(std::string_view land);

struct tBankkennungPruefung {
    bool Leer = false;     // nothing typed (no fault; the caller decides whether it may be)
    bool Gueltig = false;  // well formed (and for an IBAN: its check digits match)
    std::string Kennung;   // normalised
    std::string Fehler;    // what is wrong, internal text; empty when valid or empty
};

// Checks an IBAN as typed (blanks allowed, letters in any case).
tBankkennungPruefung IbanPruefen(std::string_view text);
// Checks a BIC as typed: four letters for the bank, two for its country, two letters or
// digits for its place, optionally three more for the branch.
tBankkennungPruefung BicPruefen(std::string_view text);

// The IBAN of a German account given the pre-SEPA way, by bank code (8 digits) and
// account number (up to 10 digits): "DE", the check digits, the bank code and the
// account number padded with zeros in front to 10 digits. Empty when the two are not
// of that form. This is the general rule; a few banks derive their IBANs otherwise.
std::string IbanAusKontonummer(std::string_view bankleitzahl, std::string_view kontonummer);

}  // namespace km
