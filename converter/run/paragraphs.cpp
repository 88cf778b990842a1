#include "converter/run/paragraphs.h"

#include "converter/run/auto_links.h"
#include "converter/run/link_table.h"
#include "converter/run/picture_lines.h"
#include "converter/run/run_state.h"
#include "converter/run/tables.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/scanner.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"

namespace km {

namespace {



bool PreSchrift() {
    return SchriftformatVon(KonverterAusgabe.AktuelleSchrift).HtmlTag == "PRE";
}

}  // namespace

void AbsatzBeginnen() {
    auto& l = Lauf;
    auto& a = KonverterAusgabe;
    if (l.UeberschriftAusstehend) return;
    const bool umbruchfall = (a.Fliessmodus && !(a.Zentriert && Ziele().Ipf)) || (Ziele().Html && !a.Fliessmodus) ||
                             Ziele().Rtf;
    const std::int32_t n = l.UebergebeneZeilenenden;
    if (n <= 0) {
        if (!PreSchrift()) {
            // RTF readers ignore line ends, so two source lines would run into one
            // word without the blank.
            if (Ziele().Rtf && l.WeicherUmbruch && Scanner.Vorvorher != ' ') KonverterDatei().Zeichen(' ');
            KonverterDatei().Zeilenende();
        }
    } else if (n == 1) {
        KonverterDatei().Zeilenende();
        if (umbruchfall && !PreSchrift()) ZeilenumbruchSchreiben();
    } else if (umbruchfall) {
        KonverterDatei().Zeilenende();
        AbsatzSchreiben();
    } else {
        KonverterDatei().Zeilenende();
        KonverterDatei().Zeilenende();
    }
    if (IniDaten.KeinZweiterLinkImAbsatz && !Ziele().RtfText && n >= 2) SeitenverweiseLoeschen();
    l.Spalte = 0;
    a.LeerzeichenUnterdruecken = false;
}

void EinrueckungAuswerten() {
    auto& l = Lauf;
    auto& a = KonverterAusgabe;
    if ((l.AutomatischerRand && a.Fliessmodus) || IniDaten.Star4) {
        const std::int32_t rand = l.Leerzeichen > 0 ? l.Leerzeichen - 1 : 0;
        if (l.Leerzeichen != l.RandInKraft && !l.UeberschriftAusstehend && rand != a.RandAusLeerzeichen) {
            a.RandAusLeerzeichen = rand;
            if (Ziele().Ipf) {
                KonverterDatei().Zeilenende();
                KonverterDatei().Schreiben(":lm margin=" + std::to_string(a.RandAusLeerzeichen + a.Grundrand + 1) + ".");
            } else if (Ziele().Rtf) {
                SchriftWechseln(KonverterDatei(), a.AktuelleSchrift, false);
            }
        }
        l.RandInKraft = l.Leerzeichen;
        AbsatzBeginnen();
    } else {
        AbsatzBeginnen();
        for (std::int32_t i = 0; i < l.Leerzeichen; ++i) ZeichenAusgeben(' ');
    }
}

void ZeichenVerarbeiten(char c) {
    auto& l = Lauf;
    if (l.Absatzstart && !KonverterAusgabe.Linienmodus) {
        if (c == l.HartesLeerzeichen) {
            ++l.Leerzeichen;
            return;
        }
        l.Absatzstart = false;
        EinrueckungAuswerten();
    }
    ZeichenAusgeben(c);
}

void ZeichenAusgeben(char c) {
    auto& l = Lauf;
    auto& a = KonverterAusgabe;
    if (c == 0) {
        AutoVerweisZeichen(0);
        if (Schriften.IpfHervorhebungFaellig) IpfHervorhebung(KonverterDatei());
        return;
    }
    if (c != '\r' && c != '\t') ++l.Spalte;
    if (a.Linienmodus && c != 26) {
        LinienzeichenAusgeben(c);
        return;
    }
    if (IniDaten.Star4 && c == 28) c = ' ';
    if (c == '\t') {
        do {
            KonverterZeichenSchreiben(' ');
            ++l.Spalte;
        } while (l.Spalte % 8 != 0);
        return;
    }
    if (c == '\r') {
        l.Spalte = 0;
        return;
    }
    if (c != ' ') ++l.TextzeichenSeitUeberschrift;
    if (IstBildzeichen(c)) {
        AutoVerweisZeichen(0);
        BildzeichenSchreiben(c);
        return;
    }
    AutoVerweisZeichen(c);
    if (c == ' ' && a.Fliessmodus && l.Spalte > 80) {
        FliesszeilenendeSchreiben(KonverterDatei());
        l.Spalte %= 8;
    }
}

void KonverterZeichenSchreiben(char c) {
    if (Schriften.IpfHervorhebungFaellig && !IstSteuerzeichen(c)) IpfHervorhebung(KonverterDatei());
    TextzeichenSchreiben(KonverterDatei(), c);
}

void WinhelpEinzugBeginnen() {
    auto& a = KonverterAusgabe;
    if (a.RtfGruppeOffen) KonverterDatei().Schreiben("}");
    if (KonverterEinstellungen.Ziele.RtfText) KonverterDatei().Schreiben("\\fi0\\tx0");
    KonverterDatei().Schreiben("\\li" + std::to_string(RtfEinheit * a.Grundrand) + "{");
    a.RtfGruppeOffen = true;
    SchriftWechseln(KonverterDatei(), a.AktuelleSchrift, false);
}

void WinhelpListeBeenden() {
    auto& a = KonverterAusgabe;
    if (a.Listenebene == 0) return;
    KonverterDatei().Zeilenende();
    KonverterDatei().Schreiben("\\par\\fi0\\tx0");
    WinhelpEinzugBeginnen();
    a.Listenebene = 0;
}

}  // namespace km
