// The one way to make another disc current. The change closes the article index of the
// old disc, takes a wanted disc that is already in a drive or asks for one, reopens the
// index, rewrites the full-text configuration and tells every loaded window (its public
// CambioCD, else its controls repainted in the new disc's colours). The parts that belong
// to windows (closing the windows bound to the old disc after a question, the
// insert-disc window, the main window's per-disc pictures) are installed by those windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Avanti.h"

namespace vek {

// What a disc change came to. The change runs the loop: its answer cannot be dropped.
enum class [[nodiscard]] EsitoCambioCD {
    Pronto,      // a wanted disc is current: it already was, or the change made it so
    Rifiutato,   // no change: a window was not to be closed, the disc was not brought, or
                 // no disc was wanted; the old disc stays current
    Interrotto,  // a pass of the loop began the program's end: the caller returns at once
};

// Wanted discs in order of preference; `chiedi_chiusura` is True at every call. Answers
// Pronto at once, changing nothing, while the DVD is current or when the current disc is
// among the wanted ones (50 stands for the current disc; 99 for any disc present).
// Rifiutato when the user refuses to close a window or gives up waiting for the disc (the
// old disc stays current), and for an empty list. After a change every loaded window's
// CambioCD is called (the others have their drawn controls repainted), and a change that
// had to ask for the disc ends with the check for a newer program on it.
EsitoCambioCD CambioCDGlobale(const std::vector<std::int32_t>& cd_voluti, bool chiedi_chiusura);

// The same for a presence string ("NN3NNNN89"); "Z" at the current disc's place counts
// as present.
EsitoCambioCD CambioCdDaStringaCD(std::string_view presenza_cd);

// What asking for the current disc came to. The window's loop is a pass: the answer cannot
// be dropped.
enum class [[nodiscard]] EsitoRichiestaDisco {
    Pronto,           // the disc is in a drive: it was, or the reader brought it back
    Rifiutato,        // the reader gave up
    Interrotto,       // the window's passes began the program's end: the caller returns at once
    NessunaFinestra,  // no window can ask
};

// Asks for the current disc when it is in no drive, with the insert-disc window (a change
// to the current disc answers at once without looking, so it cannot ask for it).
EsitoRichiestaDisco RichiediDiscoCorrente();

// The discs a presence string names, in order.
std::vector<std::int32_t> CDDaStringaPresenza(std::string_view presenza_cd);

// Before a change: the open timeline and atlas windows ("Linee del Tempo", "Atlante",
// "Atlante Geopolitico", "Atlante Storico"), each after a Yes/No question, are prepared for
// closing and queued for unloading; windows already queued are passed over. False at the
// first No (the windows closed before it stay closed).
bool ChiudiTuttiGliAmbientiNonPresentiSulCD();
bool ChiudiAmbientiPresentiSulCD();
// The question for one window, in the program's message box; True for Yes.
bool RichiestaChiusuraAmbiente(const std::string& nome);

// Replaces the closing of the windows bound to the old disc (tests); an empty function
// restores ChiudiTuttiGliAmbientiNonPresentiSulCD.
void SetChiusuraAmbientiSulCD(std::function<bool()> chiudi);
// Asks for one of the wanted discs (the insert-disc window, modal); returns when one is
// in a drive or the user gave up, and answers whether the caller may go on (the window's
// loop is a pass). Without one, a disc not in a drive is given up at once.
void SetRichiestaInserimentoCD(std::function<Avanti(const std::vector<std::int32_t>&)> richiedi);
// Replaces the reloading of the main window's per-disc strips and skin (tests); an empty
// function restores RicaricaGraficaPrincipale.
void SetRicaricaGraficaDisco(std::function<void()> ricarica);
// The main window's three per-disc strips ("<n>_Icone15x15.bmp", "<n>_icone10x10.bmp",
// "<n>_Icone17x17.bmp") and its skin; nothing while the main window is not loaded. The skin
// runs the loop: the answer says whether the change may go on.
Avanti RicaricaGraficaPrincipale();
// Replaces the check for a newer program after a change that needed the insert-disc
// window (tests); an empty function restores ControlloAggiornamentiSuCD.
void SetControlloAggiornamentiDopoCambio(std::function<void()> controllo);

}  // namespace vek
