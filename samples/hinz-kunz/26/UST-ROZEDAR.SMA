// Umsatzsteuer-Voranmeldung der HINZ und KUNZ GmbH für das Steuerprogramm Rozedar
//
// Angemeldet wird der Monat (bzw. das Quartal, Einstellungen-Buch Seite Rozedar) des
// im Kamor-Hauptfenster gewählten Zeitraums oder Datums, ohne Wahl der Monat der letzten
// Buchung (kalmoren: des Stichtags TT.MM.JJ beim Aufruf): ***ZEITRAUM IST
// USTVORANMELDUNG wählt ihn. In Kamor schreibt das Programm "USt an Rozedar" (F9) die
// Datei in den Ausgangskorb von Rozedar (Einstellungen-Buch Seite Rozedar, vorgegeben
// ~/Rozedar/Ausgang); kalmoren BUCH.TXT UST-ROZEDAR.SMA tut dasselbe, mit
// /KOMPLETTDATEI geht sie in die Komplettdatei.
// Je Zeile eine Kennzahl und ihr Betrag; innerhalb von ***ROZEDARDATEI steht hinter
// ***KONTO immer nur ein Konto, die anderen Konten werden mit Konto:Wert genannt.
// Die Bemessungsgrundlagen sind Summen über die Ertragskonten mit (v) bzw. (h) und über
// die Kontenmenge {Kz43} des Kontenplans; Kz 43 entfällt ohne Umsatz.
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
***SUM3 = KZ43:HABENDIFF
81  [SUM1]
86  [SUM2]
***NULLZEILEN NICHT
43  [SUM3]
***NULLZEILEN
***KONTO 1576
66  [SOLLDIFF+1571:SOLLDIFF]
***KONTO 1776
83  [HABENDIFF+1771:HABENDIFF-1576:SOLLDIFF-1571:SOLLDIFF]
