// The editor in a shown window on the Qt backend (offscreen unless QT_QPA_PLATFORM says
// otherwise), driven through key events as the window system delivers them:
//
// - loading a 10 MB file of 160,000 booking lines, and beside it its floor, the file read
//   into memory;
// - a full repaint of the window (the window system asks for the whole area);
// - one caret blink;
// - a key typed at the end of the 10 MB file, painted, and beside it its floor, the
//   character handed to the editor's input with no event and painting held back;
// - Page Down through the 10 MB file, painted;
// - a key typed at the start of one long paragraph without blanks in the soft-wrapping
//   editor (50,000 and 200,000 characters, wrap columns 70 and 8);
// - the bookkeeping editor on a booking file of 146,000 lines (about 10 MB): its window
//   made, the file loaded, the window shown and painted, beside the file read into
//   memory; a key typed at its end, painted, beside the bare insert.
//
// Each case runs several repetitions; the "_min" line is the best of them, the figure
// to read on a machine that others share. scripts/bench.sh --micro runs it with the other
// benchmarks; alone: cmake --build build/bench --target editor_bench, then
// build/bench/bench/editor_bench (--benchmark_filter=... picks cases).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "accounts/chart/chart_loader.h"
#include "base/frontend.h"
#include "base/initialisation.h"
#include "bookeditor/colouring/syntax_colouring.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "base/text/code_pages.h"
#include "editor/initialisation.h"
#include "editor/general/notm_editor.h"
#include "forms/initialisation.h"
#include "forms/qt/qt_backend.h"
#include "forms/services.h"
#include "quiet_frontend.h"
#include "small_firm.h"

