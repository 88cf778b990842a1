/*
 * Reads the table TAXONOMIE.CSV into an outline of items with their accounts, and writes scripts
 * and comparison lists from it. TaxonomieLaden finds the file, TaxonomieEinlesen cuts it into
 * records, and tLeser adds an item and a node for each record it accepts. Nodes stand in file
 * order with parents before their children, which the counting and the search for children rely
 * on. Positions start at 1, with 0 for "no parent", while the vectors behind them start at 0. The
 * text builders leave the taxonomy unchanged; the functions that write their results go through
 * the firm-file mapping.
 */
#include "gui/taxonomy/taxonomy_data.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "accounts/chart/account_tables.h"
#include "base/beep.h"
#include "base/files/atomic_file.h"
#include "base/files/input_files.h"
#include "base/files/kept_versions.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/user_data.h"

#include <unistd.h>

#include <cstdio>

namespace km {

namespace {

constexpr std::string_view Zeilenende = "\r\n";

// Characters beyond the limit are dropped, so an overlong field is cut and the following fields
// stay in place. The limit counts bytes.
void Anhaengen(std::string& feld, char c, std::size_t grenze) {
    if (feld.size() < grenze) feld.push_back(c);
}

void Zeile(std::string& text, std::string_view z) {
    text += z;
    text += Zeilenende;
}

// substr shortens itself at the end of the text, so a text shorter than the prefix simply compares
// unequal.
bool BeginntMit(std::string_view text, std::string_view anfang) { return text.substr(0, anfang.size()) == anfang; }

// One record of the table while it is read.
struct tSatz {
    std::string Code, Wort, Bezeichner, Bemerkung, Doku, Quellen;
    // Number of the field being read, starting at 1; each semicolon moves it on, also for empty
    // fields.
    std::int32_t Feld = 1;
    void Zeichen(char c) {
        switch (Feld) {
            case 1: Anhaengen(Code, c, TaxCodeLaenge); break;
            case 2: Anhaengen(Wort, c, TaxWortLaenge); break;
            case 3: Anhaengen(Bezeichner, c, TaxWortLaenge); break;
            case 4: Anhaengen(Bemerkung, c, TaxTextLaenge); break;
            case 5: Anhaengen(Doku, c, TaxTextLaenge); break;
            // Three columns run together into one text, without a separator and under one common
            // limit. Columns after the eighth are ignored.
            case 6:
            case 7:
            case 8: Anhaengen(Quellen, c, TaxTextLaenge); break;
            default: break;
        }
    }
};

// Turns records into items and nodes. Records must come in file order, because the place of a node
// follows from the ones before it. It keeps a reference to the taxonomy, whose Daten must be set
// before construction.
class tLeser {
  public:
    tLeser(tTaxonomie& t, std::vector<std::string>* taxtext) : t_(t), taxtext_(taxtext) {
        for (std::size_t i = 0; i < t_.Daten->Benutzermengen.size(); ++i) {
            const std::string n = InGrossbuchstabenMitUmlauten(t_.Daten->Benutzermengen[i].Name);
            mengen_.emplace(n, i);  // the first of a name, as the look-up of sets finds
        }
    }

