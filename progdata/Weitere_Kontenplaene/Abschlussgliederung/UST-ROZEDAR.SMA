// Umsatzsteuer-Voranmeldung für das Steuerprogramm Rozedar
//
// Angemeldet wird der Monat (bzw. das Quartal, Einstellungen-Buch Seite Rozedar) des
// im Kamor-Hauptfenster gewählten Zeitraums oder Datums, ohne Wahl der Monat der letzten
// Buchung (kalmoren: des Stichtags TT.MM.JJ beim Aufruf): ***ZEITRAUM IST
// USTVORANMELDUNG wählt ihn. In Kamor schreibt das Programm "USt an Rozedar" (F9) die
// Datei in den Ausgangskorb von Rozedar (Einstellungen-Buch Seite Rozedar, vorgegeben
// ~/Rozedar/Ausgang); kalmoren BUCH.TXT UST-ROZEDAR.SMA tut dasselbe, mit
// /KOMPLETTDATEI geht sie in die Komplettdatei. Je Zeile eine Kennzahl und ihr Betrag.
// Die Bemessungsgrundlagen kommen aus den Kennzeichen des Kontenplans wie in
// UST-MONAT.SKT; Kennzahlen ohne Umsatz entfallen. Jeder Betrag steht mit seinem
// Vorzeichen ("+-"): Ein Erstattungsanspruch geht als negative Kennzahl 83 an Rozedar.
***ZEITRAUM IST USTVORANMELDUNG
***ZEITRAUM AKTUELL
***AUS
***DATEI LEER.TXT
***ALLE KONTEN
[KONTO]
***EIN
***MEHRFACHDEFINITION UEBERSCHREIBEN
***ALLE ERTRAGSKONTEN UNDZUGLEICH VOLLEMWSTKONTEN
***SIND KZ81
***ALLE ERTRAGSKONTEN UNDZUGLEICH HALBEMWSTKONTEN
***SIND KZ86
***ROZEDARDATEI UST
***SUM1 = KZ81:HABENDIFF
***SUM2 = KZ86:HABENDIFF
***SUM3 = KZ41:HABENDIFF
***SUM4 = KZ43:HABENDIFF
***SUM5 = KZ48:HABENDIFF
***SUM6 = KZ21:HABENDIFF
***SUM7 = VORSTEUERKONTO:SOLLDIFF
***SUM8 = UMSATZSTEUERKONTO:HABENDIFF
***SUM9 = SUM8 - SUM7
***NULLZEILEN NICHT
81  [SUM1 +-]
86  [SUM2 +-]
41  [SUM3 +-]
43  [SUM4 +-]
48  [SUM5 +-]
21  [SUM6 +-]
***NULLZEILEN
66  [SUM7 +-]
83  [SUM9 +-]
