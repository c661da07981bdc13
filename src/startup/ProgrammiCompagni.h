// The laboratory simulations: separate programs on disc 5 (or the DVD), started as
// processes of their own and waited for with the main window hidden. Windows programs
// start only through the runner the settings name; without one the start fails with the
// catalogue's message and the program goes on.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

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
// started shows "Impossibile eseguire la simulazione: <command>".
void CFG_RunSimulation(std::int16_t indice, bool da_installazione);

// Called about every 50 ms while a companion program runs (tests observe the wait); the
// user-interface thread handles no input meanwhile, as before.
void SetOsservatoreAttesaProgramma(std::function<void()> osservatore);

}  // namespace vek