    // Accepts or drops one finished record. An accepted one is appended to Posten and Knoten
    // together, so both keep the same order.
    void Satz(const tSatz& s) {
        tBerichtsteil teil = tBerichtsteil::btUnbekannt;
        // A record without a code keeps the unknown part and is dropped below; this also disposes
        // of empty records. The word must match exactly, and only the four parts listed here are
        // taken in.
        if (!s.Code.empty())
            for (tBerichtsteil b : {tBerichtsteil::btBilanz, tBerichtsteil::btGuV, tBerichtsteil::btErgebnisverwendung,
                                    tBerichtsteil::btBVV})
                if (s.Wort == BerichtsteilWort(b)) teil = b;
        const bool ohneTeil = teil == tBerichtsteil::btUnbekannt;
        if (ohneTeil || s.Code.find(".comment") != std::string::npos ||
            s.Code.find(".disclosure") != std::string::npos || s.Code.find(".description") != std::string::npos ||
            s.Code.find(".Decision") != std::string::npos) {
            // The log names only unknown report parts; records dropped for their code leave no
            // trace.
            if (taxtext_ && ohneTeil && !s.Wort.empty())
                taxtext_->push_back("Unbekannter Berichtsteil: \"" + s.Wort + "\"");
            return;
        }
        tTaxonomieData p;
        p.Code = s.Code;
        p.Berichtsteil = teil;
        p.Bezeichner = s.Bezeichner;
        p.Dokumentation = s.Doku;
        if (!s.Bemerkung.empty()) p.Dokumentation += " (" + s.Bemerkung + ")";
        if (!s.Quellen.empty()) p.Dokumentation += " Quellen: " + s.Quellen;
        // Each field was limited on its own, but the joined text can be longer, so it is cut once
        // more.
        if (p.Dokumentation.size() > TaxTextLaenge) p.Dokumentation.resize(TaxTextLaenge);
        if (taxtext_) {
            taxtext_->push_back("TaxName: " + p.Code);
            taxtext_->push_back("Bezeichner: " + p.Bezeichner);
            taxtext_->push_back("Berichtsteil: " + std::string(BerichtsteilWort(teil)));
            taxtext_->push_back("Dokumentation: " + p.Dokumentation);
            taxtext_->push_back("");
        }
        p.Datevtyp = ttmtyp::tmNurTaxonomie;
        // The first name that begins with the code decides. An equal name makes the item bookable,
        // a longer one makes it a heading: for the code "bs.ass" the name "bs.ass.fixAss" gives a
        // heading. Without a match it stays an item of the taxonomy alone.
        for (const std::string& n : t_.Lauf.Taxonomienamen)
            if (BeginntMit(n, p.Code)) {
                p.Datevtyp = n == p.Code ? ttmtyp::tmDatevBuchbar : ttmtyp::tmDatevUeberschrift;
                break;
            }
        p.Konten = t_.Leer();
        // A user set named like the code, compared without regard to case, supplies the accounts
        // of the item. Index 0 is no account, and the two bit lists may differ in length, so the
        // copy stops at the shorter one.
        if (const auto m = mengen_.find(InGrossbuchstabenMitUmlauten(p.Code)); m != mengen_.end()) {
            const tKontenbits& mitglieder = t_.Daten->Benutzermengen[m->second].Mitglieder;
            for (std::size_t k = 1; k < p.Konten.size() && k < mitglieder.size(); ++k) p.Konten[k] = mitglieder[k];
            const tezk art = TaxonomieArtBestimmen(p.Code);
            // Items of a definite kind also add their accounts to the union of that kind, from
            // which SaldoVonKontenmenge later sees that an account is assigned to both sides.
            if (art != tezk::ezkNull) {
                tKontenbits& v = t_.Vereinigungsmenge(art);
                for (std::size_t k = 1; k < p.Konten.size(); ++k)
                    if (p.Konten[k]) v[k] = true;
                t_.ZuordnungenGeladen = true;
            }
        }
        std::int32_t tiefe = static_cast<std::int32_t>(std::count(p.Code.begin(), p.Code.end(), '.'));
        // The dots give the wished level, but a node may be at most one level below the one before
        // it. After a node on level 1, a code with four dots lands on level 2. The last limit
        // keeps the index into letzter_ in range.
        tiefe = std::min({tiefe, ebene_ + 1, TaxTiefsteEbene});
        tTaxknoten k;
        k.Ebene = tiefe;
        // One level deeper means a child of the node just before. On the same or a higher level
        // the node becomes a sibling of the last one there and takes over its parent.
        if (tiefe > ebene_)
            k.Eltern = tiefe >= 1 ? letzter_[static_cast<std::size_t>(tiefe - 1)] : 0;
        else
            k.Eltern = letzter_[static_cast<std::size_t>(tiefe)] > 0
                           ? t_.Knoten[static_cast<std::size_t>(letzter_[static_cast<std::size_t>(tiefe)] - 1)].Eltern
                           : 0;
        // A node without a parent is a top-level node whatever its dots say.
        if (k.Eltern == 0) k.Ebene = 0;
        // Read before the push_back below, so it is the index the item is about to get.
        k.Posten = t_.Posten.size();
        // Has to be built before p is moved away. Children are not known yet;
        // AnzahlKontenOutlineNodeAktualisieren renews the text when the count changes.
        k.Text = OutlineNodeTextAkt(t_, p, false);
        t_.Posten.push_back(std::move(p));
        t_.Knoten.push_back(std::move(k));
        // Taken from the stored node, as k has been moved from. After the append, Anzahl is the
        // position of this node.
        letzter_[static_cast<std::size_t>(t_.Knoten.back().Ebene)] = t_.Anzahl();
        ebene_ = t_.Knoten.back().Ebene;
        tiefste_ = std::max(tiefste_, ebene_);
    }

