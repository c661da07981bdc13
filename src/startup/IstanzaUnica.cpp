// The single-instance socket.
#include "startup/IstanzaUnica.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vek {
namespace {

constexpr char kRichiesta[] = "RAISE\n";

int gSocketAscolto = -1;
std::function<void()> gPortaInPrimoPiano;

// The socket file while this copy listens on it; read by an end on another thread.
std::mutex gMutexFileInAscolto;
std::string gFileInAscolto;

std::filesystem::path FileSocket() { return CartellaIstanza() / "vek2002.sock"; }

bool Indirizzo(sockaddr_un& indirizzo) {
    const std::string path = FileSocket().string();
    std::memset(&indirizzo, 0, sizeof indirizzo);
    indirizzo.sun_family = AF_UNIX;
    if (path.size() >= sizeof indirizzo.sun_path) return false;
    std::memcpy(indirizzo.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

std::filesystem::path CartellaIstanza() {
    if (const char* dir = std::getenv("VEK2002_LOCK_DIR"); dir && *dir) return dir;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) return std::filesystem::path(run) / "vek2002";
    return std::filesystem::temp_directory_path() / ("vek2002-" + std::to_string(::getuid()));
}

bool AppStillRunning() {
    sockaddr_un indirizzo;
    if (!Indirizzo(indirizzo)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool risposta = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo) == 0) {
        risposta = ::send(fd, kRichiesta, sizeof kRichiesta - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kRichiesta - 1);
    }
    ::close(fd);
    return risposta;
}

bool AscoltaAltreIstanze(std::function<void()> porta_in_primo_piano) {
    ChiudiAscoltoIstanze();
    sockaddr_un indirizzo;
    if (!Indirizzo(indirizzo)) return false;
    std::error_code ec;
    std::filesystem::create_directories(CartellaIstanza(), ec);
    // A socket file left by a copy that ended abruptly: nobody answers on it.
    if (!AppStillRunning()) std::filesystem::remove(FileSocket(), ec);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    gSocketAscolto = fd;
    gPortaInPrimoPiano = std::move(porta_in_primo_piano);
    {
        std::lock_guard lock(gMutexFileInAscolto);
        gFileInAscolto = indirizzo.sun_path;
    }
    return true;
}

void ControllaRichiesteIstanza() {
    if (gSocketAscolto < 0) return;
    for (;;) {
        const int cliente = ::accept4(gSocketAscolto, nullptr, nullptr, SOCK_CLOEXEC);
        if (cliente < 0) return;  // EAGAIN: nothing waiting
        // The request is one short line; whatever arrives, the answer is to come forward.
        char buffer[16];
        if (::recv(cliente, buffer, sizeof buffer, MSG_DONTWAIT) < 0) {
            // Nothing read (the request has not come, or never will): the answer is the same.
        }
        ::close(cliente);
        if (gPortaInPrimoPiano) gPortaInPrimoPiano();
    }
}

void ChiudiAscoltoIstanze() {
    if (gSocketAscolto < 0) return;
    ::close(gSocketAscolto);
    gSocketAscolto = -1;
    RimuoviSocketIstanza();
    gPortaInPrimoPiano = nullptr;
}

void RimuoviSocketIstanza() {
    std::lock_guard lock(gMutexFileInAscolto);
    if (gFileInAscolto.empty()) return;
    ::unlink(gFileInAscolto.c_str());
    gFileInAscolto.clear();
}

}  // namespace vek
