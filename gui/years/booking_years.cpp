/*
 * Keeps a firm's booking years as one range from ErstesJahr to LetztesJahr, with the current year
 * and a menu model sorted by year. JahreszahlenHolen has to set the range first, because
 * JahrmenueAufbauen makes its items from it and AktJahrSetzen clamps to it. NeuesJahrAnlegen puts
 * the questions, and JahrErzeugen then makes the directory and moves range, menu and current year
 * on together. A last year before the first one means that there is no year.
 */
#include "gui/years/booking_years.h"

#include <algorithm>

#include "gui/bus.h"

namespace km {

std::int32_t JahrAusVerzeichnisname(std::string_view name) {
    // Nine digits at most keep n inside 32 bits.
    if (name.empty() || name.size() > 9) return 0;
    std::int32_t n = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    // "08" gives 2008, "85" gives 1985 and "2008" stays 2008, while "123" stays 123 and is
    // rejected by the range check below.
    const std::int32_t jahr = n < 80 ? n + 2000 : n < 100 ? n + 1900 : n;
    return jahr >= 1980 && jahr <= 2079 ? jahr : 0;
}

std::string JahrVerzeichnisname(std::int32_t jahr) {
    const std::string t = std::to_string(jahr);
    return t.size() > 2 ? t.substr(2) : std::string();
}

bool tBuchungsjahre::JahreszahlenHolen(const std::vector<std::string>& eintraege, const std::string& aktJahr) {
    // These start values lie outside the accepted years on both sides, so the first valid name
    // replaces both, and without one the range stays empty. Only the extremes are kept: "08" and
    // "10" give 2008 to 2010.
    ErstesJahr = 2100;
    LetztesJahr = 1900;
    for (const std::string& e : eintraege) {
        const std::int32_t jahr = JahrAusVerzeichnisname(e);
        if (jahr == 0) continue;
        ErstesJahr = std::min(ErstesJahr, jahr);
        LetztesJahr = std::max(LetztesJahr, jahr);
    }
    if (Leer()) {
        Meldung(std::string(KeinJahresverzeichnisText), 2);
        return NeuesJahrAnlegen();
    }
    if (aktJahr.empty()) {
        AktJahr = LetztesJahr;
    } else {
        // A setting that is not a number leaves AktJahr as it was. The value is not checked
        // against the range here; AktJahrSetzen clamps it later, so an initial 0 becomes
        // ErstesJahr.
        std::int32_t n = 0;
        bool zahl = aktJahr.size() <= 9;
        for (char c : aktJahr) {
            if (c < '0' || c > '9') zahl = false;
            if (zahl) n = n * 10 + (c - '0');
        }
        if (zahl) AktJahr = n < 80 ? n + 2000 : n < 100 ? n + 1900 : n;
    }
    return true;
}

// The order matters: the old item is unchecked while AktJahr still names it, and the caption hook
// runs after AktJahr has changed. The two hooks that receive the directory name run before that
// change. Without the menu flag the old check mark stays, so the caller has to clear it.
void tBuchungsjahre::AktJahrSetzen(std::int32_t jahr, bool mitMenue) {
    Log("AktJahrSetzen " + std::to_string(jahr));
    if (dienste_.SperrenChecken) dienste_.SperrenChecken();
    if (!Leer()) {
        AktJahr = std::clamp(AktJahr, ErstesJahr, LetztesJahr);
        jahr = std::clamp(jahr, ErstesJahr, LetztesJahr);
    }
    AktJahrText = JahrVerzeichnisname(jahr);
    if (dienste_.Laufjahr) dienste_.Laufjahr(AktJahrText);
    if (dienste_.AktJahrEinstellung) dienste_.AktJahrEinstellung(AktJahrText);
    if (mitMenue) Markieren(AktJahr, false);
    AktJahr = jahr;
    if (mitMenue) {
        Markieren(jahr, true);
        if (dienste_.CaptionSetzen) dienste_.CaptionSetzen();
    }
    if (dienste_.PositionsviewerSchliessen) dienste_.PositionsviewerSchliessen();
    if (dienste_.AneListenMerken) dienste_.AneListenMerken();
    Log("AktJahrSetzen Ende");
}

void tBuchungsjahre::MenuepunktJahrErzeugen(std::int32_t jahr) {
    // The first item not before `jahr` is either its duplicate or the place where inserting keeps
    // the order.
    auto stelle = std::lower_bound(menue_.begin(), menue_.end(), jahr,
                                   [](const tJahrmenuepunkt& p, std::int32_t j) { return p.Jahr < j; });
    if (stelle != menue_.end() && stelle->Jahr == jahr) return;
    tJahrmenuepunkt p;
    p.Jahr = jahr;
    p.Beschriftung = std::to_string(jahr);
    p.Name = "Jahr_" + p.Beschriftung;
    menue_.insert(stelle, p);
}

void tBuchungsjahre::JahrmenueAufbauen() {
    if (!Leer())
        for (std::int32_t j = ErstesJahr; j <= LetztesJahr; ++j) MenuepunktJahrErzeugen(j);
    // Runs after the loop because Markieren only reaches items that already exist.
    AktJahrSetzen(AktJahr, true);
}

void tBuchungsjahre::Markieren(std::int32_t jahr, bool an) {
    for (tJahrmenuepunkt& p : menue_)
        if (p.Jahr == jahr) p.Markiert = an;
}

bool tBuchungsjahre::NeuesJahrAnlegen() {
    // A new year starts a carry-forward job: while a job runs, the command is refused
    // before anything is asked or created.
    if (dienste_.JobLaeuft && dienste_.JobLaeuft()) {
        Meldung(VerarbeitungLaeuftText, 2);
        return false;
    }
    if (dienste_.NutzerdatenverzeichnisEinrichten && !dienste_.NutzerdatenverzeichnisEinrichten()) {
        Meldung("Es wurde kein neues Jahresverzeichnis angelegt.", 2);
        return false;
    }
    const bool ersteAnlage = Leer();
    const std::int32_t vorher = AktJahr;
    if (ersteAnlage) {
        const std::int32_t heute = dienste_.HeutigesJahr ? dienste_.HeutigesJahr() : 2000;
        // The range stays empty but makes the next year come out as today's: for 2024 it is 2024
        // to 2023, so `neu` is 2024 and the fallback question offers 2023.
        ErstesJahr = heute;
        LetztesJahr = heute - 1;
    } else {
        Log("Buchungsjahr: " + std::to_string(AktJahr) + " " + std::to_string(LetztesJahr));
        if (AktJahr != LetztesJahr) {
            // The new year follows the last one, so the last year is made current before the
            // question; `vorher` keeps the user's year for a refusal.
            AktJahrSetzen(LetztesJahr, true);
            if (dienste_.JahrBasisLiefern) dienste_.JahrBasisLiefern();
        }
        Markieren(AktJahr, false);
    }
    const std::int32_t neu = LetztesJahr + 1;
    const auto frage = [](std::int32_t jahr) {
        return std::string("KALMOREN legt ein neues Verzeichnis f\xFCr das Buchungsjahr ") + std::to_string(jahr) +
               " (Verzeichnisname " + JahrVerzeichnisname(jahr) + ") an. Wollen Sie das wirklich?";
    };
    std::string text = frage(neu);
    if (ersteAnlage)
        text += std::string(" Sie sollten hier ihr fr\xFChestes Buchungsjahr anlegen. Wenn Sie \"Nein\" w\xE4hlen, ") +
                "wird vorgeschlagen, ein Verzeichnis f\xFCr Jahr " + std::to_string(neu - 1) + " anzulegen.";
    if (Frage(text)) {
        if (!JahrErzeugen(neu, ersteAnlage)) {
            if (ersteAnlage) {
                ErstesJahr = 2100;
                LetztesJahr = 1900;
            } else {
                Markieren(AktJahr, true);
            }
            return false;
        }
        // A first directory leaves both ends of the range equal and starts no job, as there is no
        // earlier year to carry forward from.
        if (LetztesJahr > ErstesJahr && dienste_.VerarbeitenStarten) dienste_.VerarbeitenStarten(9);
        return true;
    }
    if (!ersteAnlage) {
        // The year that was current before the question is current again, with its item
        // checked, the caption and the run's year: the menus were never rebuilt for the
        // last year, so nothing may say it is current.
        if (vorher != AktJahr && EnthaeltJahr(vorher)) {
            AktJahrSetzen(vorher, true);
            if (dienste_.JahrBasisLiefern) dienste_.JahrBasisLiefern();
        } else {
            Markieren(AktJahr, true);
        }
        return false;
    }
    if (Frage(frage(neu - 1))) {
        // Again an empty range, now placed one year earlier; JahrErzeugen closes it by setting
        // both ends to the created year.
        ErstesJahr = neu - 1;
        LetztesJahr = neu - 2;
        if (JahrErzeugen(neu - 1, true)) return true;
        ErstesJahr = 2100;
        LetztesJahr = 1900;
        return false;
    }
    ErstesJahr = 2100;
    LetztesJahr = 1900;
    Meldung("KALMOREN muss beendet werden! Ohne Jahres-Verzeichnis kann das Programm nicht weiterarbeiten.", 1);
    Meldung("Bitte legen Sie selbst ein Verzeichnis oder mehrere Verzeichnisse mit Namen 06, 07 oder 08 usw. im "
            "aktuellen Verzeichnis an! Lassen Sie bitte KEINE L\xFC" "cken wie 08 09 11",
            2);
    // Without any year nothing can go on: a failed start, not a normal end.
    if (dienste_.Beenden) dienste_.Beenden(1);
    return false;
}

bool tBuchungsjahre::JahrErzeugen(std::int32_t jahr, bool ersteAnlage) {
    const std::string name = JahrVerzeichnisname(jahr);
    // The directory comes first: a year that cannot be made neither widens the range
    // nor gets a carry-forward.
    if (!dienste_.VerzeichnisAnlegen || !dienste_.VerzeichnisAnlegen(name)) {
        Meldung("Es konnte kein Verzeichnis " + name + " neu angelegt werden!", 1);
        return false;
    }
    // The range has to grow before AktJahrSetzen, whose clamp would otherwise turn a new 2011 back
    // into 2010. The first switch leaves the menu alone because the item does not exist yet; the
    // second one checks it, so the hooks of a switch run twice.
    if (ersteAnlage) ErstesJahr = jahr;
    LetztesJahr = jahr;
    AktJahrSetzen(jahr, false);
    MenuepunktJahrErzeugen(jahr);
    AktJahrSetzen(jahr, true);
    if (dienste_.MenuepunkteNeuAnlegen) dienste_.MenuepunkteNeuAnlegen();
    return true;
}

bool tBuchungsjahre::EBnachABPruefen() {
    // With 2010 as both current and last year the test fails, and the box names 2011 as missing.
    if (AktJahr < LetztesJahr) return true;
    Meldung("Es ist gar kein Buchungsjahr " + std::to_string(AktJahr + 1) +
                " eingerichtet! Alter Endbestand konnte nicht kopiert werden.",
            1);
    return false;
}

}  // namespace km
