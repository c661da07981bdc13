// The companion programs: the laboratory simulations on disc 5 (or the DVD), waited for
// with the main window hidden, and the reference programs of the main menu, waited for
// with the main window's controls disabled while the program keeps repainting. Both start
// as processes of their own with an argument vector (no shell). Windows programs start
// only through the runner the settings name; without one the start fails with the
// catalogue's message and the program goes on.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/Avanti.h"

namespace vek {

inline constexpr std::array<std::string_view, 12> kSimulazioni = {
    "Labo_EvoluzioneStellare.exe", "Labo_EffettoTunnel.exe", "Labo_CordeVibranti.exe",
    "Labo_CelleVoltaiche.exe",     "Labo_Antibiotici.exe",   "Labo_Genetica.exe",
    "Labo_PredaPredatore.exe",     "Labo_Sismografia.exe",   "Labo_Hanoi.exe",
    "Labo_Frattali.exe",           "Labo_Satelliti.exe",     "Labo_Diffusione.exe"};

// Starts simulation `indice` (0 to 11) from the disc (asking for disc 5 first) or, with
// `da_installazione`, from the installation's "\Media\Simulazioni\", and waits for its
// end with the main window hidden; then shows the main window and gives the focus back
// to the window that had it. A refused disc returns at once; a program that cannot be
// started shows "Impossibile eseguire la simulazione: <command>". The wait runs the loop:
// the answer says whether the caller may go on (false at the program's end).
Avanti CFG_RunSimulation(std::int16_t indice, bool da_installazione);

// A reference program of the main menu: asks for a disc of environment `ambiente` (-99:
// none), then starts `programma` (a bare file name, found through the file locator) with
// `argomento` as its one argument (none when empty), and waits for its end with the main
// window's controls disabled and the hourglass pointer, processing messages. A missing
// file says "Non trovato il file <path>"; a program that cannot be started says the
// catalogue's message; a refused disc starts nothing. Once the program has ended the main
// window takes the focus back, or hands it on to the topmost window lying over it. Answers
// whether the caller may go on (the program not ending).
Avanti EseguiApplicazione(const std::string& programma, std::int32_t& ambiente, const std::string& argomento);
// The same without touching the main window's controls (EseguiApplicazione does that).
Avanti EseguiApplicazioneSoloWin2000(const std::string& programma, std::int32_t& ambiente,
                                   const std::string& argomento);
// Enables or disables every control of the main window but its text boxes and timers,
// then lets pending messages through once.
Avanti AbilitaoDisabilitaControlliSuFormPrincipale(bool abilita);

// Called about every 50 ms while a companion program runs (tests observe the wait); the
// user-interface thread handles no input meanwhile, as before.
void SetOsservatoreAttesaProgramma(std::function<void()> osservatore);

}  // namespace vek
