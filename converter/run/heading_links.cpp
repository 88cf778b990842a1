#include "converter/run/heading_links.h"

#include "converter/run/run_state.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/writers/characters.h"
#include "converter/writers/pictures.h"

namespace km {

std::string PanelName(std::uint16_t nummer, const std::string& kontextId) {
    return kontextId.empty() ? "h" + std::to_string(nummer) : kontextId;
}

std::string FensterZiel(bool fensterUeberschrift) {
    if (!Lauf.MitFenstergruppen) return {};
    return fensterUeberschrift ? ">navi" : ">main";
}

void UeberschriftVerweisSchreiben(int knoten, bool mitFenster, std::uint8_t gruppe) {
    const auto& liste = Lauf.Ueberschriften;
    if (knoten < 0 || static_cast<std::size_t>(knoten) >= liste.size()) return;
    const tUeb& u = liste[static_cast<std::size_t>(knoten)];
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    (void)mitFenster;  // window attributes belong to the frame layouts of window groups
    if (z.Html) {
        const bool andereSeite = u.Seite != Scanner.Dateizaehler;
        d.Schreiben("<a href=\"");
        if (andereSeite) d.Schreiben(SeitendateiName(u.Seite, false, 0));
        if (!u.Rahmen) d.Schreiben("#hd" + std::to_string(u.Nummer));
        d.Schreiben("\"");
        if (gruppe != 0)
            d.Schreiben(" target=\"group" + std::to_string(gruppe) + "\"");
        else if (andereSeite)
            d.Schreiben(" target=\"" + IniDaten.StandardRahmen + "\"");
        d.Schreiben(">");
    } else if (z.Ipf) {
        d.Schreiben(":link reftype=hd res=" + std::to_string(u.Nummer) + ".");
    } else if (z.Rtf) {
        d.Schreiben("{\\cf1\\uldb ");
    }
    QuelltextAusgeben(d, u.Position, false, false, false);
    if (z.Html) {
        d.Schreiben("</a>");
        d.Zeilenende();
    } else if (z.Ipf) {
        d.Schreiben(":elink.");
        d.Zeilenende();
    } else if (z.Rtf) {
        d.Schreiben("}{\\v " + PanelName(u.Nummer, u.KontextId) + FensterZiel(u.Rahmen) + "}");
    }
}

}  // namespace km
