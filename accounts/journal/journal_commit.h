// The commit that puts the journal's class files and the history in place together,
// and the year's lock and directory it works in.
#pragma once

#include <functional>
#include <string>

#include "accounts/journal/year_lock.h"

namespace km {

// The journal's class files and the history change as one: each is written and synced
// under a temporary name, then a commit record naming all of them is written and
// synced, and only then are they renamed into place; the record goes last. A run that
// finds a record finishes its renames before it reads the journal, and removes the
// temporary files an interrupted run left. A kill at any moment thus leaves the old or
// the new state of every file, and the history records each change exactly once.
struct tJournalcommit {
    // Called after every step of the commit with the step's name; a test stops the
    // process there ("AUFWAND.ANE geschrieben", "BUCHHIST.TXT geschrieben",
    // "Commitsatz geschrieben", "AUFWAND.ANE eingesetzt", ..., "Commitsatz entfernt").
    std::function<void(const std::string& schritt)> Pruefpunkt;
};

inline tJournalcommit Journalcommit;

// Name of the commit record, in the booking-year directory beside the history.
std::string JournalcommitDateiname();
// The booking-year directory as the file system spells it ("" for the current one):
// where the history, the commit record and the run's lock file lie.
std::string JahresverzeichnisUtf8();
// Takes the year's lock (tJahressperre) for the year directory and, where the journal
// lies elsewhere, for the journal's directory; a refusal is reported as an error.
bool JournalSperren(tJahressperre& sperre);
// Finishes a commit that an interrupted run left and removes the temporary files of
// the journal and history; reports what it did. False when a commit could not be
// finished: the journal must not be read then.
bool JournalcommitAbschliessen();

}  // namespace km
