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

}  // namespace km
