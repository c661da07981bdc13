// Pictures a window is about to load by bare file name (BitmapDaFile.h), read and decoded
// ahead, off the UI thread (player::ReadAhead), while the loop goes on: the main window's
// skin is read while the intro plays, so that its first painting finds the pictures ready
// instead of reading a slow drive on the UI thread, where no input is read meanwhile.
// Nothing waits for a read ahead: a picture that has not come when it is loaded is read
// there as it always was, with its errors told as always.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/player/ReadAhead.h"

namespace vek {

class GraficaAnticipata {
public:
    // UI thread. Starts reading the files `nomi_file` name, found as the loads find them (one
    // that is not there is left to its load, which tells so). While it lives, the loads of
    // BitmapDaFile.h take the pictures it holds; at most one does so at a time, the last made.
    explicit GraficaAnticipata(const std::vector<std::string>& nomi_file);
    // Gives up what is still being read.
    ~GraficaAnticipata();
    GraficaAnticipata(const GraficaAnticipata&) = delete;
    GraficaAnticipata& operator=(const GraficaAnticipata&) = delete;

    // The picture of the file at `percorso` (the full path the loads find, Windows form) as it
    // was read ahead, if it has come and the path still leads to the file read (no drive
    // points elsewhere now, and the file there is still the one read: not renamed over nor
    // written to since); null otherwise, and the load reads the file as it is now.
    forms::Picture Prendi(const std::string& percorso) const;

    // The one the loads take pictures from; null when none lives.
    static const GraficaAnticipata* Corrente();

private:
    std::map<std::string, std::string> m_locali;  // by full path, Windows form: the file read
    std::unique_ptr<player::ReadAhead> m_lettura;
};

}  // namespace vek
