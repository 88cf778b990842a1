// Running text of the writing pass: paragraph starts and line breaks from the line
// ends the scanner counted, the left margin from leading blanks, and the way of each
// character into the output.
#pragma once

namespace km {

void ZeichenVerarbeiten(char c);
void EinrueckungAuswerten();
void AbsatzBeginnen();
void ZeichenAusgeben(char c);
void KonverterZeichenSchreiben(char c);
void WinhelpEinzugBeginnen();
void WinhelpListeBeenden();
bool IstListenzeichen(char c);
// Closes one list level as the list last opened asks.
void ListeSchliessen();
// Closes every open list level; true when there was one.
bool ListenSchliessen();
void ListenZuruecksetzen();

}  // namespace km
