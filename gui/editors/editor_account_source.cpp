#include "gui/editors/editor_account_source.h"

#include <memory>

#include "bookeditor/editor/account_snapshot.h"
#include "gui/core_data.h"

namespace km {

void EditorKontenquelleVerbinden(tKerndaten* kerndaten) {
    if (!kerndaten) {
        EditorKontenquelle = [] { return &LiveKontenquelle(); };
        return;
    }
    // The source of the last copy asked for; painting asks on every line, and a source
    // that stays the same keeps the colouring's remembered line states.
    auto quelle = std::make_shared<std::unique_ptr<tAbbildKontenquelle>>();
    EditorKontenquelle = [kerndaten, quelle]() -> const tKontenquelle* {
        if (!kerndaten->JobHaeltDaten()) return &LiveKontenquelle();
        const std::shared_ptr<const tKerndatenSchnappschuss> s = kerndaten->Schnappschuss();
        if (!s || !s->Kontenabbild) return nullptr;
        if (!*quelle || (*quelle)->Daten() != s->Kontenabbild.get())
            *quelle = std::make_unique<tAbbildKontenquelle>(s->Kontenabbild);
        return quelle->get();
    };
}

}  // namespace km
