// The configuration files of the full-text engine, in the program folder's "\Fultext\":
// one "Vekcd<n>.cfg" per disc found, naming that disc's index files under its
// "\Dati\Fulcrum\", plus "Vekcod.cfg" and "Vekupd.cfg". Nine lines each (CAT, CIX, DCT,
// REF, DUP, RUP, SRT, LOG, PTH), "KEY = value", CR LF, Windows-1252. Rewritten at start
// and at every disc change from the drive lists of the last scan.
#pragma once

#include <string>
#include <string_view>

namespace vek {

// The nine lines of one file: the eight index files (folder + base + extension) and PTH.
std::string TestoConfigurazioneFulcrum(std::string_view cartella, std::string_view base, std::string_view pth);

// Writes the files. With "CDSUHD" the drive lists are first rebuilt as the nine disc
// folders. An empty drive entry names no disc folder and gets no file. Failures go to the
// failure protocol under "CFG_PrepareFulcrum".
void CFG_PrepareFulcrum();

}  // namespace vek
