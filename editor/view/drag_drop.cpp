// Drag and drop of the block between views and onto other controls, and files dropped
// on the host window. While a block is dragged its text also lies in a file of its
// own, in a directory made for this drag alone and removed afterwards.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "base/text/code_pages.h"
#include "editor/editor.h"
#include "forms/backend.h"
#include "forms/language.h"

namespace km {

namespace {

tUmschaltzustand TastaturJetzt(tUmschaltzustand ersatz) {
    return Fensterschicht ? Fensterschicht->Umschalttasten() : ersatz;
}

bool Namenszeichen(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return c == 196 || c == 214 || c == 220 || c == 223 || c == 228 || c == 246 || c == 252;
}

// A directory only this process can use, in the system's directory for temporary
// files (internal text); empty when it cannot be made.
std::string PrivatesVerzeichnisAnlegen() {
    const char* tmp = std::getenv("TMPDIR");
    std::string basis = tmp && *tmp ? tmp : "/tmp";
    if (basis.back() != '/') basis += '/';
    std::string muster = basis + "kalmoren-ziehen-XXXXXX";
    if (!::mkdtemp(muster.data())) return {};
    return DateinameAusUtf8(muster);
}

}  // namespace

std::string TEditor::ZiehdateinameBilden(std::string_view text, std::int32_t laenge) const {
    std::string endung = ".txt";
    if (Dokument) {
        const tDateinamenteile teile = DateinameZerlegen(Dokument->Dateiname);
        if (!teile.Endung.empty()) endung = teile.Endung;
    }
    std::string name;
    if (laenge < 1) {
        const auto jetzt = std::chrono::system_clock::now().time_since_epoch();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(jetzt).count();
        name = "d" + std::to_string(ms / 60000 % 60) + std::to_string(ms / 1000 % 60) + std::to_string(ms % 1000) +
               ".tmp";
    } else {
        bool dach = false;
        const auto grenze = std::min<std::size_t>(static_cast<std::size_t>(laenge), text.size());
        for (std::size_t i = 0; i < grenze && name.size() < 26; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == ' ') {
                if (name.empty() || name.back() == '_') continue;
                if (!dach && name.size() > 13) {
                    name += '^';
                    dach = true;
                } else {
                    name += '_';
                }
            } else if (Namenszeichen(c)) {
                name += static_cast<char>(c);
            }
        }
        name += endung;
    }
    std::string verzeichnis = Ziehverzeichnis;
    if (!verzeichnis.empty() && verzeichnis.back() != '/') verzeichnis += '/';
    return verzeichnis + name;
}

TEditorPos TEditor::ZiehpositionAusPunkt(std::int32_t x, std::int32_t y, bool spalteVermindern) const {
    std::int32_t zeile = 1;
    std::int32_t spalte = 1;
    FensterpositionAusPunkt(x, ClienthoeheLesen() - y, zeile, spalte);
    if (spalteVermindern && spalte > 1) --spalte;
    TEditorPos pos;
    pos.Zeile = std::clamp(Zeilennummer + zeile - Fensterzeile, 1, std::max(Dokument->Zeilenanzahl, 1));
    pos.Spalte = std::clamp(Spalte + spalte - Fensterspalte, 1, MaxSpalte);
    return pos;
}

void TEditor::ZiehdateiLoeschen() {
    if (Ziehaufraeumer) Ziehaufraeumer->AktivSetzen(false);
    if (!Ziehdateiname.empty()) ::unlink(DateinameZuUtf8(Ziehdateiname).c_str());
    Ziehdateiname.clear();
    // Only an empty directory goes: nothing but the drag's file was ever put there.
    if (!Ziehverzeichnis.empty()) ::rmdir(DateinameZuUtf8(Ziehverzeichnis).c_str());
    Ziehverzeichnis.clear();
}

void TEditor::ZiehenBeginnen() {
    if (!Dokument) return;
    ZiehquelleNurLesen = NurLesenPruefen();
    ZiehenStarten(*this);
    tTextblock block;
    if (!BlockAlsText(block)) return;
    // A file left by an earlier drag that ended without a drop goes now.
    ZiehdateiLoeschen();
    Ziehverzeichnis = PrivatesVerzeichnisAnlegen();
    const auto laenge = static_cast<std::int32_t>(block.size());
    if (Ziehverzeichnis.empty()) {
        FehlerZeigen(Sprachtext(180) + ": " + ZiehdateinameBilden(block, laenge));
        return;
    }
    Ziehdateiname = ZiehdateinameBilden(block, laenge);
    if (!PufferSchreiben(Ziehdateiname, block)) FehlerZeigen(Sprachtext(180) + ": " + Ziehdateiname);
}

void TEditor::BeiZiehenUeber(tSteuerelement* quelle, std::int32_t x, std::int32_t y, tZiehstatus status,
                             bool& annehmen) {
    ZiehenUeber(quelle, x, y, status, annehmen);
}