namespace {

namespace fs = std::filesystem;
using namespace km;

// The last editor class below the bookkeeping editor; the bench may fix the wrap column.
class TBankEditor : public TNotMEditor {
  public:
    using TNotMEditor::TNotMEditor;
    std::uint8_t FesteSpalte = 0;
    void VorUmbruch(PLine zeile) override {
        TNotMEditor::VorUmbruch(zeile);
        if (FesteSpalte) Umbruchspalte = FesteSpalte;
    }
    void WeitereAnsichtOeffnen() override {}
};

fs::path Arbeitsverzeichnis;

std::string Dateiname(const std::string& name) {
    return (Arbeitsverzeichnis / name).string();
}

// 160,000 booking lines of 62 to 68 characters: about 10 MB.
const std::string& GrosseDatei() {
    static const std::string name = [] {
        const std::string pfad = Dateiname("gross.txt");
        std::string inhalt;
        inhalt.reserve(11'000'000);
        char zeile[128];
        for (int i = 0; i < 160'000; ++i) {
            std::snprintf(zeile, sizeof zeile, "%02d.%02d.24 %4d %4d %9d,%02d Rechnung %06d Kunde %05d Text%s\r\n",
                          1 + i % 28, 1 + i % 12, 1000 + i % 8000, 8400 + i % 97, (i * 7919) % 1'000'000, i % 100, i,
                          i % 50'000, i % 6 == 0 ? " mit Zusatz" : "");
            inhalt += zeile;
        }
        std::ofstream(pfad, std::ios::binary) << inhalt;
        return pfad;
    }();
    return name;
}

// The file read as the editor reads it: its size asked first, then read in pieces into
// memory taken once.
std::string Einlesen(const std::string& name) {
    std::ifstream datei(name, std::ios::binary);
    datei.seekg(0, std::ios::end);
    const std::streamoff groesse = datei.tellg();
    datei.seekg(0, std::ios::beg);
    std::string inhalt;
    if (groesse > 0) inhalt.reserve(static_cast<std::size_t>(groesse) + 1);
    std::array<char, 1 << 16> stueck;
    while (datei.read(stueck.data(), stueck.size()) || datei.gcount() > 0)
        inhalt.append(stueck.data(), static_cast<std::size_t>(datei.gcount()));
    return inhalt;
}

void Verarbeiten() {
    QApplication::processEvents();
}

// The fixed-pitch screen font both windows show their text in.
template <class tEditorArt>
void FesteSchriftSetzen(tEditorArt& editor) {
    tSchrift schrift;
    schrift.Name = "Monospace";
    schrift.FesteBreite = true;
    editor.FontSetzen(&schrift);
}

// The editor's surface: the shown controls that take the focus and have the editor's
// size; `anzahl` is how many there are, the last of them is returned.
QWidget* EditorflaecheSuchen(int breite, int hoehe, int& anzahl) {
    QWidget* flaeche = nullptr;
    anzahl = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (!w->isWindow() && w->isVisible() && w->focusPolicy() == Qt::StrongFocus && w->size() == QSize(breite, hoehe)) {
            flaeche = w;
            ++anzahl;
        }
    return flaeche;
}

// A key pressed and released on the editor's surface, as the window system delivers it.
void TasteSenden(QWidget* flaeche, int taste, const QString& text, Qt::KeyboardModifiers umschalt) {
    QKeyEvent nieder(QEvent::KeyPress, taste, umschalt, text);
    QApplication::sendEvent(flaeche, &nieder);
    QKeyEvent hoch(QEvent::KeyRelease, taste, umschalt, text);
    QApplication::sendEvent(flaeche, &hoch);
}

// One host window with its editor, shown, with the focus.
struct tFenster {
    std::unique_ptr<tEditorForm> Form;
    TBankEditor* Editor = nullptr;
    QWidget* Flaeche = nullptr;

    explicit tFenster(std::uint8_t festeSpalte = 0) {
        Form.reset(Erzeugen<tEditorForm>(nullptr));
        Form->GrenzenSetzen(0, 0, 700, 500);
        Form->HandleSicherstellen();
        Editor = Erzeugen<TBankEditor>(Form.get());
        Editor->FesteSpalte = festeSpalte;
        Editor->DokumentInitialisieren();
        Editor->AnsichtInitialisieren(*Editor);
        Form->Show();
        FesteSchriftSetzen(*Editor);
        if (Editor->CaretGezeigt == 0) Editor->FokusErhalten();
        Verarbeiten();
        // The one surface of its size: one window is open at a time.
        int gefunden = 0;
        Flaeche = EditorflaecheSuchen(Editor->Breite(), Editor->Hoehe(), gefunden);
        if (gefunden != 1) {
            std::fprintf(stderr, "editor surface not found (%d candidates)\n", gefunden);
            std::abort();
        }
        Flaeche->setFocus();
        Verarbeiten();
    }
    ~tFenster() {
        Form.reset();
        Verarbeiten();
    }

    void Taste(int taste, const QString& text = {}, Qt::KeyboardModifiers umschalt = Qt::NoModifier) {
        TasteSenden(Flaeche, taste, text, umschalt);
    }
};

void Minimum(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });
}

