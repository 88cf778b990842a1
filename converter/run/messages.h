// The converter's way out: every message, progress signal and run event of a
// conversion goes through one sink object that the host program supplies, and the
// run state that the host's sink asks about while a conversion runs. Messages come
// as German/English pairs; the language setting picks one.
#pragma once

#include <cstdint>
#include <string>

#include "base/text/language.h"

namespace km {

// The sink. The converter's own class does nothing; a host derives from it and
// replaces what it shows.
class tBildschirmAllgemeinDF {
  public:
    virtual ~tBildschirmAllgemeinDF() = default;
    virtual void Fortschritt() {}
    virtual void LaufErfolgreich() { Fortschritt(); }
    virtual void LaufEnde() {}
    virtual void TextOhneZeilenende(const std::string& /*text*/, bool /*fehler*/) {}
    virtual void MeldungZeile(const std::string& /*text*/, bool /*fehler*/) {}
    virtual void MeldungMitStelle(const std::string& /*deutsch*/, const std::string& /*englisch*/,
                                  std::uint8_t /*typ*/) {}
    virtual void MeldungsdateienGeaendert() {}
    virtual void LaufBeginnt() {}
    virtual void KonvertierungAbgeschlossen() {}
    virtual void ErgebnisBereit() {}
    virtual std::string Versionstext() { return "Docuforge 4.91"; }
};

struct tKonverterLaufstand {
    // Set by the host before the first conversion; while it is unset the converter
    // talks to a silent sink of its own.
    tBildschirmAllgemeinDF* KonverterBildschirm = nullptr;
    std::int32_t KonverterErgebnis = 0;
    bool KonvertierungFehlerfrei = false;
    std::int32_t Quellzeile = 1;
    bool PunktzeileAktiv = false;
    // A located message that counts as an error was given during this conversion,
    // whatever the host's sink made of it.
    bool StellenfehlerGemeldet = false;
};

inline tKonverterLaufstand KonverterLauf;

void KonverterLaufInitialisieren();

// The sink in use: the host's, or the silent base sink while none is set.
tBildschirmAllgemeinDF& KonverterSenke();

// The language of the current settings (German 1, English 0, anything else silent).
tLanguage KonverterSprache();
void KonverterMeldung(const std::string& deutsch, const std::string& englisch, bool fehler);
// The text of the language setting; for another language the result stays as it was.
// A message tied to the current source line, handed to the sink with both texts.
void KonverterStelleMelden(const std::string& deutsch, const std::string& englisch, std::uint8_t typ);
void SprachtextWaehlen(std::string& ergebnis, const std::string& deutsch, const std::string& englisch);

// The report of a faulty line of the settings or project file: a header with the line
// number, the line in quotes, the text of the language setting and "!", an empty line.
void KonverterZeilenfehlerMelden(const std::string& kopfDeutsch, const std::string& kopfEnglisch, std::int32_t nummer,
                                 const std::string& zeile, const std::string& deutsch, const std::string& englisch);

std::int32_t KonverterQuellzeile();
bool KonverterMeldungInFehlerliste(std::uint8_t typ);
bool KonverterMeldungIstFehler(std::uint8_t typ);

}  // namespace km
