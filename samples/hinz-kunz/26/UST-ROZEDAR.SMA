// Umsatzsteuer-Voranmeldung der HINZ und KUNZ GmbH für das Steuerprogramm Rozedar
//
// Angemeldet wird der Monat der letzten Buchung (oder des Stichtags TT.MM.JJ beim
// Aufruf): ***ZEITRAUM IST USTVORANMELDUNG wählt ihn. Die Datei geht in den
// Ausgangskorb von Rozedar, mit /KOMPLETTDATEI in die Komplettdatei:
//     kalmoren BUCH.TXT UST-ROZEDAR.SMA /KOMPLETTDATEI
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
