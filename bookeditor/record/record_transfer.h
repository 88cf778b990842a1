// Two services of the booking-record dialog beside the booking line: the hand-over to
// the bank-transfer form (whether the booking is an invoice or a giro payment, its
// amount, its purpose in the form's two lines, the giro entry of the settings), and the
// user's own tab order of the dialog's numbered controls with its editing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bookeditor/record/booking_record.h"

namespace km {

// The hand-over to the transfer form.
inline bool UeberweisungRechnung = false;  // credit revenue, debit balance account
inline bool UeberweisungGiro = false;      // paid from a giro account (credit)
inline std::string UeberweisungBetrag;     // the gross amount, at most 15 characters
inline bool UeberweisungInEuro = false;
inline std::int32_t UeberweisungGiroeintrag = -1;  // 0..5; -1 none
inline std::string UeberweisungZweck1, UeberweisungZweck2;
// The purpose does not fit the two lines (the field is shown invalid).
inline bool UeberweisungZweckZuLang = false;
// Shows the transfer form modally (the form's window comes with the transfer form).
inline std::function<void()> UeberweisungsformularZeigen;

// The purpose in the form's two lines: up to 27 characters in one line; else cut at the
// last blank at or before position 28, line 2 taking at most 27 characters. A purpose
// with no blank there keeps its first 27 characters. Line 2 is empty whenever it gets
// nothing, so no earlier purpose stays on a payment order.
struct tZweckzeilen {
    std::string Zeile1, Zeile2;
    bool Passt = true;
};
tZweckzeilen UeberweisungszweckTeilen(std::string_view zweck);

// Invoice and giro flags of the dialog's pair; true when the transfer button is enabled.
bool UeberweisungPruefen(const tBuchungssatzDialog& dialog);
// The transfer button: fills the hand-over; false (after the message) when no giro
// entry of the settings fits.
bool UeberweisungVorbereiten(tBuchungssatzDialog& dialog);

// ---- Tab order ----
// The numbered controls (1 to 7, 11 to 17, 21 to 31).
const std::vector<std::uint8_t>& TabSteuerelemente();
// Pseudo numbers of the four buttons that end every tab sequence.
inline constexpr std::uint8_t TabKnopfUebertragen = 101, TabKnopfNaechster = 102, TabKnopfAehnlicher = 103,
                              TabKnopfVerwerfen = 104;
using tTabZeile = std::array<std::uint8_t, 51>;  // entry 1..50: position, 0 = passed by
// The tab sequence of a row: for positions 1 to 31 every control with that entry, then
// the four buttons.
std::vector<std::uint8_t> TabReihenfolgeBilden(const tTabZeile& zeile);

// Tab-order editing: each click gives the control the next position.
struct tTabBearbeitung {
    tTabZeile* Zeile = nullptr;
    std::uint8_t TabZaehler = 0;
    void Vorbereiten(tTabZeile& zeile) {
        Zeile = &zeile;
        zeile.fill(0);
        TabZaehler = 0;
    }
    void TabmodusBearbeiten(std::uint8_t nummer) {
        if (!Zeile || nummer < 1 || nummer > 50) return;
        ++TabZaehler;
        (*Zeile)[nummer] = TabZaehler;
    }
};

}  // namespace km
