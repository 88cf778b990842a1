/*
 * Shares the core tables between the processing thread and the GUI through one mutex, which the
 * job holds from JobBeginnt to JobEndet except between Loslassen and Wiedernehmen. LesenVersuchen
 * tries that mutex and gives up at once when it is taken. The published copy has a mutex of its
 * own, so Schnappschuss does not wait for a job.
 */
#include "gui/core_data.h"

#include "accounts/chart/account_tables.h"
#include "bookeditor/editor/account_snapshot.h"

namespace km {

void tKerndaten::JobBeginnt() {
    sperre_.lock();
    gehalten_ = true;
}

void tKerndaten::JobEndet() {
    if (!gehalten_) return;
    gehalten_ = false;
    sperre_.unlock();
}

void tKerndaten::Loslassen() {
    if (!gehalten_ || losgelassen_) return;
    losgelassen_ = true;
    sperre_.unlock();
}

void tKerndaten::Wiedernehmen() {
    if (!losgelassen_) return;
    sperre_.lock();
    losgelassen_ = false;
}

void tKerndaten::Veroeffentlichen() {
    auto neu = std::make_shared<tKerndatenSchnappschuss>();
    neu->Konten.resize(static_cast<std::size_t>(std::max(Konten.Kontenanzahl, 0)) + 1);
    for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i) {
        auto& k = neu->Konten[static_cast<std::size_t>(i)];
        const auto n = static_cast<std::size_t>(i);
        k.Kurzzeichen = KontoKurzzeichen(i);
        if (n < Konten.Nummern.size()) k.Nummer = Konten.Nummern[n];
        if (n < Konten.Erklaerungen.size()) k.Name = Konten.Erklaerungen[n];
        if (n < Konten.Buchstaben.size()) k.Buchstabe = Konten.Buchstaben[n];
        k.Bestandskonto = KontoInMenge(i, Menge::BESTANDSKONTEN);
        k.Listenkonto = KontoInMenge(i, Menge::LISTENKONTEN);
    }
    neu->Kontenabbild = KontenabbildAufnehmen();
    // The copy is built before this lock, which covers just the exchange of the pointer. Readers
    // still holding the previous copy keep it alive through their shared_ptr.
    std::lock_guard<std::mutex> s(schnappschussSperre_);
    schnappschuss_ = std::move(neu);
}

bool tKerndaten::LesenVersuchen(const std::function<void()>& leser) {
    if (!sperre_.try_lock()) return false;
    leser();
    sperre_.unlock();
    return true;
}

std::shared_ptr<const tKerndatenSchnappschuss> tKerndaten::Schnappschuss() const {
    std::lock_guard<std::mutex> s(schnappschussSperre_);
    return schnappschuss_;
}

}  // namespace km
