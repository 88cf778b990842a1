// A disk whose n-th rename or directory sync fails as a failing disk fails it (EIO);
// the others go through. Installed in Dateisystemaufrufe by the test, which sets the
// count first and restores the calls with AtomareDateienInitialisieren.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace km::test {

inline int UmbenennungenBisFehler = 0;
inline int SyncsBisFehler = 0;

inline int UmbenennenMitFehler(const char* alt, const char* neu) {
    if (--UmbenennungenBisFehler == 0) {
        errno = EIO;
        return -1;
    }
    return std::rename(alt, neu);
}

inline int SyncMitFehler(int fd) {
    if (--SyncsBisFehler == 0) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

}  // namespace km::test
