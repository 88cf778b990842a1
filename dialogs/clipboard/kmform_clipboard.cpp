#include "dialogs/clipboard/kmform_clipboard.h"

namespace km {

void ElementfensterAnbinden(tElementfenster& f, KMForm& fenster) {
    KMForm* w = &fenster;
    f.AlleElementeEntfernen = [w] {
        w->AlleElementeEntfernen();
        // The snapshot read next brings its own picture record, or none.
        w->Dokument.Bild.reset();
    };
    f.AlleCaptionsSetzen = [w] { w->NeueElementeAnzeigen(); };
}

}  // namespace km
