// The lines of a sheet: a booking's text with its class letter, counter account and
// voucher number, its amount, the running balance, and lines handed on in batches.
#include "processing/sheets/account_sheets_internal.h"


namespace km {

namespace {

// False when the text has another shape; the general way then gives the line.
// `abtrennen`: the voucher number with its '|' goes out of the text.
bool TextZerlegen(std::string_view t, bool abtrennen, tTextteile& teile) {
    const std::size_t p = t.find('(');
    const std::size_t q = t.find(')');
    if (p == std::string_view::npos || q == std::string_view::npos || q < p) return false;
    teile.VorMarke = t.substr(0, p + 1);
    teile.VorKlammer = t.substr(p + 1, q - p - 1);
    teile.AbKlammer = t.substr(q);
    teile.Rest = {};
    teile.Beleg = {};
    const std::size_t r = t.find('|');
    // a '|' before the ')' or right after it: no voucher number and nothing cut
    if (r == std::string_view::npos || r < q + 2) return true;
    teile.Beleg = t.substr(q + 2, r - q - 2);
    if (!teile.Beleg.empty() && teile.Beleg[0] == ' ') teile.Beleg.remove_prefix(1);
    if (abtrennen) {
        teile.AbKlammer = t.substr(q, 2);
        teile.Rest = t.substr(r + 1);
    }
    return true;
}

}  // namespace

// Sets lines another sheet of the account worked out and handed on.
void tKontoblatt::ZeilenSetzen(const std::vector<tBlattzeile>& zeilen, std::size_t belegbreite) {
    const double betrag = betrag_;
    const std::size_t breite = belegbreite_;
    belegbreite_ = belegbreite;
    // The records and texts of the lines lie scattered over the journal and were
    // read last on another worker, if at all: the record some lines ahead and the
    // text of a nearer one are fetched while this line is set.
    for (std::size_t n = 0; n < zeilen.size() && n < Vorausabstand; ++n) __builtin_prefetch(zeilen[n].Buchung);
    for (std::size_t n = 0; n < zeilen.size() && n < Textabstand; ++n) TextVorholen(zeilen[n].Buchung);
    for (std::size_t k = 0; k < zeilen.size(); ++k) {
        const tBlattzeile& z = zeilen[k];
        if (k + Vorausabstand < zeilen.size()) __builtin_prefetch(zeilen[k + Vorausabstand].Buchung);
        if (k + Textabstand < zeilen.size()) TextVorholen(zeilen[k + Textabstand].Buchung);
        betrag_ = z.Betrag;
        if (z.Art == tBlattzeile::tArt::Erfolg) {
            ErfolgszeileSchreiben(z.Buchung);
            continue;
        }
        const tEintrag e{z.Buchung, -1, z.Seite};
        if (z.Satz)
            BuchungszeileSchreiben(e, nullptr, SatztextFuer(MwstFaktor(z.Buchung->Datum, z.Buchung->Mwstart)),
                                   z.Art == tBlattzeile::tArt::UstErfolg);
        else
            BuchungszeileSchreiben(e, nullptr, "", z.Art == tBlattzeile::tArt::UstErfolg);
        if (z.Zeigen) ZwischenstandDrucken(z.Seite, z.Stand);
        Zeilenende();
    }
    betrag_ = betrag;
    belegbreite_ = breite;
}

// The line being worked out: everything but its end is known.
void tKontoblatt::ZeileMerken(const DirGlied* b, std::uint8_t seite, tBlattzeile::tArt art, bool satz) {
    merk_ = tBlattzeile{};
    merk_.Buchung = b;
    merk_.Betrag = betrag_;
    merk_.Seite = seite;
    merk_.Art = art;
    merk_.Satz = satz;
}

void tKontoblatt::ZeileAbgeben() {
    stapel_.push_back(merk_);
    if (stapel_.size() < vorgaben_.Stapelzeilen) return;
    // The first batches are set here: most sheets are set sooner by their own worker
    // than handed around, and the workers set other sheets meanwhile.
    if (selbstGesetzt_ < EigeneStapel) {
        ++selbstGesetzt_;
        StapelLeeren();
        return;
    }
    // what the sheet wrote before goes first
    puffer_->Leeren();
    vorgaben_.Zeilenabgabe(stapel_, belegbreite_);
    stapel_.clear();
}

// The lines not handed on are set here, before anything after them.
void tKontoblatt::StapelLeeren() {
    if (stapel_.empty()) return;
    ZeilenSetzen(stapel_, belegbreite_);
    stapel_.clear();
}

bool tKontoblatt::LeereZeile(int i) {
    if (!Aktiv()) return true;
    if (i == 0)
        LeereSollSpalte();
    else if (T_)
        Zeilenende();
    return true;
}

void tKontoblatt::KlassenmarkeEinfuegen(std::string& text, char marke) {
    const std::size_t p = text.find('(');
    text.insert(p == std::string::npos ? 0 : p + 1, 1, marke);
}

void tKontoblatt::VorKlammerEinfuegen(std::string& text, const std::string& g) {
    const std::size_t p = text.find(')');
    text.insert(p == std::string::npos ? 0 : p, g);
}

// The voucher column of an account that shows voucher numbers.
void tKontoblatt::BelegspalteSchreiben(std::string_view beleg) {
    if (belegbreite_ == 0 || !InMenge(konto_, Menge::BELEGNUMMERKONTEN)) return;
    zeile_ += beleg;
    if (beleg.size() < belegbreite_) zeile_.append(belegbreite_ - beleg.size(), ' ');
    zeile_ += "  ";
}

// The counter-account note: blank, the counter account, the VAT letter or the
// VAT text.
void tKontoblatt::GegenvermerkBilden(const DirGlied* b, std::string_view mwsttext, bool kennbuchstabe) {
    std::string& g = gegen_;
    g.assign(1, ' ');
    g += KontoKurzzeichen(Gegenkonto(b));
    if (!mwsttext.empty())
        g += ' ';
    else if (kennbuchstabe && b->Mwstart != tU::Null) {
        if (const char c = MwstKennbuchstabe(b->Mwstart)) g += c;
    }
    g += mwsttext;
}

// The text with the class letter and the counter-account note set in.
void tKontoblatt::TeileAnhaengen(const tTextteile& teile, char marke) {
    zeile_ += teile.VorMarke;
    zeile_ += marke;
    zeile_ += teile.VorKlammer;
    zeile_ += gegen_;
    zeile_ += teile.AbKlammer;
    zeile_ += teile.Rest;
}

void tKontoblatt::BuchungszeileSchreiben(const tEintrag& e, const tGegenstandsbuchung* g, std::string_view mwsttext,
                                         bool erfolg) {
    if (!Aktiv()) return;
    const DirGlied* b = e.Buchung();
    mwsttext = mwsttext.substr(0, 120);
    // the text column: voucher number first where the account shows it, cut to
    // P_ - 1 characters and filled to P_
    const std::size_t anfang = zeile_.size();
    const tBuchungstext volltext = b->Text();
    tTextteile teile;
    if (!gegenstand_) GegenvermerkBilden(b, mwsttext, Mwstkonto(0, tU::Voll, 0) != 0);
    // The pieces serve where neither the class letter nor the note brings a ')'
    // or '|' of its own, which would change where the voucher number is looked for.
    if (!gegenstand_ && b->Buchungsart != ')' && b->Buchungsart != '|' &&
        gegen_.find_first_of(")|") == std::string::npos && TextZerlegen(volltext, true, teile)) {
        BelegspalteSchreiben(teile.Beleg);
        TeileAnhaengen(teile, b->Buchungsart);
    } else {
        std::string& text = text_;
        text.assign(volltext.Sicht());
        if (!gegenstand_) {
            KlassenmarkeEinfuegen(text, b->Buchungsart);
            VorKlammerEinfuegen(text, gegen_);
        } else {
            const std::size_t a = text.find('['), z = text.find(']');
            if (a != std::string::npos && z != std::string::npos && z > a) text.erase(a, z - a + 1);
        }
        const std::string beleg = BelegnummerAbtrennen(text, true);
        BelegspalteSchreiben(beleg);
        zeile_ += text;
    }
    if (P_ >= 1 && zeile_.size() - anfang > static_cast<std::size_t>(P_ - 1))
        zeile_.resize(anfang + static_cast<std::size_t>(P_ - 1));
    if (static_cast<std::int64_t>(zeile_.size() - anfang) < P_)
        zeile_.append(anfang + static_cast<std::size_t>(P_) - zeile_.size(), ' ');
    const int seite = e.Seite();
    if (erfolg) {
        double a = betrag_;
        if ((Aufwand() && b->Haben == konto_) || (Ertrag() && b->Soll == konto_)) a = -a;
        Betrag(D_, Gedruckt(a));
    } else if (!g) {
        Betrag(D_ + seite * BSB_, Gedruckt(betrag_));
    } else {
        Text(Mengentext(G_ + seite * MSB_, std::fabs(g->Menge())) + " ");
        if (seite == 0) Text(Leerfeld(MSB_));
        Betrag(D_ + seite * BSB_, Gedruckt(betrag_));
    }
}

void tKontoblatt::ZwischenstandSchreiben(int i, int seite) {
    if (!Aktiv() || !vorgaben_.Zwischenstand || T_) return;
    bool zeigen = true;
    if (vorgaben_.ZwischenstandTag && !ListeLeer(0) && NaechsterAmSelbenTag()) zeigen = false;
    (void)i;
    zwischenstand_.Addieren(seite == 0 ? betrag_ : -betrag_);
    if (!zeigen) return;
    const double z = zwischenstand_.Wert();
    if (stapeln_) {
        merk_.Zeigen = true;
        merk_.Stand = z;
        return;
    }
    ZwischenstandDrucken(seite, z);
}

void tKontoblatt::ZwischenstandDrucken(int seite, double z) {
    Betrag((seite == 0 ? D_ + 1 : 0) + D_ + 1, Gedruckt(std::fabs(z)));
    Text(SollHabenKennung(z));
}

void tKontoblatt::ZeileAbschliessen(int seite) {
    if (seite == 0) {
        sollSumme_.Addieren(betrag_);
        sollZug_.Addieren(betrag_);
        JahreswertSetzen(Jahresspalte::SOLLZUG, sollZug_.Wert());
    } else {
        habenSumme_.Addieren(betrag_);
        habenZug_.Addieren(betrag_);
        JahreswertSetzen(Jahresspalte::HABENZUG, habenZug_.Wert());
    }
    if (!Aktiv()) return;
    if (T_ && seite == 0)
        Text(trenner_);
    else if (stapeln_)
        ZeileAbgeben();
    else
        Zeilenende();
}

bool tKontoblatt::BestandszeileSchreiben(int i) {
    if (ListeLeer(i)) return LeereZeile(i);
    const tEintrag& e = Aktuell(i);
    const DirGlied* b = e.Buchung();
    betrag_ = b->Betrag;
    if (InMenge(konto_, Menge::MWSTKONTEN) && Mwstkonto(0, tU::Voll, haelfte_(b->Datum)) != 0) {
        betrag_ = Netto(b->Rappenrundung, b->Betrag, MwstFaktor(b->Datum, b->Mwstart));
        if (FaktorFehlt()) return false;
    }
    const tGegenstandsbuchung* g = EintragGegenstand(zeiger_[static_cast<std::size_t>(i)]);
    if (stapeln_)
        ZeileMerken(b, e.Seite(), tBlattzeile::tArt::Bestand, false);
    else
        BuchungszeileSchreiben(e, g, "", false);
    ZwischenstandSchreiben(i, e.Seite());
    ZeileAbschliessen(e.Seite());
    if (g) {
        const double q = g->Menge();
        if (q >= 0.0005)
            mengeZu_ += q;
        else
            mengeAb_ += std::fabs(q);
    }
    Weiter(i);
    return true;
}

std::string tKontoblatt::Satztext(double faktor) {
    const double satz = (faktor - 1.0) * 100.0;
    const double ganz = std::trunc(satz);
    const double rest = satz - ganz;
    if (rest > 0.05 && rest < 0.95) {
        const auto zehntel = static_cast<long long>(std::llround(rest * 10.0));
        return std::to_string(static_cast<long long>(ganz)) + "," + std::to_string(zehntel) + "%";
    }
    std::string t = std::to_string(std::llround(satz));
    if (t.size() < 2) t.insert(0, 2 - t.size(), ' ');
    return t + "%";
}

// Satztext of the factor of the line before, as long as the factor stays: a VAT
// account lists every booking of the year at one of a few rates.
const std::string& tKontoblatt::SatztextFuer(double faktor) {
    if (!satzGemerkt_ || faktor != satzFaktor_) {
        satzText_ = Satztext(faktor);
        satzFaktor_ = faktor;
        satzGemerkt_ = true;
    }
    return satzText_;
}

bool tKontoblatt::UstZeileSchreiben(int i, bool erfolg) {
    if (ListeLeer(i)) return LeereZeile(i);
    const tEintrag& e = Aktuell(i);
    const DirGlied* b = e.Buchung();
    const auto art = erfolg ? tBlattzeile::tArt::UstErfolg : tBlattzeile::tArt::Ust;
    MwstZaehlen(b->Datum);
    if (!InMenge(b->Soll, Menge::UMSATZSTEUERKONTEN) && !InMenge(b->Haben, Menge::UMSATZSTEUERKONTEN)) {
        const double f = MwstFaktor(b->Datum, b->Mwstart);
        betrag_ = b->Betrag - Netto(b->Rappenrundung, b->Betrag, f);
        if (FaktorFehlt()) return false;
        if (stapeln_)
            ZeileMerken(b, e.Seite(), art, true);
        else
            BuchungszeileSchreiben(e, nullptr, SatztextFuer(f), erfolg);
    } else {
        betrag_ = b->Betrag;
        if (stapeln_)
            ZeileMerken(b, e.Seite(), art, false);
        else
            BuchungszeileSchreiben(e, nullptr, "", erfolg);
    }
    ZwischenstandSchreiben(i, e.Seite());
    ZeileAbschliessen(e.Seite());
    Weiter(i);
    return true;
}

void tKontoblatt::ErfolgszeileSchreiben(const DirGlied* b) {
    if (!Aktiv()) return;
    const bool abtrennen = !InMenge(konto_, Menge::BELEGNUMMERKONTEN);
    GegenvermerkBilden(b, {}, Mwstkonto(0, tU::Voll, haelfte_(b->Datum)) != 0);
    const std::size_t anfang = zeile_.size();
    const tBuchungstext volltext = b->Text();
    tTextteile teile;
    // The voucher number goes before the inserts here, so only a class letter ')'
    // would move what the note is put before.
    if (b->Buchungsart != ')' && TextZerlegen(volltext, abtrennen, teile)) {
        TeileAnhaengen(teile, b->Buchungsart);
    } else {
        std::string& text = text_;
        text.assign(volltext.Sicht());
        if (abtrennen) BelegnummerAbtrennen(text, true);
        KlassenmarkeEinfuegen(text, b->Buchungsart);
        VorKlammerEinfuegen(text, gegen_);
        zeile_ += text;
    }
    if (P_ >= 1 && zeile_.size() - anfang > static_cast<std::size_t>(P_ - 1))
        zeile_.resize(anfang + static_cast<std::size_t>(P_ - 1));
    Betrag(P_ + D_ - static_cast<int>(zeile_.size() - anfang), Gedruckt(betrag_));
    Zeilenende();
}

std::string BelegnummerAbtrennen(std::string& text, bool entfernen) {
    std::string beleg;
    const std::size_t p = text.find('|');
    if (p == std::string::npos) return beleg;
    const std::size_t q = text.find(')');
    if (q == std::string::npos || q >= p) return beleg;
    if (p > q + 2) beleg = text.substr(q + 2, p - q - 2);
    if (!beleg.empty() && beleg[0] == ' ') beleg.erase(0, 1);
    if (entfernen && p + 1 > q + 2) text.erase(q + 2, p - q - 1);
    return beleg;
}

}  // namespace km