    std::int32_t Tiefste() const { return tiefste_; }

  private:
    tTaxonomie& t_;
    std::vector<std::string>* taxtext_;
    std::unordered_map<std::string, std::size_t> mengen_;
    // Position of the last node on each level, 0 while there is none.
    std::array<std::int32_t, TaxTiefsteEbene + 1> letzter_{};
    std::int32_t ebene_ = 0;
    std::int32_t tiefste_ = 0;
};

// The list must not be empty, since its first set is copied as the start. That set also fixes the
// length of the result; members beyond it are ignored.
tKontenbits Vereinigt(std::initializer_list<const tKontenbits*> mengen) {
    tKontenbits r = *(*mengen.begin());
    for (const tKontenbits* m : mengen)
        for (std::size_t k = 0; k < r.size() && k < m->size(); ++k)
            if ((*m)[k]) r[k] = true;
    return r;
}

// The next line of `inhalt` from `pos` (CR, LF or CR LF end it); pos moves past it.
std::string LeseZeile(std::string_view inhalt, std::size_t& pos) {
    const std::size_t e = inhalt.find_first_of("\r\n", pos);
    std::string z(inhalt.substr(pos, e == std::string_view::npos ? std::string_view::npos : e - pos));
    if (e == std::string_view::npos) {
        // Puts pos at the end, so that loops testing pos against the size stop after a last line
        // without a line end.
        pos = inhalt.size();
    } else {
        pos = e + 1;
        if (inhalt[e] == '\r' && pos < inhalt.size() && inhalt[pos] == '\n') ++pos;
    }
    return z;
}

std::string Pfad(const std::string& verzeichnis, std::string_view name) {
    if (verzeichnis.empty()) return std::string(name);
    return verzeichnis.back() == '/' ? verzeichnis + std::string(name) : verzeichnis + "/" + std::string(name);
}

std::string Schreibfehler(const std::string& datei) {
    return "Datei " + datei + " konnte nicht geschrieben werden.";
}

}  // namespace

std::string_view BerichtsteilWort(tBerichtsteil b) {
    switch (b) {
        case tBerichtsteil::btBilanz: return "Bilanz";
        case tBerichtsteil::btGuV: return "Gewinn- und Verlustrechnung";
        case tBerichtsteil::btErgebnisverwendung: return "Ergebnisverwendung";
        case tBerichtsteil::btBVV: {
            // The function returns a view, so the converted bytes need a string that outlives the
            // call.
            static const std::string w("Steuerlicher Betriebsvermögensvergleich"_cp);
            return w;
        }
        case tBerichtsteil::btAnhang: return "Anhang";
        default: return "unbekannt";
    }
}

// Looking at the next node is enough, because a first child directly follows its parent. For
// position 3, index 3 is the fourth node, which must name 3 as its parent.
bool tTaxonomie::HatKinder(std::int32_t position) const {
    return position >= 1 && position < Anzahl() && Knoten[static_cast<std::size_t>(position)].Eltern == position;
}

// Without account data, or with a set number out of range, the answer is an empty set of the usual
// length.
tKontenbits tTaxonomie::Vordefiniert(int menge) const {
    tKontenbits r = Leer();
    if (!Daten || menge < 1 || menge > Menge::Benannte) return r;
    const std::vector<bool>& m = Daten->Mengen[static_cast<std::size_t>(menge)];
    for (std::size_t k = 1; k < r.size() && k < m.size(); ++k) r[k] = m[k];
    return r;
}

// Replaces the items and nodes of t with those of the table text. The sets are prepared first,
// then the records are read, and the counts come last because they need the finished outline.
void TaxonomieEinlesen(tTaxonomie& t, std::string_view inhalt, std::vector<std::string>* taxtext) {
    if (!t.Daten) t.Daten = std::make_shared<tKontenwahlDaten>();
    t.Posten.clear();
    t.Knoten.clear();
    t.DatevlisteVorhanden = t.Lauf.Datevliste;
    t.ZuordnungenGeladen = false;
    // The unions must start empty, since the reader only ever adds accounts to them.
    for (tKontenbits& v : t.Vereinigung) v = t.Leer();
    const tKontenbits umsatzsteuer = t.Vordefiniert(Menge::UMSATZSTEUERKONTEN);
    const tKontenbits umlaufOderVerbind = t.Vordefiniert(Menge::UMLAUFODERVERBINDKONTEN);
    const tKontenbits immerUmlauf = t.Vordefiniert(Menge::IMMERUMLAUFKONTEN);
    const tKontenbits immerVerbind = t.Vordefiniert(Menge::IMMERVERBINDKONTEN);
    const tKontenbits anlage = t.Vordefiniert(Menge::ANLAGEKONTEN);
    const tKontenbits eigenkapital = t.Vordefiniert(Menge::EIGENKAPITALKONTEN);
    // VAT accounts and those that can be either current assets or liabilities go into both
    // candidate sets, and so also into both sides of the balance sheet.
    t.Umlaufkandidaten = Vereinigt({&immerUmlauf, &umlaufOderVerbind, &umsatzsteuer});
    t.Verbindlichkeitskandidaten = Vereinigt({&immerVerbind, &umlaufOderVerbind, &umsatzsteuer});
    t.Aktivseite = Vereinigt({&t.Umlaufkandidaten, &anlage});
    t.Passivseite = Vereinigt({&t.Verbindlichkeitskandidaten, &eigenkapital});

    std::size_t pos = 0;
    if (pos < inhalt.size()) {
        t.Titel = LeseZeile(inhalt, pos);
        if (t.Titel.size() > 255) t.Titel.resize(255);
    }
    // The second line is skipped; records start with the third.
    if (pos < inhalt.size()) LeseZeile(inhalt, pos);
    // A table without any carriage return has line feeds as its record ends; read as
    // the table's format says it would be one record and at most one item.
    const bool nurZeilenvorschub = inhalt.find('\r') == std::string_view::npos;
    const char satzende = nurZeilenvorschub ? '\n' : '\r';
    tLeser leser(t, taxtext);
    tSatz satz;
    for (; pos < inhalt.size(); ++pos) {
        const char c = inhalt[pos];
        // With CR as the record end, the LF of a CR LF pair belongs to no field and is passed over
        // by the last branch.
        if (c == satzende) {
            leser.Satz(satz);
            satz = {};
        } else if (c == ';') {
            ++satz.Feld;
        } else if (c != '\n') {
            satz.Zeichen(c);
        }
    }
    // The last record may lack a record end. If the text did end with one, this record is empty
    // and is dropped for want of a code.
    leser.Satz(satz);
    // Deeper levels go first, because a node adds up the totals already stored in its children.
    for (std::int32_t d = leser.Tiefste(); d >= 1; --d)
        for (std::int32_t p = t.Anzahl(); p >= 1; --p)
            if (t.Knotendaten(p).Ebene == d) AnzahlKontenOutlineNodeAktualisieren(t, p);
}

// Takes the first readable table in the order of the directories. The result tells only whether
// one was found; a failure to write the log shows up in Meldungen alone.
bool TaxonomieLaden(tTaxonomie& t, const std::vector<std::string>& verzeichnisse, bool taxtext,
                    const std::string& taxtextDatei) {
    t.Meldungen.clear();
    std::vector<std::string> zeilen;
    if (taxtext) {
        Piepton(500, 100);
        t.Meldungen.push_back("Datei TAXTEXT.TXT wird geschrieben");
    }
    std::string inhalt;
    bool gefunden = false;
    for (const std::string& v : verzeichnisse) {
        const std::string name = DateinameWieAufPlatteUtf8(FirmendateiLesename(Pfad(v, "TAXONOMIE.CSV")));
        if (::access(name.c_str(), R_OK) == 0 && Utf8DateiInSpeicherLaden(name, inhalt)) {
            gefunden = true;
            break;
        }
    }
    if (!gefunden) {
        t.Meldungen.emplace_back(
            "Es wird eine Datei TAXONOMIE.CSV im Jahresverzeichnis oder im Verzeichnis, wo Kontplan.txt liegt oder im "
            "Programmverzeichnis benötigt. Kopieren Sie bitte die gewünschte Taxonomie??.csv nach Taxonomie.csv"_cp);
        // Items, nodes and assignments of an earlier load must not stay when no table is found.
        inhalt.clear();
        t.Posten.clear();
        t.Knoten.clear();
        if (!t.Daten) t.Daten = std::make_shared<tKontenwahlDaten>();
        t.DatevlisteVorhanden = t.Lauf.Datevliste;
        t.ZuordnungenGeladen = false;
        for (tKontenbits& u : t.Vereinigung) u = t.Leer();
    } else {
        TaxonomieEinlesen(t, inhalt, taxtext ? &zeilen : nullptr);
    }
    // The log is written even when no table was found, and is then empty.
    if (taxtext) {
        std::string text;
        for (const std::string& z : zeilen) Zeile(text, z);
        if (!TaxTextdateiSchreiben(taxtextDatei, text)) t.Meldungen.push_back(Schreibfehler(taxtextDatei));
        Piepton(1000, 100);
    }
    return gefunden;
}

// Adds up signed balances, debit positive and credit negative. Accounts without a known balance
// count as 0. With an account of -120.00 assigned to both sides, the assets skip it and the
// liabilities take it in; the margin of half a cent keeps rounding remains from deciding the side.
double SaldoVonKontenmenge(const tTaxonomie& t, const tKontenbits& menge, tezk art) {
    double s = 0.0;
    if (!t.Daten) return s;
    const tKontenwahlDaten& d = *t.Daten;
    for (std::int32_t k = 1; k <= d.Kontenanzahl && static_cast<std::size_t>(k) < menge.size(); ++k) {
        if (!menge[static_cast<std::size_t>(k)]) continue;
        const double saldo =
            static_cast<std::size_t>(k) < d.Salden.size() && d.SaldenVorhanden ? d.Salden[static_cast<std::size_t>(k)] : 0.0;
        // An account assigned to both sides counts on the side its balance stands on, as
        // the E-Bilanz output places it: a credit balance leaves the assets, a debit
        // balance the liabilities.
        if (art == tezk::ezkAktiva && saldo < -0.005 && t.In(t.Vereinigungsmenge(tezk::ezkPassiva), k)) continue;
        if (art == tezk::ezkPassiva && saldo > 0.005 && t.In(t.Vereinigungsmenge(tezk::ezkAktiva), k)) continue;
        s += saldo;
    }
    return s;
}

// Recomputes one node from its own accounts and its children. The children must be up to date
// already, so after a change the order is from the bottom upwards. A position out of range is
// ignored.
void AnzahlKontenOutlineNodeAktualisieren(tTaxonomie& t, std::int32_t position) {
    if (position < 1 || position > t.Anzahl()) return;
    tTaxonomieData& p = t.Item(position);
    p.Eigene = static_cast<std::int32_t>(std::count(p.Konten.begin(), p.Konten.end(), true));
    double saldo = SaldoVonKontenmenge(t, p.Konten, TaxonomieArtBestimmen(p.Code));
    std::int32_t gesamt = p.Eigene;
    // The subtree ends at the first node on the same or a higher level. Only direct children are
    // added, as their totals contain the deeper ones. The total counts assignments: an account
    // given to a node and to its child counts twice.
    for (std::int32_t k = position + 1; k <= t.Anzahl() && t.Knotendaten(k).Ebene > t.Knotendaten(position).Ebene; ++k)
        if (t.Knotendaten(k).Eltern == position) {
            gesamt += t.Item(k).Gesamt;
            saldo += t.Item(k).Saldo;
        }
    // The text shows the count but no balance, so a change of balance alone does not renew it.
    if (gesamt != p.Gesamt) {
        p.Gesamt = gesamt;
        t.Knoten[static_cast<std::size_t>(position - 1)].Text = OutlineNodeText(t, position);
    }
    p.Saldo = saldo;
}

// Puts the number of accounts before the name, if there are any, and marks with "!!!" accounts
// that hang directly on a node with children: 5 in all, 2 of them its own, gives "(5!!!) " and the
// name. The star for bookable items and the colon for headings appear only when the name list is
// present.
std::string OutlineNodeTextAkt(const tTaxonomie& t, const tTaxonomieData& p, bool hatKinder) {
    std::string s;
    if (p.Gesamt >= 1) {
        s = "(" + std::to_string(p.Gesamt);
        if (p.Eigene > 0 && hatKinder) s += "!!!";
        s += ") ";
    }
    if (t.DatevlisteVorhanden && p.Datevtyp == ttmtyp::tmDatevBuchbar) s += "*";
    s += p.Bezeichner;
    if (t.DatevlisteVorhanden && p.Datevtyp == ttmtyp::tmDatevUeberschrift) s += ":";
    return s;
}

std::string OutlineNodeText(const tTaxonomie& t, std::int32_t position) {
    return OutlineNodeTextAkt(t, t.Item(position), t.HatKinder(position));
}

// Each item with accounts gives a block: the account numbers, its name as a comment, then
// "***sind" with the code. Items without accounts are left out.
std::string TaxonomieSktText(const tTaxonomie& t) {
    std::string s;
    Zeile(s, "***Kontenmengen löschen"_cp);
    for (std::int32_t pos = 1; pos <= t.Anzahl(); ++pos) {
        const tTaxonomieData& p = t.Item(pos);
        std::string z;
        std::int32_t n = 0;
        for (std::int32_t k = 1; static_cast<std::size_t>(k) < p.Konten.size(); ++k) {
            if (!p.Konten[static_cast<std::size_t>(k)]) continue;
            if (n == 0)
                z = "***Konto ";
            else if (n % 15 == 0) {
                // A line holds at most 15 accounts. With 17, the first 15 follow "***Konto " and
                // the other two "***weitere ".
                Zeile(s, z);
                z = "***weitere ";
            } else
                z += ", ";
            z += k < static_cast<std::int32_t>(t.Daten->Nummern.size()) ? t.Daten->Nummern[static_cast<std::size_t>(k)]
                                                                          : std::string();
            ++n;
        }
        if (n == 0) continue;
        Zeile(s, z);
        Zeile(s, "//" + p.Bezeichner);
        Zeile(s, "***sind " + p.Code);
    }
    return s;
}

bool TaxTextdateiSchreiben(const std::string& datei, std::string_view text) {
    const std::string ziel = FirmendateiSchreibname(datei);
    tAtomareDatei f;
    // An empty target means that the file may not be written; it is tested before anything is
    // opened.
    if (ziel.empty() || !f.Oeffnen(DateinameZuUtf8(ziel))) return false;
    f.Schreiben(text);
    return f.Fertigstellen();
}

tSkriptSpeichern TaxonomieSktSchreiben(const tTaxonomie& t, const std::string& datei,
                                      const std::function<bool(const std::string&)>& ersetzen) {
    // tFassungen gets bare names and the two functions put the directory back in front. They refer
    // to the local verzeichnis, which is sound because fassungen does not outlive this call.
    const auto schnitt = datei.find_last_of('/');
    const std::string verzeichnis = schnitt == std::string::npos ? std::string() : datei.substr(0, schnitt + 1);
    const std::string name = datei.substr(schnitt == std::string::npos ? 0 : schnitt + 1);
    // The firm's script, in a shared program directory the user's copy of it: asks
    // once for the user-data directory, and writes nothing without one.
    const std::string ziel = FirmendateiSchreibname(datei);
    // Stops before any version is read or kept.
    if (ziel.empty()) return tSkriptSpeichern::Fehler;
    tFassungen fassungen(
        std::string(TaxonomieProtokollName),
        [&verzeichnis](const std::string& n) { return DateinameWieAufPlatteUtf8(FirmendateiLesename(verzeichnis + n)); },
        [&verzeichnis](const std::string& n) {
            return DateinameWieAufPlatteUtf8(FirmendateiSchreibname(verzeichnis + n));
        });
    const std::string neu = TaxonomieSktText(t);
    const std::optional<std::string> alt = fassungen.Lesen(name);
    // With no earlier script, or one with the same text, there is nothing to ask and nothing to
    // keep.
    if (alt && *alt != neu) {
        // The script may hold lines written by hand, or a version from elsewhere: it is
        // replaced only when the user agrees, and that version is kept for good. The
        // view's own earlier version is kept too, in one place.
        const bool vonHand = !fassungen.Eigen(name, *alt);
        const std::int32_t generation = fassungen.FreieGeneration(name);
        // Generation 0 means there is no free name for the old version, so the save ends before
        // the user is asked.
        if (generation == 0) return tSkriptSpeichern::Fehler;
        // The question names the file replaced: the user's copy, not the shipped one.
        if (vonHand && !(ersetzen && ersetzen("Die Datei " + ziel +
                                              " wurde nicht von der E-Bilanz-Zuordnung geschrieben oder seither von "
                                              "Hand ge\xE4ndert. Soll sie ersetzt werden? Die bisherige Fassung "
                                              "bleibt als " +
                                              AltName(name, generation) + " erhalten.")))
            return tSkriptSpeichern::Behalten;
        // The old version must be kept before the new one takes its place; if that fails, the
        // script stays as it was.
        if (!fassungen.Aufheben(name, generation, *alt, vonHand)) return tSkriptSpeichern::Fehler;
    }
    if (!fassungen.Ersetzen(name, neu)) return tSkriptSpeichern::Fehler;
    // Without its record the next save would ask again; the script itself is written.
    fassungen.ProtokollSchreiben();
    return tSkriptSpeichern::Geschrieben;
}

// Files are named after the code, so "is" gives "is.txt"; only the item "bs" goes by another name.
std::string FussnotenDateiname(const std::string& ausgabeverzeichnis, const tTaxonomieData& item) {
    return ausgabeverzeichnis + "/footnotes-txt/" + (item.Code == "bs" ? std::string("nt.taxReport") : item.Code) +
           ".txt";
}

// Compares the names of the script with the codes of the table in both directions. The comparison
// is exact, including case, and the maps serve only as sets for the look-up.
std::string EBilanzTaxVergleichText(const tTaxonomie& t) {
    std::string s;
    Zeile(s, "---------in Skript vorhanden, in Taxonomie.csv nicht vorhanden------------");
    std::unordered_map<std::string, bool> codes;
    for (const tTaxonomieData& p : t.Posten) codes.emplace(p.Code, true);
    for (const std::string& n : t.Lauf.Taxonomienamen)
        if (!codes.contains(n)) Zeile(s, n);
    Zeile(s, "");
    Zeile(s, "-------in Taxonomie.csv vorhanden, in Taxonomie.skt nicht vorhanden-------");
    std::unordered_map<std::string, bool> namen;
    for (const std::string& n : t.Lauf.Taxonomienamen) namen.emplace(n, true);
    for (std::int32_t p = 1; p <= t.Anzahl(); ++p)
        if (!namen.contains(t.Item(p).Code)) Zeile(s, t.Item(p).Code);
    return s;
}

std::string EBilanzBezeichnerListeText(const tTaxonomie& t) {
    std::string s;
    // Two blanks per level show the outline: a node on level 2 is indented by four.
    for (std::int32_t p = 1; p <= t.Anzahl(); ++p)
        Zeile(s, std::string(static_cast<std::size_t>(2 * t.Knotendaten(p).Ebene), ' ') + t.Item(p).Bezeichner);
    return s;
}

// Puts the name of the item as a comment above each "***sind" line whose code is known. The other
// lines are kept, except that they are cut to 255 characters and end in CR LF.
std::string TaxonomieSktMitBezeichnerText(const tTaxonomie& t, std::string_view skt, std::vector<std::string>& meldungen) {
    std::unordered_map<std::string, std::size_t> codes;
    for (std::size_t i = 0; i < t.Posten.size(); ++i) codes.emplace(t.Posten[i].Code, i);
    std::string s;
    bool imIf = false;
    std::size_t pos = 0;
    while (pos < skt.size()) {
        std::string z = LeseZeile(skt, pos);
        if (z.size() > 255) z.resize(255);
        const std::string gross = InGrossbuchstaben(z);
        // Keywords are compared in capitals. From an "***IF " line to the next "***END" or
        // "***ELS" line, unknown codes are passed over without a message.
        if (BeginntMit(gross, "***IF "))
            imIf = true;
        else if (BeginntMit(gross, "***END") || BeginntMit(gross, "***ELS"))
            imIf = false;
        if (BeginntMit(gross, "***SIND ")) {
            // The keyword with its blank is 8 characters long. The code is taken from the original
            // line, not the capitalised one, since the look-up heeds case; trailing blanks would
            // spoil the match.
            std::string code = z.substr(8);
            while (!code.empty() && code.back() == ' ') code.pop_back();
            if (const auto c = codes.find(code); c != codes.end())
                Zeile(s, "//" + t.Posten[c->second].Bezeichner);
            else if (!imIf)
                meldungen.push_back("Skript-Taxonomieangabe \"" + code + "\" ist nicht in Taxonomie.CSV enthalten.");
        }
        Zeile(s, z);
    }
    return s;
}

// The beeps mark the start, the finished comparison and the end. A failed write is noted in
// Meldungen and answered with false.
bool EBilanzTaxVergleich(tTaxonomie& t, const std::string& verzeichnis) {
    Piepton(500, 100);
    const std::string text = EBilanzTaxVergleichText(t);
    Piepton(750, 100);
    const std::string datei = Pfad(verzeichnis, "TAXVERGLEICH.TXT");
    const bool ok = TaxTextdateiSchreiben(datei, text);
    if (!ok) t.Meldungen.push_back(Schreibfehler(datei));
    Piepton(1000, 100);
    return ok;
}

bool EBilanzBezeichnerListe(tTaxonomie& t, const std::string& verzeichnis) {
    Piepton(500, 100);
    const std::string datei = Pfad(verzeichnis, "TAXBEZEICHNERLISTE.TXT");
    const bool ok = TaxTextdateiSchreiben(datei, EBilanzBezeichnerListeText(t));
    if (!ok) t.Meldungen.push_back(Schreibfehler(datei));
    Piepton(1000, 100);
    return ok;
}

// The result goes to a file of its own, so the script read here is not changed. Unknown codes add
// messages but do not make the call fail.
bool TaxonomieSktMitBezeichner(tTaxonomie& t, const std::string& verzeichnis) {
    Piepton(500, 100);
    std::string skt;
    const std::string quelle = DateinameWieAufPlatteUtf8(FirmendateiLesename(Pfad(verzeichnis, "TAXONOMIE.SKT")));
    // Without a readable script nothing is written, and an existing result file stays as it is.
    if (::access(quelle.c_str(), R_OK) != 0 || !Utf8DateiInSpeicherLaden(quelle, skt)) {
        t.Meldungen.push_back("Datei " + Pfad(verzeichnis, "TAXONOMIE.SKT") + " konnte nicht gelesen werden.");
        return false;
    }
    const std::string text = TaxonomieSktMitBezeichnerText(t, skt, t.Meldungen);
    const std::string datei = Pfad(verzeichnis, "Taxonomie-Bez.skt");
    const bool ok = TaxTextdateiSchreiben(datei, text);
    if (!ok) t.Meldungen.push_back(Schreibfehler(datei));
    Piepton(1000, 100);
    return ok;
}

}  // namespace km
