// The entries of a sheet: the bookings of the account gathered in date order, or taken
// straight from the class lists, and fetched ahead while the lines are written.
#include "processing/sheets/account_sheets_internal.h"


namespace km {

std::int32_t tKontoblatt::Tagesplatz(tDatumscode d) const {
    const tDatumscode a = Zeitraeume.JahrAnfang, e = Zeitraeume.JahrEnde;
    if (a > 0 && e >= a) d = std::clamp(d, a, e);
    const std::int32_t s = d % Tagesplaetze;
    return s < 0 ? s + Tagesplaetze : s;
}

bool tKontoblatt::BuchungEinordnen(const DirGlied* b, const tGegenstandsbuchung* g, std::uint8_t seite, int liste) {
    const std::int32_t platz = Tagesplatz(b->Datum);
    auto& index = tagesindex_[static_cast<std::size_t>(liste)];
    auto& kopf = kopf_[static_cast<std::size_t>(liste)];
    const auto neu = static_cast<std::int32_t>(eintraege_.size());
    tEintrag e{b, -1, seite};
    if (gegenstand_) gegenstaende_.push_back(g);
    if (kopf < 0) {
        eintraege_.push_back(e);
        kopf = neu;
        index[static_cast<std::size_t>(platz)] = neu;
        return true;
    }
    const tDatumscode erstes = eintraege_[static_cast<std::size_t>(kopf)].Buchung()->Datum;
    if (b->Datum < erstes) {
        e.Naechster = kopf;
        eintraege_.push_back(e);
        kopf = neu;
        if (platz != Tagesplatz(erstes)) index[static_cast<std::size_t>(platz)] = neu;
        return true;
    }
    std::int32_t anker = -1;
    std::int32_t s = platz;
    for (int n = 0; n < Tagesplaetze; ++n) {
        if (index[static_cast<std::size_t>(s)] >= 0) {
            anker = index[static_cast<std::size_t>(s)];
            break;
        }
        s = s == 0 ? Tagesplaetze - 1 : s - 1;
    }
    if (anker < 0) {
        Melden(tBlattergebnis::tMeldung::Fehler, "Grundlegender Speicherfehler in BuchungssatzInterpreter!");
        return false;
    }
    e.Naechster = eintraege_[static_cast<std::size_t>(anker)].Naechster;
    eintraege_.push_back(e);
    eintraege_[static_cast<std::size_t>(anker)].Naechster = neu;
    index[static_cast<std::size_t>(platz)] = neu;
    return true;
}

// The width BelegnummerAbtrennen would give, measured in place: every booking of
// the sheet passes here, and a copy of each text only to measure it cost more than
// writing the line.
void tKontoblatt::BelegMessen(const DirGlied* b) {
    const tBuchungstext text = b->Text();
    const std::size_t p = text.find('|');
    if (p == std::string_view::npos) return;
    const std::size_t q = text.find(')');
    if (q == std::string_view::npos || q >= p || p <= q + 2) return;
    std::size_t n = p - q - 2;
    if (text[q + 2] == ' ') --n;
    if (n > belegbreite_ && n < 20) belegbreite_ = n;
}

bool tKontoblatt::BlattFilter(const DirGlied* b) const {
    if (!DatumImZeitraum(b->Datum, false)) return false;
    const tDatumscode letzter = std::min(Zeitraeume.LetztesBuchungsdatum, Zeitraeume.ZeitraumEnde);
    if (b->Datum == letzter) {
        const tBuchungstext text = b->Text();
        if (text.find("(NLBT)") != std::string::npos) {
            // away from the run the program log is off (the loop starts only then)
            if (!puffer_) LogdateiSchreiben(text);
            return false;
        }
    }
    return true;
}

void tKontoblatt::Reservieren(std::size_t n) {
    if (puffer_ && vorgaben_.Eintragsbedarf) vorgaben_.Eintragsbedarf(n);
    eintraege_.reserve(n);
}

// Room for every booking the index lists for the account, so that the entries of a
// large sheet are not moved again and again while they grow.
void tKontoblatt::EintraegeVorbereiten() {
    const tKontoblattindex& x = Index();
    std::size_t n = 0;
    for (std::size_t k = 0; k < x.Anzahl.size(); ++k) n += x.Eintraege(k, konto_);
    Reservieren(n);
}

// The same for a VAT account, whose bookings the index does not list: counted in
// the class lists it walks. A list grown by doubling held up to twice its entries,
// and a VAT account's sheet is among the largest.
void tKontoblatt::UstEintraegeVorbereiten(std::initializer_list<Buchungsarten> klassen) {
    const tKontoblattindex& x = Index();
    tHaelftenmerker haelfte;
    std::size_t n = 0;
    for (Buchungsarten klasse : klassen)
        for (const DirGlied* b = x.Koepfe[static_cast<std::size_t>(KlasseIndex(klasse))]; b; b = b->Naechster())
            if (KontoBetrifft(*b, konto_, haelfte)) ++n;
    Reservieren(n);
}

void tKontoblatt::Weiter(int i) {
    if (strom_) {
        const auto l = static_cast<std::size_t>(i);
        Vorruecken(quellen_[l][static_cast<std::size_t>(wahl_[l])], i);
        wahl_[l] = Waehlen(i);
        return;
    }
    zeiger_[static_cast<std::size_t>(i)] = Aktuell(i).Naechster;
    VorausHolen(i);
}

// The line after the current one of list 0 is of the same day.
bool tKontoblatt::NaechsterAmSelbenTag() {
    if (!strom_) {
        const tEintrag& jetzt = eintraege_[static_cast<std::size_t>(zeiger_[0])];
        return jetzt.Naechster >= 0 &&
               eintraege_[static_cast<std::size_t>(jetzt.Naechster)].Buchung()->Datum == jetzt.Buchung()->Datum;
    }
    // every other source's next entry is of that day or later, and so is the one
    // after the current entry in its own source
    const auto w = static_cast<std::size_t>(wahl_[0]);
    const tDatumscode tag = quellen_[0][w].Buchung->Datum;
    for (int s = 0; s < quellenzahl_[0]; ++s) {
        const tQuelle& q = quellen_[0][static_cast<std::size_t>(s)];
        if (static_cast<std::size_t>(s) != w && q.Buchung && q.Buchung->Datum == tag) return true;
    }
    tQuelle danach = quellen_[0][w];
    Vorruecken(danach, 0);
    return danach.Buchung && danach.Buchung->Datum == tag;
}

// The source's next entry for the list.
void tKontoblatt::Vorruecken(tQuelle& q, int liste) {
    q.Buchung = nullptr;
    if (ganzerWeg_) {
        for (const DirGlied* b = q.Weg; b; b = b->Naechster()) {
            // KontoBetrifft from the table; the sheet's period last, since it filters
            // least (the three tests ask nothing that changes while the loop runs)
            if (b->Soll != konto_ && b->Haben != konto_) {
                if (b->Mwstart == tU::Null) continue;
                const auto art = static_cast<std::size_t>(b->Mwstart);
                const int h = haelfte_(b->Datum);
                if (!(art < Mwstarten ? empfaenger_[static_cast<std::size_t>(h)][art]
                                      : MwstEmpfaenger(konto_, b->Mwstart, h)))
                    continue;
            }
            const int seite = UstSeite(q.Art, b);
            if (seite < 0 || !ListeNimmt(liste, seite) || !BlattFilter(b)) continue;
            q.Buchung = b;
            q.Seite = static_cast<std::uint8_t>(seite);
            q.Weg = b->Naechster();
            return;
        }
        q.Weg = nullptr;
        return;
    }
    for (;;) {
        // a booking on both sides of the account: its credit entry, then its debit one
        if (q.Offen) {
            const DirGlied* b = q.Offen;
            if (q.Schritt == 0) {
                q.Schritt = 1;
                if (b->Haben == konto_ && ListeNimmt(liste, 1)) {
                    q.Buchung = b;
                    q.Seite = 1;
                    return;
                }
            }
            q.Offen = nullptr;
            if (b->Soll == konto_ && ListeNimmt(liste, 0)) {
                q.Buchung = b;
                q.Seite = 0;
                return;
            }
        }
        if (q.Plaetze.Ende()) return;
        if (!q.VorausRecord.Ende()) __builtin_prefetch(q.VorausSatz(q.VorausRecord.Naechster()));
        if (!q.VorausText.Ende()) __builtin_prefetch(q.VorausTextsatz(q.VorausText.Naechster())->Textablage());
        const DirGlied* b = q.Satz(q.Plaetze.Naechster());
        if (!BlattFilter(b)) continue;
        q.Offen = b;
        q.Schritt = 0;
    }
}

// The source with the earliest next entry of the list, the first one on a tie; -1
// when all are done.
int tKontoblatt::Waehlen(int liste) const {
    const auto& quellen = quellen_[static_cast<std::size_t>(liste)];
    int w = -1;
    for (int s = 0; s < quellenzahl_[static_cast<std::size_t>(liste)]; ++s) {
        const DirGlied* b = quellen[static_cast<std::size_t>(s)].Buchung;
        if (b && (w < 0 || b->Datum < quellen[static_cast<std::size_t>(w)].Buchung->Datum)) w = s;
    }
    return w;
}

void tKontoblatt::VorausHolen(int i) {
    RecordHolen(i);
    TextHolen(i);
}

void tKontoblatt::RecordHolen(int i) {
    std::int32_t& v = voraus_[static_cast<std::size_t>(i)];
    if (v < 0) return;
    const tEintrag& e = eintraege_[static_cast<std::size_t>(v)];
    __builtin_prefetch(e.Buchung());
    v = e.Naechster;
}

void tKontoblatt::TextHolen(int i) {
    std::int32_t& v = vorausText_[static_cast<std::size_t>(i)];
    if (v < 0) return;
    const tEintrag& e = eintraege_[static_cast<std::size_t>(v)];
    TextVorholen(e.Buchung());
    v = e.Naechster;
}

}  // namespace km
