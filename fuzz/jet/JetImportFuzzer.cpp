// Imports damaged copies of the real Jet files through the bounded child, as the program
// does: the import may fail (3049) but must end within its bounds, and no sanitizer may
// report a memory error or undefined behaviour in the child. A child killed by a signal
// inside libmdb is contained by design and is no finding.
//
// Input: byte 0 picks the fixture, bytes 1-2 (little-endian) cut the copy to that many
// pages (0 keeps it whole), then each 5 bytes set one byte: a 4-byte offset (modulo the
// copy's size) and the value. The fixtures are read where VEK2002_FIXTURES names them;
// without them every input is accepted unread.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/VbError.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/detail/MdbImport.h"

namespace {

struct Fixture {
    std::string bytes;
    std::size_t page;
};

const std::vector<Fixture>& Fixtures() {
    static const std::vector<Fixture> fixtures = [] {
        const char* named = std::getenv("VEK2002_FIXTURES");
        const std::filesystem::path folder =
            std::filesystem::path(named && *named ? named : VEK_SOURCE_DIR "/../shared/fixtures") / "jet";
        std::vector<Fixture> out;
        for (const auto& [name, page] : {std::pair{"DateTestDatabase.mdb", 4096}, {"compIndexTestV1997.mdb", 2048},
                                         {"indexTestV1997.mdb", 2048}, {"queryTestV1997.mdb", 2048}}) {
            std::ifstream in(folder / name, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            if (!bytes.empty()) out.push_back({std::move(bytes), static_cast<std::size_t>(page)});
        }
        return out;
    }();
    return fixtures;
}

const std::filesystem::path& Folder() {
    static const std::filesystem::path dir = [] {
        // In memory where there is such a folder: the import syncs its file on commit.
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        const auto p = base / ("vek-jet-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return dir;
}

// A sanitizer's report of a memory error or undefined behaviour; a deadly signal is not.
bool IsFinding(const std::string& line) {
    if (line.find("runtime error:") != std::string::npos) return true;
    const std::size_t at = line.find("ERROR: AddressSanitizer: ");
    if (at == std::string::npos) return false;
    const std::string kind = line.substr(at + 25);
    for (const char* contained : {"SEGV", "BUS", "FPE", "ABRT", "ILL", "stack-overflow", "requested allocation size",
                                  "out of memory", "allocator is out of memory", "deadly signal"})
        if (kind.rfind(contained, 0) == 0) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& fixtures = Fixtures();
    if (fixtures.empty() || size < 3) return 0;
    const Fixture& fx = fixtures[data[0] % fixtures.size()];
    std::string bytes = fx.bytes;
    const std::size_t pages = static_cast<std::size_t>(data[1] | data[2] << 8);
    if (pages && pages * fx.page < bytes.size()) bytes.resize(pages * fx.page);
    for (std::size_t i = 3; i + 5 <= size; i += 5) {
        const std::uint32_t offset = static_cast<std::uint32_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16) |
                                     static_cast<std::uint32_t>(data[i + 3]) << 24;
        bytes[offset % bytes.size()] = static_cast<char>(data[i + 4]);
    }
    const std::string source = (Folder() / "damaged.mdb").string();
    const std::string target = (Folder() / "import.sqlite").string();
    std::ofstream(source, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::filesystem::remove(target);

    static bool bounded = [] {
        vek::jet::detail::SetImportLimits(
            {std::chrono::seconds(10), std::size_t{512} << 20, vek::jet::detail::kImportRepeatedLines});
        return true;
    }();
    (void)bounded;
    std::vector<std::string> findings;
    vek::jet::SetImportLog([&](const std::string& line) {
        if (IsFinding(line)) findings.push_back(line);
    });
    try {
        vek::jet::detail::ImportJetFileInChild(source, target);
    } catch (const vek::VbError& e) {
        if (e.number != vek::jet::err::kCantOpenDatabase) std::abort();  // every failure of the import is 3049
        if (std::filesystem::exists(target)) std::abort();  // nothing half-written stays
    }
    vek::jet::SetImportLog(nullptr);
    if (!findings.empty()) {
        for (const std::string& f : findings) std::fprintf(stderr, "child: %s\n", f.c_str());
        std::abort();
    }
    return 0;
}
