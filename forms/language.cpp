/*
 * Keeps the user-interface texts of the current language in one global table, built from two
 * constant lists: a complete German one and a smaller English one laid over it. Choosing a
 * language refills the whole table and then informs the window layer if there is one, so a text
 * read afterwards by index is already in the new language. Readers get copies, either raw with the
 * '~' marks or converted to UTF-8 for display. A read before any language was chosen fills the
 * table by itself, using the language stored at that moment.
 */
#include "forms/language.h"

#include <string_view>
#include <utility>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "forms/backend.h"
#include "forms/keys.h"

namespace km {

namespace {

// German texts, by index.
constexpr std::string_view Deutsch[SprachtabelleGroesse] = {
    "Deutsch"_cp,  // 0
    "Ok"_cp,  // 1
    "~Ok"_cp,  // 2
    "Abbruch"_cp,  // 3
    "Abbruch"_cp,  // 4
    "Hilfe"_cp,  // 5
    "Hilfe"_cp,  // 6
    "Öffnen"_cp,  // 7
    "~Öffnen"_cp,  // 8
    "Speichern"_cp,  // 9
    "~Speichern"_cp,  // 10
    "Erzeugen"_cp,  // 11
    "~Erzeugen"_cp,  // 12
    "Wechseln"_cp,  // 13
    "~Wechseln"_cp,  // 14
    "Finden"_cp,  // 15
    "~Finden"_cp,  // 16
    "Vorwärts"_cp,  // 17
    "~Vorwärts"_cp,  // 18
    "Rückwärts"_cp,  // 19
    "~Rückwärts"_cp,  // 20
    "Suchen"_cp,  // 21
    "~Suchen"_cp,  // 22
    "Ersetzen"_cp,  // 23
    "~Ersetzen"_cp,  // 24
    "Bestätigung"_cp,  // 25
    "~Bestätigung"_cp,  // 26
    "Alle"_cp,  // 27
    "~Alle"_cp,  // 28
    "Auswahl"_cp,  // 29
    "~Auswahl"_cp,  // 30
    "Ja"_cp,  // 31
    "~Ja"_cp,  // 32
    "Nein"_cp,  // 33
    "~Nein"_cp,  // 34
    "Übergehen"_cp,  // 35
    "~Übergehen"_cp,  // 36
    "Wiederholen"_cp,  // 37
    "~Wiederholen"_cp,  // 38
    "Ignorieren"_cp,  // 39
    "~Ignorieren"_cp,  // 40
    "Schließen"_cp,  // 41
    "~Schließen"_cp,  // 42
    "Einfügen"_cp,  // 43
    "~Einfügen"_cp,  // 44
    "Bearbeiten"_cp,  // 45
    "~Bearbeiten"_cp,  // 46
    "Löschen"_cp,  // 47
    "~Löschen"_cp,  // 48
    "Zurück"_cp,  // 49
    "~Zurück"_cp,  // 50
    "Vor"_cp,  // 51
    "~Vor"_cp,  // 52
    "Drucken"_cp,  // 53
    "~Drucken"_cp,  // 54
    "Neu"_cp,  // 55
    "~Neu"_cp,  // 56
    "Fehler"_cp,  // 57
    "Schwerer Fehler"_cp,  // 58
    "Information"_cp,  // 59
    "Bestätigen"_cp,  // 60
    "Warnung"_cp,  // 61
    "Nachricht"_cp,  // 62
    "Lese Block aus Datei"_cp,  // 63
    "Schreibe Block in Datei"_cp,  // 64
    "User"_cp,  // 65
    "Passwort"_cp,  // 66
    "Alle Dateien"_cp,  // 67
    "Video Dateien"_cp,  // 68
    "Wave Dateien"_cp,  // 69
    "Klicken Sie hier um fortzufahren"_cp,  // 70
    "Klicken Sie hier um abzubrechen"_cp,  // 71
    "Klicken Sie hier um Hilfe zu erhalten"_cp,  // 72
    "Klicken Sie hier um ein Verzeichnis zu erzeugen"_cp,  // 73
    "Spielen"_cp,  // 74
    "Aufnehmen"_cp,  // 75
    "Nächster Titel"_cp,  // 76
    "Vorheriger Titel"_cp,  // 77
    "Pause"_cp,  // 78
    "Rücklauf"_cp,  // 79
    "Stop"_cp,  // 80
    "Titel zurück"_cp,  // 81
    "Titel überspringen"_cp,  // 82
    "Auswerfen"_cp,  // 83
    "Erster Datensatz"_cp,  // 84
    "Voriger Datensatz"_cp,  // 85
    "Nächster Datensatz"_cp,  // 86
    "Letzter Datensatz"_cp,  // 87
    "Datensatz einfügen"_cp,  // 88
    "Datensatz löschen"_cp,  // 89
    "Datensatz bearbeiten"_cp,  // 90
    "Datensatz bestätigen"_cp,  // 91
    "Datensatz abbrechen"_cp,  // 92
    "Datensatz auffrischen"_cp,  // 93
    "Verzeichnis erstellen"_cp,  // 94
    "Neuer Verzeichnisname"_cp,  // 95
    "Verzeichnis kann nicht erzeugt werden"_cp,  // 96
    "Verzeichnis wechseln"_cp,  // 97
    "Verzeichnisname"_cp,  // 98
    "Text suchen"_cp,  // 99
    "Optionen"_cp,  // 100
    "~Groß-/Kleinschreibung"_cp,  // 101
    "Nur gan~ze Wörter"_cp,  // 102
    "Bereich"_cp,  // 103
    "Gesa~mter Text"_cp,  // 104
    "~Selektierter Text"_cp,  // 105
    "Startpunkt"_cp,  // 106
    "~Textanfang"_cp,  // 107
    "Ab ~Cursorposition"_cp,  // 108
    "Richtung"_cp,  // 109
    "Zeichensatz auswählen"_cp,  // 110
    "Name"_cp,  // 111
    "Größe"_cp,  // 112
    "Stil"_cp,  // 113
    "~Kursiv"_cp,  // 114
    "~Fett"_cp,  // 115
    "Optionen"_cp,  // 116
    "U~mrandet"_cp,  // 117
    "~Durchgestrichen"_cp,  // 118
    "~Unterstrichen"_cp,  // 119
    "Beispieltext"_cp,  // 120
    "Datei öffnen"_cp,  // 121
    "Dateiname"_cp,  // 122
    "Dateityp"_cp,  // 123
    "Laufwerk"_cp,  // 124
    "Dateien"_cp,  // 125
    "Verzeichnisse"_cp,  // 126
    "~Wechsel ins Zielverzeichnis"_cp,  // 127
    "Datei speichern"_cp,  // 128
    "Text ersetzen"_cp,  // 129
    "Auswahl einer Farbe"_cp,  // 130
    "Standardfarben"_cp,  // 131
    "Programm"_cp,  // 132
    "Version"_cp,  // 133
    "Verzeichnis"_cp,  // 134
    "TStream read Ausnahme (EStreamReadError) aufgetreten"_cp,  // 135
    "TStream write Ausnahme (EStreamReadError) aufgetreten"_cp,  // 136
    "TStream create Ausnahme (EStreamCreateError) aufgetreten"_cp,  // 137
    "TStream open Ausnahme (EStreamOpenError) aufgetreten"_cp,  // 138
    "TStream seek Ausnahme (EStreamSeekError) aufgetreten"_cp,  // 139
    "TList Ausnahme (EListError) aufgetreten"_cp,  // 140
    "Ungültiges Collection-Element"_cp,  // 141
    "TStringList: Doppeltes Element."_cp,  // 142
    "Einfügen in eine sortierte Liste ist nicht erlaubt."_cp,  // 143
    "EBits Fehler."_cp,  // 144
    "Keine weiteren Zeitgeber (Timer)"_cp,  // 145
    "Konnte Zeitgeber (Timer) nicht entfernen"_cp,  // 146
    "Hilfedatei konnte nicht gefunden oder initialisiert werden."_cp,  // 147
    "Program abgebrochen"_cp,  // 148
    "Hauptfenster nicht initialisiert"_cp,  // 149
    "Fenster konnte nicht erzeugt werden"_cp,  // 150
    "Zugriffsfehler in MDM.DLL oder MIO.DLL. MMPM/2 korrekt installiert?"_cp,  // 151
    "MDM.DLL nicht gefunden. MMPM/2 installiert?"_cp,  // 152
    "MMIO.DLL nicht gefunden. MMPM/2 installiert?"_cp,  // 153
    "Unbekannter MCI Fehler"_cp,  // 154
    "Kein Dateiname angegeben"_cp,  // 155
    "Fataler MCI Fehler"_cp,  // 156
    "Falsches Movie Handle"_cp,  // 157
    "Diese Aktion kann nicht auf ein offenes DataSet ausgeführt werden"_cp,  // 158
    "Error fetching SQL statement"_cp,  // 159
    "Fehler beim auswerten der SQL Anweisung"_cp,  // 160
    "Leeres Result-Set"_cp,  // 161
    "DataSource muß mit einer TTable Komponente verbunden sein"_cp,  // 162
    "SQL Fehler"_cp,  // 163
    "Fehler beim Laden der Datenbank-DLL"_cp,  // 164
    "Fehler beim Initialisieren der Datenbankumgebung"_cp,  // 165
    "Fehler beim Erzeugen des Datenbank-Verbindungshandles"_cp,  // 166
    "Fehler beim Setzen der Datenbank-Umgebungsoptionen"_cp,  // 167
    "Datenbank-Verbindungsfehler"_cp,  // 168
    "Text konnte nicht kopiert werden"_cp,  // 169
    "Zugriff auf das ClipBoard verweigert"_cp,  // 170
    "%s wurde modifiziert. Speichern?"_cp,  // 171
    "Datei %s nicht gefunden"_cp,  // 172
    "Schreibfehler"_cp,  // 173
    "Zeile wäre zu lang"_cp,  // 174
    "Diese Zeichenkette ersetzen?"_cp,  // 175
    "Lade..."_cp,  // 176
    "Speichere..."_cp,  // 177
    "Datei %s existiert bereits. Überschreiben?"_cp,  // 178
    "Suchstring %s wurde nicht gefunden"_cp,  // 179
    "Fehler beim Schreiben in temporäre Datei"_cp,  // 180
    "Fehler beim Erzeugen der temporären Datei"_cp,  // 181
    "Ini-File kann nicht geöffnet werden"_cp,  // 182
    "Schreibfehler"_cp,  // 183
    "Ungültiger Outline-Node Besitzer"_cp,  // 184
    "Ungültiger Outline-Node Index"_cp,  // 185
    "Ungültige Outline-Node"_cp,  // 186
    "Ungültiges Bitmapformat (EInvalidBitmap) Ausnahme"_cp,  // 187
    "Ungültiges Iconformat (EInvalidIcon) Ausnahme"_cp,  // 188
    "Ungültiges Mauszeigerformat (EInvalidCursor) Ausnahme"_cp,  // 189
    "Ungültiges Index für Listboxelement"_cp,  // 190
    "Ungültiger Index für MLE Zeile"_cp,  // 191
    "%s ist kein gültiger Integer-Wert"_cp,  // 192
    "%s ist kein gültiger Gleitkomma-Wert"_cp,  // 193
    "%s ist kein gültiges Datum"_cp,  // 194
    "%s ist keine gültige Zeit"_cp,  // 195
    "%s ist keine gültige Datum/Zeit-Kombination"_cp,  // 196
    "Illegales Argument für Zeitkodierung"_cp,  // 197
    "Illegales Argument für Datumskodierung"_cp,  // 198
    "Format-Platzhalter %s illegal oder unpassendes Argument"_cp,  // 199
    "Kein Argument für Format-Platzhalter %s gefunden"_cp,  // 200
    "Property %s ist in der Klasse %s nicht veröffentlicht (Published)"_cp,  // 201
    "Property wird überlesen"_cp,  // 202
    "Property %s ist nur lesbar"_cp,  // 203
    "Kann Property %s nicht lesen"_cp,  // 204
    "Property %s nicht gefunden"_cp,  // 205
    "Komponente %s nicht gefunden"_cp,  // 206
    "Benutzen Sie RegisterClasses um die Komponente zu registrieren!"_cp,  // 207
    "SCU Fehler in Klasse %s"_cp,  // 208
    "Methode %s ist in der Klasse %s nicht veröffentlicht (Published)"_cp,  // 209
    "Schreibzugriff auf Property %s fehlgeschlagen"_cp,  // 210
    "Link für %s nicht gefunden"_cp,  // 211
    "Datum"_cp,  // 212
    "Zeit"_cp,  // 213
    "Jan"_cp,  // 214
    "Feb"_cp,  // 215
    "Mär"_cp,  // 216
    "Apr"_cp,  // 217
    "Mai"_cp,  // 218
    "Jun"_cp,  // 219
    "Jul"_cp,  // 220
    "Aug"_cp,  // 221
    "Sep"_cp,  // 222
    "Okt"_cp,  // 223
    "Nov"_cp,  // 224
    "Dez"_cp,  // 225
    "Januar"_cp,  // 226
    "Februar"_cp,  // 227
    "März"_cp,  // 228
    "April"_cp,  // 229
    "Mai"_cp,  // 230
    "Juni"_cp,  // 231
    "Juli"_cp,  // 232
    "August"_cp,  // 233
    "September"_cp,  // 234
    "Oktober"_cp,  // 235
    "November"_cp,  // 236
    "Dezember"_cp,  // 237
    "So"_cp,  // 238
    "Mo"_cp,  // 239
    "Di"_cp,  // 240
    "Mi"_cp,  // 241
    "Do"_cp,  // 242
    "Fr"_cp,  // 243
    "Sa"_cp,  // 244
    "Sonntag"_cp,  // 245
    "Montag"_cp,  // 246
    "Dienstag"_cp,  // 247
    "Mittwoch"_cp,  // 248
    "Donnerstag"_cp,  // 249
    "Freitag"_cp,  // 250
    "Samstag"_cp,  // 251
    "Quelle"_cp,  // 252
    "Ziel"_cp,  // 253
    "Drucker einrichten"_cp,  // 254
    "Drucker ~setzen"_cp,  // 255
    "Aktueller Drucker"_cp,  // 256
    "~Eigenschaften"_cp,  // 257
    "Klicken Sie hier um die Eigenschaften zu ändern"_cp,  // 258
    "Drucken"_cp,  // 259
    "~Drucken"_cp,  // 260
    "Titel"_cp,  // 261
    "Kopien"_cp,  // 262
    "Seiten"_cp,  // 263
    "Von"_cp,  // 264
    "nach"_cp,  // 265
    "Datei"_cp,  // 266
    "Nächste Seite"_cp,  // 267
    "Vorherige Seite"_cp,  // 268
    "Ungültiger Druckerindex %d. Es sind nur %d Drucker verfügbar."_cp,  // 269
    "Fehler beim Ermitteln des Handles für den Information Context."_cp,  // 270
    "Fehler beim Ermitteln des Handles für den Device Context."_cp,  // 271
    "Fehler beim Ermitteln des Handles für den Presentation Space."_cp,  // 272
    "Es wurde versucht, die Funktion %s außerhalb eines Dokumentes aufzurufen."_cp,  // 273
    "Es wurde versucht, die Funktion %s innerhalb eines Dokumentes aufzurufen."_cp,  // 274
    "Kein Gerät für Warteschlange %s gefunden."_cp,  // 275
    "Unerwartete Größe für die Eigenschaft eines Druck-Jobs. Es werden %d anstelle von %d Bytes benötigt."_cp,  // 276
    "Fehler beim Initialisieren des Druckerobjektes."_cp,  // 277
    "Druckerfunktionen sind nicht verfügbar."_cp,  // 278
    "Programm beenden ?"_cp,  // 279
};

// English texts where the program shows them; the others keep the German text.
constexpr std::pair<std::int32_t, std::string_view> Englisch[] = {
    {0, "English"_cp},
    {2, "~Ok"_cp},
    {4, "Cancel"_cp},
    {6, "Help"_cp},
    {15, "Find"_cp},
    {16, "~Find"_cp},
    {18, "~Forward"_cp},
    {20, "~Backward"_cp},
    {21, "Search"_cp},
    {23, "Replace"_cp},
    {24, "~Replace"_cp},
    {26, "Confir~m"_cp},
    {28, "~All"_cp},
    {32, "~Yes"_cp},
    {34, "~No"_cp},
    {36, "A~bort"_cp},
    {38, "~Retry"_cp},
    {40, "~Ignore"_cp},
    {57, "Error"_cp},
    {59, "Information"_cp},
    {60, "Confirm"_cp},
    {61, "Warning"_cp},
    {63, "Read block from file"_cp},
    {64, "Write block to file"_cp},
    {70, "Click here to accept"_cp},
    {71, "Click here to cancel"_cp},
    {72, "Click here to get help"_cp},
    {99, "Find text"_cp},
    {100, "Options"_cp},
    {101, "Case sensiti~ve"_cp},
    {102, "Words onl~y"_cp},
    {103, "Scope"_cp},
    {104, "~Global"_cp},
    {105, "~Selected Text"_cp},
    {106, "Origin"_cp},
    {107, "~Entire Scope"_cp},
    {108, "From ~Cursor"_cp},
    {109, "Direction"_cp},
    {128, "Save file as"_cp},
    {129, "Replace text"_cp},
    {170, "Could not access clipboard"_cp},
    {171, "%s was modified. Save?"_cp},
    {172, "File %s not found"_cp},
    {173, "Error writing"_cp},
    {174, "Line would be too long"_cp},
    {175, "Replace this string?"_cp},
    {176, "Loading..."_cp},
    {177, "Saving..."_cp},
    {178, "File %s already exists. Overwrite?"_cp},
    {179, "Search string %s not found"_cp},
    {180, "Error writing temporary file"_cp},
};

}  // namespace

namespace {

// Rebuilds every entry from the constant lists and touches nothing but the table, which is why
// Sprachtext may call it where the backend is off limits. It does not store the language: the
// caller passes the one already held in Sprache.Sprache, and the two must agree or SpracheLesen
// would report a language other than the one shown.
void TabelleFuellen(tLanguage sprache) {
    // All entries go back to German first, whatever was there before. Without this step, a change
    // from English to German would leave the English texts standing, since the English list is
    // only ever laid over the table and never taken off it.
    for (std::size_t i = 0; i < SprachtabelleGroesse; ++i) Sprache.Sprachtabelle[i] = std::string(Deutsch[i]);
    // Every language but tLngGerman gets the English overlay. An index that the English list lacks
    // keeps its German text: after the overlay entry 4 reads "Cancel", while entry 3 still reads
    // "Abbruch". Someone adding a text shown in English therefore has to add it under the exact
    // index the program asks for. The indexes in that list are used without a range check, so each
    // must stay below SprachtabelleGroesse.
    if (sprache != tLanguage::tLngGerman)
        for (const auto& [index, text] : Englisch) Sprache.Sprachtabelle[static_cast<std::size_t>(index)] = std::string(text);
}

}  // namespace

// The one way to change the language, because value, table and window layer have to change
// together. Texts handed out earlier are copies and keep their old language, so a caption already
// set has to be fetched and set again. As it reaches into the backend, it does not belong on a job
// thread, unlike Sprachtext. Setting the same language twice is harmless: the table is simply
// built again.
void SpracheSetzen(tLanguage sprache) {
    // The variable and its first field share a name: the outer Sprache is the global record, the
    // inner one the language stored in it.
    Sprache.Sprache = sprache;
    TabelleFuellen(sprache);
    // Comes last, so a window layer that reads texts while it applies the language finds the new
    // ones. Without a window layer the change still takes effect in the table.
    if (Fensterschicht) Fensterschicht->SpracheAnwenden(sprache);
}

// Gives back the value exactly as it was stored. Before the first SpracheSetzen, and after
// SpracheInitialisieren, that is tLngDefault, so a caller comparing with one particular language
// has to allow for it.
tLanguage SpracheLesen() {
    return Sprache.Sprache;
}

// Works with a filled table or an empty one. Entry 0 serves as the sign that the table is filled:
// it is "Deutsch" or "English" afterwards and an empty string only before. It must therefore keep
// a text in both languages; with an empty entry 0 the whole table would be rebuilt on every call.
std::string Sprachtext(std::int32_t index) {
    // The valid range is 0 to 279. The sign is tested before the cast, as a negative number turned
    // into std::size_t becomes a huge one. An index outside gives an empty string instead of an
    // error, so a wrong number shows up as a missing caption.
    if (index < 0 || static_cast<std::size_t>(index) >= SprachtabelleGroesse) return {};
    // The table is filled on first use, so it serves before any set-up has run.
    // Only the table: this may run on a job thread, where the backend is not to be touched.
    if (Sprache.Sprachtabelle[0].empty()) TabelleFuellen(Sprache.Sprache);
    // A copy leaves the function, so the caller may change it freely and a later language change
    // does not alter it.
    return Sprache.Sprachtabelle[static_cast<std::size_t>(index)];
}

// Makes a caption in two steps, marks first and encoding second. Entry 10, "~Speichern", comes out
// as "&Speichern" and so has S as its accelerator; in English entry 101, "Case sensiti~ve",
// becomes "Case sensiti&ve". Use it for texts of the table only: every '~' is turned into a mark,
// which would spoil a file name.
std::string SprachtextHolen(std::int32_t index) {
    // The same range test as in Sprachtext, made here so that an index outside the table ends with
    // an empty string before any conversion.
    if (index < 0 || static_cast<std::size_t>(index) >= SprachtabelleGroesse) return {};
    // Both marks are plain ASCII characters of one byte, so the exchange keeps the length of the
    // text and leaves umlauts alone.
    std::string text = TildeZuUndZeichen(Sprachtext(index));
    // Converts the buffer in place. This has to happen exactly once for a text: a second pass
    // would take the UTF-8 bytes for characters of the internal code page and garble every umlaut.
    TextpufferZuUtf8(text);
    return text;
}

std::string SprachtextFormatieren(std::int32_t index, std::string_view argument) {
    if (index < 0 || static_cast<std::size_t>(index) >= SprachtabelleGroesse) return {};
    // Still internal text, like the argument, so the two can be joined without mixing encodings.
    std::string text = Sprachtext(index);
    // Only the first "%s" takes the argument; the text is not scanned again, so an
    // argument holding "%s" or '~' (a file name) stays as it is. The whole text is
    // converted, uncut, so a long path in a message is never cut off.
    if (const auto p = text.find("%s"); p != std::string::npos) text.replace(p, 2, argument);
    // Runs after the argument is in place, so entry and argument are converted together. An
    // argument that is already UTF-8 would be converted a second time here and lose its umlauts.
    TextpufferZuUtf8(text);
    return text;
}

// Puts the language back to the default, table and window layer included. It belongs before the
// program applies a language of the user's choice, as a later call would overwrite that choice.
// Texts read before it are the same as after it, provided no other language was set, because the
// record starts out with tLngDefault too.
void SpracheInitialisieren() {
    SpracheSetzen(tLanguage::tLngDefault);
}

}  // namespace km
