/*
 * Passes the converter's messages to the host's sink and picks the German or English text by the
 * language setting. Plain messages are chosen here, while located ones go out with both texts and
 * leave the choice to the sink. KonverterLauf holds the sink pointer, the source line and the
 * error flag that they share.
 */
#include "converter/run/messages.h"

#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"

namespace km {

namespace {
tBildschirmAllgemeinDF StilleSenke;
}  // namespace

// Clears the sink pointer as well, so a host has to set its sink after this call.
void KonverterLaufInitialisieren() {
    KonverterLauf = tKonverterLaufstand{};
}

tBildschirmAllgemeinDF& KonverterSenke() {
    return KonverterLauf.KonverterBildschirm != nullptr ? *KonverterLauf.KonverterBildschirm : StilleSenke;
}

tLanguage KonverterSprache() {
    return IniDaten.Sprache;
}

void KonverterMeldung(const std::string& deutsch, const std::string& englisch, bool fehler) {
    std::string text;
    bool gewaehlt = false;
    if (KonverterSprache() == tLanguage::tLngGerman) {
        text = deutsch;
        gewaehlt = true;
    } else if (KonverterSprache() == tLanguage::tLngDefault) {
        text = englisch;
        gewaehlt = true;
    }
    // Any third language gives no output at all, not even an empty line.
    if (gewaehlt) KonverterSenke().MeldungZeile(text, fehler);
}

void KonverterStelleMelden(const std::string& deutsch, const std::string& englisch, std::uint8_t typ) {
    // Noted before the sink is called, so the flag does not depend on what the host does with the
    // message.
    if (KonverterMeldungIstFehler(typ)) KonverterLauf.StellenfehlerGemeldet = true;
    KonverterSenke().MeldungMitStelle(deutsch, englisch, typ);
}

void SprachtextWaehlen(std::string& ergebnis, const std::string& deutsch, const std::string& englisch) {
    if (KonverterSprache() == tLanguage::tLngGerman)
        ergebnis = deutsch;
    else if (KonverterSprache() == tLanguage::tLngDefault)
        ergebnis = englisch;
}

void KonverterZeilenfehlerMelden(const std::string& kopfDeutsch, const std::string& kopfEnglisch, std::int32_t nummer,
                                 const std::string& zeile, const std::string& deutsch, const std::string& englisch) {
    auto& senke = KonverterSenke();
    const tLanguage sprache = KonverterSprache();
    const std::string n = " " + std::to_string(nummer);
    // The header falls back to English for a third language, whereas the explanation below is then
    // left out.
    senke.TextOhneZeilenende((sprache == tLanguage::tLngGerman ? kopfDeutsch : kopfEnglisch) + n, true);
    senke.MeldungZeile("\"" + zeile + "\"", true);
    if (sprache == tLanguage::tLngGerman || sprache == tLanguage::tLngDefault) {
        senke.TextOhneZeilenende(sprache == tLanguage::tLngGerman ? deutsch : englisch, true);
        senke.MeldungZeile("!", true);
    }
    senke.MeldungZeile("", true);
}

std::int32_t KonverterQuellzeile() {
    return KonverterLauf.PunktzeileAktiv ? KonverterLauf.Quellzeile - 1 : KonverterLauf.Quellzeile;
}

bool KonverterMeldungInFehlerliste(std::uint8_t typ) {
    // Type 3 alone can be held back, by the quiet switch or for star4 sources; types such as 0 are
    // always listed.
    return !(typ == 3 && (KonverterSchalter.SchalterLeise || IniDaten.Star4));
}

bool KonverterMeldungIstFehler(std::uint8_t typ) {
    return KonverterMeldungInFehlerliste(typ);
}


}  // namespace km