void TEditor::ZiehenUeber(tSteuerelement* quelle, std::int32_t x, std::int32_t y, tZiehstatus status,
                          bool& annehmen) {
    GezogenUeber = true;
    annehmen = false;
    if (!Dokument || !Cursorzeile || NurLesenLesen() || status == tZiehstatus::Austritt) return;
    annehmen = x > 0 && x <= ClientbreiteLesen() && y >= 0 && y < ClienthoeheLesen();
    NachVorneHolen();
    if (OnZiehenUeber) OnZiehenUeber(*this, quelle, x, ClienthoeheLesen() - y, status, annehmen);
    if (!annehmen) return;
    const bool kopieren = quelle != this || (TastaturJetzt(LetzteUmschaltung) & ssCtrl);
    Ziehvorgang.Cursor = kopieren ? tZiehcursor::Mehrfach : tZiehcursor::Einzeln;
    const TEditorPos pos = ZiehpositionAusPunkt(x, y, true);
    if (pos == Ablageposition) return;
    GeheZuOhneBlock(pos);
    Ablageposition = pos;
}

void TEditor::BeiAblegen(tSteuerelement* quelle, std::int32_t x, std::int32_t y) {
    Ablegen(quelle, x, y);
}

void TEditor::Ablegen(tSteuerelement* quelle, std::int32_t x, std::int32_t y) {
    if (quelle) tEditorControl::BeiAblegen(quelle, x, y);
    if (!Dokument || !Cursorzeile) return;
    TEditorPos pos = ZiehpositionAusPunkt(x, y, true);
    ZeichnenSperren();
    const bool bleibendGesetzt = !OptionGesetzt(eoPersistentBlocks);
    if (bleibendGesetzt) Dokument->EditOptions |= eoPersistentBlocks;
    pos.Spalte = std::min(pos.Spalte, Zeilenlaenge(ZeileNachNummer(pos.Zeile)) + 1);
    GeheZu(pos);
    if (!quelle) {
        BlockgrenzenLoeschen();
        const tUmschaltzustand u = TastaturJetzt(LetzteUmschaltung) & (ssShift | ssCtrl | ssAlt);
        AbgelegtesEinfuegen(AbgelegterDateiname, u == ssShift, u == (ssShift | ssCtrl));
    }
    if (bleibendGesetzt) Dokument->EditOptions &= ~eoPersistentBlocks;
    ZeichnenFreigeben();
}

void TEditor::DateiFallengelassen(const std::string& name) {
    // The window layer gives no point for a file dropped on the host window: it lands
    // at the cursor. A read-only text takes no drop.
    if (!Dokument || !Cursorzeile || NurLesenLesen()) return;
    AbgelegterDateiname = name;
    const std::int32_t x = SpalteLinks(Fensterspalte + 1);
    const std::int32_t y = ZeilenOben(Fensterzeile) + std::max(Zeichenhoehe / 2, 0);
    Ablegen(nullptr, x, y);
}

void TEditor::AbgelegtesEinfuegen(const std::string& text, bool alsName, bool alsText) {
    if (!alsName && !alsText) {
        DateiEinfuegen(text);
        return;
    }
    if (text.empty() || NurLesenPruefen()) return;
    std::string einfuegen = text;
    if (alsName) {
        const tDateinamenteile teile = DateinameZerlegen(text);
        einfuegen = teile.Name + teile.Endung;
    }
    if (BlockUeberschreiben()) MarkiertenBlockLoeschen();
    TextAnCursorEinfuegen(einfuegen, EinfuegungMarkieren());
}

void TEditor::BeiZiehenEnde(tSteuerelement* ziel, std::int32_t x, std::int32_t y) {
    ZiehenBeenden(ziel, x, y);
}

void TEditor::ZiehenBeenden(tSteuerelement* ziel, std::int32_t x, std::int32_t y) {
    if (!ziel || !Dokument) return;
    if (!GezogenUeber) {
        MausLosgelassen(tMaustaste::mbRight, DruckUmschaltung, x, y);
        return;
    }
    if (ziel == this) {
        // A drop on a line strictly inside the block leaves everything as it is.
        const TEditorPos pos = ZiehpositionAusPunkt(x, y, false);
        if (BlockpositionErmitteln(ZeileNachNummer(pos.Zeile), pos.Spalte) == ipWithinICB) return;
        if (ZiehquelleNurLesen || (TastaturJetzt(LetzteUmschaltung) & ssCtrl))
            BlockKopieren();
        else
            BlockVerschieben();
    } else if (auto* editor = dynamic_cast<TEditor*>(ziel)) {
        BlockInEditorKopieren(*editor);
    }
    // The file goes a moment later, so a program that took its name can still read it.
    if (Ziehaufraeumer && !Ziehdateiname.empty()) {
        Ziehaufraeumer->IntervallSetzen(100);
        Ziehaufraeumer->AktivSetzen(true);
    } else {
        ZiehdateiLoeschen();
    }
}

}  // namespace km
