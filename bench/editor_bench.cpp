// The editor in a shown window on the Qt backend (offscreen unless QT_QPA_PLATFORM says
// otherwise), driven through key events as the window system delivers them:
//
// - loading a 10 MB file of 160,000 booking lines;
// - a full repaint of the window (the window system asks for the whole area);
// - one caret blink;
// - a key typed at the end of the 10 MB file, painted;
// - Page Down through the 10 MB file, painted;
// - a key typed at the start of one long paragraph without blanks in the soft-wrapping
//   editor (50,000 and 200,000 characters, wrap columns 70 and 8).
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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/initialisation.h"
#include "base/text/code_pages.h"
#include "editor/initialisation.h"
#include "editor/general/notm_editor.h"
#include "forms/initialisation.h"
#include "forms/qt/qt_backend.h"
#include "forms/services.h"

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

void Verarbeiten() {
    QApplication::processEvents();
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
        tSchrift schrift;
        schrift.Name = "Monospace";
        schrift.FesteBreite = true;
        Editor->FontSetzen(&schrift);
        if (Editor->CaretGezeigt == 0) Editor->FokusErhalten();
        Verarbeiten();
        // The editor's surface: the one shown control that takes the focus and has its
        // size (one window is open at a time).
        int gefunden = 0;
        for (QWidget* w : QApplication::allWidgets())
            if (!w->isWindow() && w->isVisible() && w->focusPolicy() == Qt::StrongFocus &&
                w->size() == QSize(Editor->Breite(), Editor->Hoehe())) {
                Flaeche = w;
                ++gefunden;
            }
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
        QKeyEvent nieder(QEvent::KeyPress, taste, umschalt, text);
        QApplication::sendEvent(Flaeche, &nieder);
        QKeyEvent hoch(QEvent::KeyRelease, taste, umschalt, text);
        QApplication::sendEvent(Flaeche, &hoch);
    }
};

void Minimum(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });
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
    tFenster& f = GrossesFenster();
    f.Editor->GeheZu({f.Editor->ZeilenanzahlLesen(), 1});
    f.Editor->CursorZeilenende();
    f.Taste(Qt::Key_Return, "\r");
    Verarbeiten();
    std::int64_t n = 0;
    for (auto _ : state) {
        if (++n % 64 == 0)
            f.Taste(Qt::Key_Return, "\r");
        else
            f.Taste(Qt::Key_X, "x");
        Verarbeiten();
    }
}
BENCHMARK(BM_TasteAmEnde)->Unit(benchmark::kMicrosecond)->Apply(Minimum);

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
    int ergebnis = 0;
    {
        tQtFensterschicht schicht;
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        Grosses.reset();
    }
    std::error_code f;
    fs::remove_all(Arbeitsverzeichnis, f);
    return ergebnis;
}
