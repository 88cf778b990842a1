/*
 * Turns a date code, a point in time or the current clock time into text by replacing letter
 * groups of a pattern with digits. Both date functions unpack their value into year, month and day
 * and share one replacement routine; the time of day has its own groups, in which MM means
 * minutes.
 */
#include "accounts/year/date_patterns.h"

#include "base/logic/conditions.h"
#include "base/text/date_codes.h"

namespace km {

void DatumsmusterInitialisieren() {
    Datumsmusterstand = tDatumsmuster{};
}

namespace {


std::string Stellen(std::int32_t wert, std::size_t stellen) {
    std::string s = std::to_string(wert);
    while (s.size() < stellen) s.insert(s.begin(), '0');
    return s;
}

std::string DatumEinsetzen(std::string text, std::int32_t jahr, std::int32_t monat, std::int32_t tag) {
    const std::string jjjj = Stellen(jahr, 4);
    const std::string jj = jjjj.substr(jjjj.size() - 2);
    // Longer groups go first: if J ran before JJJJ, it would break the year into four single
    // replacements. Inserted digits contain no letters, so later steps leave them alone.
    AlleVorkommenErsetzen(text, "JJJJ", jjjj);
    AlleVorkommenErsetzen(text, "JJ", jj);
    AlleVorkommenErsetzen(text, "MM", Stellen(monat, 2));
    AlleVorkommenErsetzen(text, "TT", Stellen(tag, 2));
    // The short year drops one leading zero: 2005 gives "5", 2000 gives "0", 2024 stays "24".
    AlleVorkommenErsetzen(text, "J", jj[0] == '0' ? jj.substr(1) : jj);
    AlleVorkommenErsetzen(text, "M", std::to_string(monat));
    AlleVorkommenErsetzen(text, "T", std::to_string(tag));
    return text;
}

}  // namespace

std::string DatumscodeNachMuster(tDatumscode code) {
    if (Datumsmusterstand.Datumsmuster.empty()) return DatumZuTTMMJJ(code);
    // Unpacks (year - 1900) * 500 + month * 32 + day: 62065 gives 2024, then 65 gives month 2 and
    // day 1.
    return DatumEinsetzen(Datumsmusterstand.Datumsmuster, 1900 + code / 500, (code % 500) / 32,
                          code % 500 % 32);
}

std::string DatumNachMuster(const tZeitpunkt& zeitpunkt) {
    const std::string& muster = Datumsmusterstand.Datumsmuster;
    return DatumEinsetzen(muster.empty() ? std::string("TT.MM.JJJJ") : muster, zeitpunkt.Jahr,
                          zeitpunkt.Monat, zeitpunkt.Tag);
}

std::string UhrzeitNachMuster(const std::string& muster) {
    const tZeitpunkt jetzt = JetztLesen();
    std::string text;
    if (muster.empty()) {
        text = Stellen(jetzt.Stunde, 2) + ":" + Stellen(jetzt.Minute, 2);
    } else {
        text = muster;
        AlleVorkommenErsetzen(text, "HH", Stellen(jetzt.Stunde, 2));
        AlleVorkommenErsetzen(text, "MM", Stellen(jetzt.Minute, 2));
        AlleVorkommenErsetzen(text, "SS", Stellen(jetzt.Sekunde, 2));
        AlleVorkommenErsetzen(text, "CC", Stellen(jetzt.Millisekunde / 10, 2));
        AlleVorkommenErsetzen(text, "TTT", Stellen(jetzt.Millisekunde, 3));
        AlleVorkommenErsetzen(text, "H", std::to_string(jetzt.Stunde));
        AlleVorkommenErsetzen(text, "M", std::to_string(jetzt.Minute));
    }
    // Masks digits the pattern itself contains as well.
    if (Zeitraeume.Komplettdatei)
        for (char& c : text)
            if (c >= '0' && c <= '9') c = 'X';
    return text;
}

}  // namespace km
