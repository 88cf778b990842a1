// The smallest chart that loads without a message: every required group and the
// year-result account. Tests append the accounts they need.
#pragma once

#include <string>

#include "base/text/cp1252_literal.h"

namespace km::test {

inline const std::string Grundplan = std::string(
    "***Bestandskonten des Anlagevermögens\r\n"
    "0400 Maschinen (v)\r\n"
    "***Bestandskonten Umlaufvermögen bzw. Verbindlichkeiten\r\n"
    "K 1000 Kasse\r\n"
    "***Bestandskonten des Eigenkapitals\r\n"
    "0800 Kapital\r\n"
    "0868 Jahresergebnis (AutoGV)\r\n"
    "***Bestandskonten Umsatzsteuer\r\n"
    "1576 Vorsteuer 19% (AutoVstV)\r\n"
    "1776 Umsatzsteuer 19% (AutoUstV)\r\n"
    "***Aufwandskonten\r\n"
    "4400 Wareneinkauf (v)\r\n"
    "***Ertragskonten\r\n"
    "E 8400 Erlöse (v)\r\n"_cp);

}  // namespace km::test
