// The keyword and link table: every keyword, link word, heading title and external
// link word of a conversion, in 256 buckets by two of its letters plus one list of
// file words, with a matching rule that accepts a word's stem plus a configured
// ending and ignores a single trailing vowel.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace km {

inline constexpr int KeinEintrag = -1;
inline constexpr std::size_t Dateiwortfach = 256;
inline constexpr std::size_t EndungenHoechstens = 30;

struct tNachwort {
    char Erstzeichen = 0;  // as written
    std::string Wort;      // first character lowered
};

struct tQuer {
    std::uint16_t Id = 0;
    std::uint16_t Ueberschrift = 0;  // heading number, or the IPF panel of an external entry
    bool Fensterueberschrift = false;
    std::int32_t Gruppe = -99;
    std::int32_t Datei = 0;
    std::vector<tNachwort> Nachwoerter;
    bool Geschrieben = false;
    bool NurIndex = false;
    bool NichtGelistet = false;
    int NaechsterDerUeberschrift = KeinEintrag;
    std::string FensterOderPanel;  // context ID or WinHelp topic
    bool Extern = false;
    std::string Ziel;  // target of an external entry
    bool Url = false;
    char Erstzeichen = 0;
    bool Mehrwort = false;
    int Knoten = -1;  // heading node of an internal entry
    std::string Wort;
};

// What the collection pass knows when it enters a word.
struct tVerweiskontext {
    bool InterneVerweise = true;
    bool ExternModus = false;
    bool UrlModus = false;
    std::string ExternesZiel;
    std::uint16_t PanelId = 0;  // 0: no .ID yet
    std::string ThemaId;
    bool OhneGrossschreibung = false;  // .IU
    bool FensterueberschriftAktuell = false;
    int AktuellerKnoten = -1;
};

struct tVerweisstand {
    std::vector<tQuer> Eintraege;  // every entry; the buckets hold their indices in order
    std::array<std::vector<int>, Dateiwortfach + 1> Fach;
    int LetzterEintrag = KeinEintrag;
    std::uint16_t Zaehler = 0;
    std::vector<int> ErsterDerUeberschrift;  // by heading number
    int LetzterUnterUeberschrift = KeinEintrag;
    std::vector<int> Seitenliste;
    std::array<std::uint8_t, 256> Sortierschluessel{};
    std::vector<std::string> Endungen;
    bool Fensterueberschriften = false;
    bool IndexdateiErwartet = false;
    tVerweiskontext Kontext;
};

inline tVerweisstand Verweise;

void VerweistabelleInitialisieren();
// Empties the table for a new collection pass; the endings come from the settings.
void VerweistabelleLeeren();
void SortierschluesselAufbauen();

std::uint16_t VerweisHash(const std::string& wort);
bool WortPasst(const std::string& eintragswort, const std::string& schluessel);
// The first matching entry of the word's bucket, from position `ab` of the bucket on.
int VerweisSuchen(const std::string& wort, int ab, bool indexSuche);
// The bucket position after the entry (for continuing a search).
int NaechsteFachstelle(int eintrag);
int DateiwortSuchen(const std::string& wort);
bool WeitererVerweis(const std::string& wort, int eintrag);
int VerweisEintragen(bool dateiwort, const std::string& wort, bool nurIndex, bool mehrwort, bool nichtGelistet);
void TeilwortAnhaengen(const std::string& wort);
std::size_t TeilwortAnzahl(int eintrag);
void VerweiseTauschen(int a, int b);
void LaengerenVerweisVorziehen(int eintrag);
void SeitenverweisMerken(int eintrag);
void SeitenverweiseLoeschen();
bool SchonVerlinkt(int eintrag);
bool ProgrammZiel(const std::string& ziel);
bool HilfedateiZiel(const std::string& ziel);
// Head word and rest of an entry as the index lists it.
std::string Kopfwort(const tQuer& e, bool wieGeschrieben);
std::string Resttext(const tQuer& e, bool wieGeschrieben);

}  // namespace km
