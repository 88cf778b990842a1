// The search-word box tSuchwortbox: the user types a word (several separated by ';') and
// every bookkeeping editor highlights it while the box is open; "<" and ">" move the
// cursor of the editor last used to the previous or next hit. The box searches nothing
// itself: it publishes the word and its state and asks the editors through message
// 1028 (to all through the main window's relay, to one directly); the editor the box
// was opened from answers with 1031 whether the word occurs.
#pragma once

#include <cstdint>
#include <string>

#include "forms/controls.h"

namespace km {

class tKalmorenEditor;

inline constexpr std::uint32_t LocatestringMessage = 1031;
inline constexpr std::int32_t SuchwortHilfethema = 74;
// Codes of message 1028 at an editor window.
inline constexpr std::int64_t SuchwortEndeCode = 120;
inline constexpr std::int64_t SuchwortNeuCode = 121;
inline constexpr std::int64_t SuchwortZurueckCode = 122;
inline constexpr std::int64_t SuchwortVorCode = 123;

// The typed text in internal code (at most 255 characters); kept after a close.
inline std::string Suchwort;
// True from the box's showing until its close: the editors highlight only then.
inline bool SuchwortmarkierungAktiv = false;
// The window of the bookkeeping editor that last had the focus; 0 before any.
inline tHandle SuchwortZielfenster = 0;

class tSuchwortbox : public tVuvurForm {
  public:
    explicit tSuchwortbox(tKomponente* besitzer);
    ~tSuchwortbox() override;

    tEdit* SuchwortFeld = nullptr;
    tButton* BeendenKnopf = nullptr;       // "Beenden"
    tButton* VorigesKnopf = nullptr;  // "<"
    tButton* NaechstesKnopf = nullptr;  // ">"
    tButton* HilfeKnopf = nullptr;       // "Hilfe"
    bool ErsteAnzeige = true;

    // 1031: code 1 with argument 1 (found) gives the line a white background, any other
    // argument a light red one.
    void BearbeiteLocatestringMessage(std::int64_t code, std::int64_t argument);
    void SuchwortFeldChange();

    void SetupComponent() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void GroesseGeaendert() override;
    void BeiNachricht(tNachricht& nachricht) override;
};

// The box; made by the first editor that asks for it.
inline tSuchwortbox* Suchwortbox = nullptr;

// The light red of a word that does not occur.
tFarbe SuchwortFehltFarbe();

// An editor's "Suchwortmarkierung": the box made when missing, shown, in front, its
// input line focused, and this editor linked to it for the answers.
void SuchwortboxZeigen(tKalmorenEditor& editor);

// An editor's handling of codes 120 to 123 of message 1028.
void SuchwortNachrichtBearbeiten(tKalmorenEditor& editor, std::int64_t code, std::int64_t argument);

}  // namespace km
