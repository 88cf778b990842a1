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
***ZEITRAUM IST USTVORANMELDUNG
***ZEITRAUM AKTUELL
***AUS
***DATEI LEER.TXT
***ALLE KONTEN
[KONTO]
***EIN
***ROZEDARDATEI UST
***KONTO 8400
81  [HABENDIFF]
***KONTO 8300
86  [HABENDIFF]
***KONTO 1576
66  [SOLLDIFF+1571:SOLLDIFF]
***KONTO 1776
83  [HABENDIFF+1771:HABENDIFF-1576:SOLLDIFF-1571:SOLLDIFF]