// The file read into memory as the editor reads it, as often as the case asks.
void LesenMessen(benchmark::State& state, const std::string& name) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string inhalt = Einlesen(name);
        bytes = inhalt.size();
        benchmark::DoNotOptimize(inhalt.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The cursor at the end of the window's text, on a new line of its own.
template <class tWindow>
void AnsEndeInNeueZeile(tWindow& f) {
    f.Editor->GeheZu({f.Editor->ZeilenanzahlLesen(), 1});
    f.Editor->CursorZeilenende();
    f.Taste(Qt::Key_Return, "\r");
    Verarbeiten();
}

// Keys typed at the end of the window's text, each painted: a new line first, then 'x',
// and a new line every 64th key.
template <class tWindow>
void TastenAmEndeMessen(benchmark::State& state, tWindow& f) {
    AnsEndeInNeueZeile(f);
    std::int64_t n = 0;
    for (auto _ : state) {
        if (++n % 64 == 0)
            f.Taste(Qt::Key_Return, "\r");
        else
            f.Taste(Qt::Key_X, "x");
        Verarbeiten();
    }
}

// The floor of those keys: the same characters handed to the editor's character input
// directly, with no key event and with painting held back until the end.
template <class tWindow>
void EinfuegenAmEndeMessen(benchmark::State& state, tWindow& f) {
    AnsEndeInNeueZeile(f);
    std::int64_t n = 0;
    f.Editor->ZeichnenSperren();
    for (auto _ : state) {
        if (++n % 64 == 0) {
            f.Editor->ZeilenumbruchEinfuegen();
        } else {
            char zeichen = 'x';
            f.Editor->ZeichenEingabe(zeichen, 1);
        }
    }
    f.Editor->ZeichnenFreigeben();
    Verarbeiten();
}

// The window on the 10 MB text, kept from case to case.
std::unique_ptr<tFenster> Grosses;

// Loading inserts at the cursor: each load goes into a new, empty window.
void BM_Laden10MB(benchmark::State& state) {
    Grosses.reset();
    const std::string name = GrosseDatei();
    std::int32_t zeilen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<tFenster>();
        state.ResumeTiming();
        if (!f->Editor->DateiLaden(name)) state.SkipWithError("not loaded");
        Verarbeiten();
        state.PauseTiming();
        zeilen = f->Editor->ZeilenanzahlLesen();
        f.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = zeilen;
}
BENCHMARK(BM_Laden10MB)->Unit(benchmark::kMillisecond)->Iterations(2)->Apply(Minimum);

// The floor of the load: the 10 MB file read into memory as the editor reads it, in one
// piece, from the page cache.
void BM_Boden_Lesen10MB(benchmark::State& state) {
    LesenMessen(state, GrosseDatei());
}
BENCHMARK(BM_Boden_Lesen10MB)->Unit(benchmark::kMillisecond)->Iterations(2)->Apply(Minimum);

// Loaded once for the cases that work in the 10 MB text.
tFenster& GrossesFenster() {
    if (!Grosses) {
        Grosses = std::make_unique<tFenster>();
        Grosses->Editor->DateiLaden(GrosseDatei());
        Verarbeiten();
    }
    return *Grosses;
}

void BM_VollesNeuzeichnen(benchmark::State& state) {
    tFenster& f = GrossesFenster();
    f.Editor->GeheZu({80'000, 1});
    Verarbeiten();
    for (auto _ : state) f.Flaeche->repaint();
}
BENCHMARK(BM_VollesNeuzeichnen)->Unit(benchmark::kMicrosecond)->Apply(Minimum);

void BM_CaretBlinken(benchmark::State& state) {
    tFenster& f = GrossesFenster();
    f.Editor->GeheZu({80'000, 20});
    Verarbeiten();
    for (auto _ : state) {
        f.Editor->Caret->Blinken();
        Verarbeiten();
    }
}
BENCHMARK(BM_CaretBlinken)->Unit(benchmark::kMicrosecond)->Apply(Minimum);

void BM_TasteAmEnde(benchmark::State& state) {
    TastenAmEndeMessen(state, GrossesFenster());
}
BENCHMARK(BM_TasteAmEnde)->Unit(benchmark::kMicrosecond)->Apply(Minimum);

// The floor of the key: the same characters handed to the editor's character input
// directly, with no key event and with painting held back until the end.
void BM_Boden_Einfuegen(benchmark::State& state) {
    EinfuegenAmEndeMessen(state, GrossesFenster());
}
BENCHMARK(BM_Boden_Einfuegen)->Unit(benchmark::kMicrosecond)->Apply(Minimum);

void BM_BildAb(benchmark::State& state) {
    tFenster& f = GrossesFenster();
    f.Editor->GeheZu({1, 1});
    Verarbeiten();
    for (auto _ : state) {
        f.Taste(Qt::Key_PageDown);
        Verarbeiten();
    }
}
BENCHMARK(BM_BildAb)->Unit(benchmark::kMicrosecond)->Apply(Minimum);

// Typing at the start of one paragraph of `laenge` characters without a blank.
void BM_AbsatzanfangTippen(benchmark::State& state) {
    Grosses.reset();
    const auto laenge = static_cast<std::size_t>(state.range(0));
    const auto spalte = static_cast<std::uint8_t>(state.range(1));
    const std::string name = Dateiname("absatz" + std::to_string(laenge) + ".txt");
    std::ofstream(name, std::ios::binary) << std::string(laenge, 'a') + "\r\n";
    tFenster f(spalte);
    f.Editor->ZeilenumbruchSetzen(true);
    if (!f.Editor->DateiLaden(name)) state.SkipWithError("not loaded");
    f.Editor->GeheZu({1, 1});
    Verarbeiten();
    for (auto _ : state) {
        f.Taste(Qt::Key_B, "b");
        Verarbeiten();
    }
    if (f.Editor->ZeilentextLesen(1).rfind("bbb", 0) != 0) state.SkipWithError("the keys did not reach the text");
    state.counters["lines"] = f.Editor->ZeilenanzahlLesen();
}
BENCHMARK(BM_AbsatzanfangTippen)
    ->Args({50'000, 70})
    ->Args({200'000, 70})
    ->Args({50'000, 8})
    ->Args({200'000, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Apply(Minimum);

// ---- The bookkeeping editor on a booking file ----

// The booking file of the small generated firm: 146,000 booking lines of 68 to 76
// characters, about 10 MB, in the firm's year directory beside its chart.
const std::string& Buchungsdatei() {
    static const std::string name = [] {
        // Written line by line: the first open in a process must find no memory that
        // making the file left behind.
        const std::string pfad = Dateiname("24/BUCH10MB.TXT");
        std::ofstream aus(pfad, std::ios::binary);
        static const char* const paare[] = {"4400:1200", "4200:1000", "1400:8400", "1200:1400", "4900:1600", "1000:8100"};
        static const char* const texte[] = {"Buerobedarf", "Miete Lager", "Erloese Ware", "Zahlung Kunde", "Sonstiges", "Barverkauf"};
        char zeile[160];
        for (int i = 0; i < 146'000; ++i) {
            const int art = i % 6;
            std::snprintf(zeile, sizeof zeile, "%02d.%02d.24 %05d Rechnung %06d Kunde %05d %s %s %s %d,%02d\r\n",
                          1 + i % 28, 1 + i % 12, i % 100'000, i, i % 50'000, texte[art], paare[art],
                          art == 3 ? "o" : "v", 1 + (i * 7919) % 99'999, i % 100);
            aus << zeile;
        }
        return pfad;
    }();
    return name;
}

// A booking file's window as kamor makes it: the host window with a bookkeeping editor
// of the booking type inside.
struct tBuchungsfenster {
    std::unique_ptr<tEditorForm> Form;
    tKalmorenEditor* Editor = nullptr;
    QWidget* Flaeche = nullptr;

    // `laden`: the file is loaded before the window shows, as kamor opens a file.
    explicit tBuchungsfenster(const std::string& laden = {}) {
        Editor = EditorfensterErzeugen(nullptr, EditortypBuchungen);
        Form.reset(Editor->Wirtsfenster);
        Form->GrenzenSetzen(0, 0, 700, 500);
        if (!laden.empty() && !Editor->DateiLaden(laden)) std::abort();
        FesteSchriftSetzen(*Editor);
        Form->Show();
        Verarbeiten();
        int gefunden = 0;
        Flaeche = EditorflaecheSuchen(Editor->Breite(), Editor->Hoehe(), gefunden);
        if (!Flaeche) {
            std::fprintf(stderr, "editor surface not found\n");
            std::abort();
        }
        Flaeche->setFocus();
        Flaeche->repaint();
        Verarbeiten();
    }
    ~tBuchungsfenster() {
        Form.reset();
        Verarbeiten();
    }
    void Taste(int taste, const QString& text = {}) { TasteSenden(Flaeche, taste, text, Qt::NoModifier); }
};

void BM_Boden_LesenBuchungsdatei(benchmark::State& state) {
    Grosses.reset();
    LesenMessen(state, Buchungsdatei());
}
BENCHMARK(BM_Boden_LesenBuchungsdatei)->Unit(benchmark::kMillisecond)->Iterations(2)->Apply(Minimum);

// Opening the booking file: the window made, the file loaded, the window shown and
// painted, as kamor opens a file the user chose.
void BuchungsdateiOeffnenMessen(benchmark::State& state) {
    const std::string name = Buchungsdatei();
    std::int32_t zeilen = 0;
    for (auto _ : state) {
        auto f = std::make_unique<tBuchungsfenster>(name);
        state.PauseTiming();
        zeilen = f->Editor->ZeilenanzahlLesen();
        f.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = zeilen;
}

void BM_BuchungsdateiOeffnen(benchmark::State& state) {
    BuchungsdateiOeffnenMessen(state);
}
BENCHMARK(BM_BuchungsdateiOeffnen)->Unit(benchmark::kMillisecond)->Iterations(2)->Apply(Minimum);

// The first open in a program, as the user meets it: the memory for the text is new to
// the process. Each of the two cases below runs once in a process of its own, alone
// (scripts/bench.sh starts one process for each run).
void BM_BuchungsdateiErstesOeffnen(benchmark::State& state) {
    BuchungsdateiOeffnenMessen(state);
}
BENCHMARK(BM_BuchungsdateiErstesOeffnen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

// Its floor: the file read into new memory once.
void BM_Boden_ErstesLesenBuchungsdatei(benchmark::State& state) {
    const std::string name = Buchungsdatei();
    for (auto _ : state) {
        std::string inhalt = Einlesen(name);
        benchmark::DoNotOptimize(inhalt.data());
    }
}
BENCHMARK(BM_Boden_ErstesLesenBuchungsdatei)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

std::unique_ptr<tBuchungsfenster> Buchungen;

tBuchungsfenster& Buchungsfenster() {
    if (!Buchungen) Buchungen = std::make_unique<tBuchungsfenster>(Buchungsdatei());
    return *Buchungen;
}

// A key typed at the end of the booking file: a booking line being typed, painted.
void BM_BuchungsdateiTasteAmEnde(benchmark::State& state) {
    TastenAmEndeMessen(state, Buchungsfenster());
}
BENCHMARK(BM_BuchungsdateiTasteAmEnde)->Unit(benchmark::kMicrosecond)->Apply(Minimum);

// Its floor: the character handed to the editor's input with no event, painting held
// back until the end.
void BM_Boden_BuchungsdateiEinfuegen(benchmark::State& state) {
    EinfuegenAmEndeMessen(state, Buchungsfenster());
    Buchungen.reset();
}
BENCHMARK(BM_Boden_BuchungsdateiEinfuegen)->Unit(benchmark::kMicrosecond)->Apply(Minimum);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    // The editor's font file and settings go to a directory of the bench's own.
    Arbeitsverzeichnis = fs::temp_directory_path() / ("km_editor_bench_" + std::to_string(::getpid()));
    fs::create_directories(Arbeitsverzeichnis / "konfig");
    ::setenv("XDG_CONFIG_HOME", (Arbeitsverzeichnis / "konfig").c_str(), 1);
    BasiseinheitenInitialisieren();
    FensterschichtInitialisieren();
    EditorbereichInitialisieren();
    std::string daten;
    DatenverzeichnisErmitteln(daten);
    fs::create_directories(daten);
    std::ofstream(fs::path(daten) / "edifonts.ini", std::ios::binary) << "Monospace 10\r\n";
    // The bookkeeping editor colours the booking lines by the chart of the small
    // generated firm, read from its year directory.
    fs::create_directories(Arbeitsverzeichnis / "24");
    std::ofstream(Arbeitsverzeichnis / "24" / "KONTPLAN", std::ios::binary) << bench_klein::Kontenplan();
    const fs::path vorher = fs::current_path();
    fs::current_path(Arbeitsverzeichnis / "24");
    Bildschirm = &bench::Schirm();
    if (!KontenLaden()) {
        std::fprintf(stderr, "the chart of the bench firm did not load\n");
        return 1;
    }
    Editorschalter = {};
    Editorschalter.Geladen = true;
    int ergebnis = 0;
    {
        tQtFensterschicht schicht;
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        Grosses.reset();
        Buchungen.reset();
    }
    fs::current_path(vorher);
    std::error_code f;
    fs::remove_all(Arbeitsverzeichnis, f);
    return ergebnis;
}
