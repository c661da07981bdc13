// A private copy of the sample edition for one test, seen as start-up sees the machine:
// the copy's settings named by VEK2002_REGISTRY and read afresh, and a mount table with no
// discs, so that only the drives of the copy's drive table exist. Header-only: the tests
// that use it link the sample and system layers themselves.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "TempDir.h"
#include "TestEnvironment.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"

namespace vek::testsupport {

inline sample::SampleCopy CopiaEdizioneCampione(TestEnvironment& env) {
    sample::SampleCopy copy = sample::CopySampleEdition(VEK_BINARY_DIR, env.Root() / "edition");
    ::setenv("VEK2002_REGISTRY", copy.settings.c_str(), 1);
    const std::filesystem::path mounts = env.Root() / "mounts";
    test::WriteText(mounts, "");
    registry::ResetDefault();
    system::SetDrives(system::DriveMap::OverDefaultSettings(mounts));
    return copy;
}

// Points drive `lettera` of the copy's drive table at `cartella` (relative to the copy),
// as a user changing the disc in that drive; the table is read again at the next scan.
inline void ImpostaDrive(const sample::SampleCopy& copy, char lettera, const std::string& cartella) {
    std::string text = test::ReadText(copy.settings);
    const std::string chiave = std::string(1, lettera) + "=";
    const auto at = text.find("\n" + chiave);
    if (at == std::string::npos) throw std::runtime_error("no drive " + chiave + " in " + copy.settings.string());
    const auto inizio = at + 1;
    const auto fine = text.find('\n', inizio);
    text.replace(inizio, fine - inizio, chiave + cartella + ",cdrom");
    test::WriteText(copy.settings, text);
}

// Makes the folder `relativa` of the copy (below its root, through the links to the shared
// discs) one of the copy's own, as are the folders on the way: each a folder of links to the
// shared entries, so that a test may replace a file of a disc and leave the shared edition as
// it is. The folder's path.
inline std::filesystem::path CartellaPropria(const sample::SampleCopy& copy, const std::filesystem::path& relativa) {
    namespace fs = std::filesystem;
    fs::path qui = copy.root;
    for (const fs::path& parte : relativa) {
        qui /= parte;
        if (!fs::is_symlink(qui)) continue;
        const fs::path condivisa = fs::canonical(qui);
        fs::remove(qui);
        fs::create_directory(qui);
        for (const auto& e : fs::directory_iterator(condivisa)) fs::create_symlink(e.path(), qui / e.path().filename());
    }
    return qui;
}

}  // namespace vek::testsupport
