// Pictures a window is about to load by bare file name (BitmapDaFile.h), read and decoded
// ahead, each on a thread of its own (player::FileRead), while the loop goes on: the main
// window's skin is read while the intro plays, so that its first painting finds the pictures
// ready instead of reading a slow drive on the UI thread, where no input is read meanwhile.
// Nothing waits for a read ahead: a picture that has not come when it is loaded is read
// there as it always was, with its errors told as always.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/player/FileRead.h"

namespace vek {

class GraficaAnticipata {
public:
    // UI thread. Starts reading the files `nomi_file` name (found as the loads find them; one
    // that is not there is left to the load, which tells so) for `chi`, as events of it: once
    // `chi` has gone from its window nothing more comes. While it lives, the loads of
    // BitmapDaFile.h take the pictures it holds; at most one does so at a time, the last made.
    GraficaAnticipata(const forms::Control& chi, const std::vector<std::string>& nomi_file);
    // Gives up what is still being read.
    ~GraficaAnticipata();
    GraficaAnticipata(const GraficaAnticipata&) = delete;
    GraficaAnticipata& operator=(const GraficaAnticipata&) = delete;

    // The picture of the file at `percorso` (the full path the loads find, Windows form) as it
    // was read ahead, if it has come, and the file is still the one read (no drive now points
    // elsewhere); null otherwise.
    forms::Picture Prendi(const std::string& percorso) const;

    // The one the loads take pictures from; null when none lives.
    static const GraficaAnticipata* Corrente();

private:
    struct Lettura {
        std::string locale;  // the file read, on this machine
        std::unique_ptr<player::FileRead> in_corso;
        forms::Picture immagine;
    };
    std::map<std::string, Lettura> m_letture;  // by full path, Windows form
};

}  // namespace vek
