// The script commands that choose the output file and the form in which lines reach it:
// file commands, output switches, separators, line ends, code pages, number formats,
// the converter hand-over, the HTML/RTF conversion, XML mode, charts and patterns.
#pragma once

#include <string>

#include "processing/script/script_run.h"

namespace km {

struct tAusgabebefehle {
    // The name the last file command used (placeholders replaced; for a Rozedar file its
    // outbox name); the editor and read-back commands fall back to it.
    std::string Ausgabedateiname;
    // The two settings that make a pre-return relevant before its period has ended;
    // copied from the settings by the graphical program before a run.
    bool UstImmerRelevant = false;
    bool LstImmerRelevant = false;
    // The VAT pre-return opened last existed already (the expansion warns about an input
    // tax of 0,00 only then).
    bool RozedarDateiVorhanden = false;
};

inline tAusgabebefehle Ausgabebefehle;

void AusgabebefehleInitialisieren();

// Helpers of the command routines: the text from the 1-based position on (empty when
// shorter), the text without leading blanks, and whether the keyword stands directly
// after "***" in the capitals form.
std::string TextAb(const std::string& text, std::size_t position);
std::string OhneFuehrendeBlanks(const std::string& text);
bool SchluesselBei4(const std::string& gross, const std::string& schluessel);

bool BefehlDatei(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlEin(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlAus(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlTextausgabe(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlReturn(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlAbsatzmarker(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlSeparator(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlZeilenende(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlZeichensatz(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlCentseparator(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlTausenderseparator(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlFormatieren(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlAbrunden(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlGanzzahl(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlHtmltable(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlShohneleerzeichen(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlZwischenstand(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlStueckpreis(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlVorrang(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlFormatierwort(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlKonvertiere(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlKonverter(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlXml(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlAbb(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlSkriptlog(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlDatumsformat(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);
bool BefehlTageszeitformat(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross);

}  // namespace km
