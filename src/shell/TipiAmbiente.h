// The environment types: every kind of content window, and the disc rules of the companion
// programs, has one number. The numbers are fixed (they are stored in the history, passed
// by links and menus); the names follow each environment's own description.
#pragma once

#include <cstdint>

namespace vek {

inline constexpr std::int32_t kNessunAmbiente = -99;  // also: no sub-environment

inline constexpr std::int32_t kAmbienteLemma = 1;
inline constexpr std::int32_t kAmbienteMedia = 2;
// A text card of an atlas, opened in the article window.
inline constexpr std::int32_t kAmbienteSchedaAtlante = 3;
inline constexpr std::int32_t kAmbienteHomeLaboratorioInterattivo = 4;
inline constexpr std::int32_t kAmbienteHomeAtlanteGeopolitico = 5;
inline constexpr std::int32_t kAmbienteAtlanteGeopolitico = 6;
inline constexpr std::int32_t kAmbienteHomeAtlanteMusica = 7;
inline constexpr std::int32_t kAmbienteAtlanteMusica = 8;
inline constexpr std::int32_t kAmbienteHomeAtlanteStoria = 9;
inline constexpr std::int32_t kAmbienteAtlanteStoria = 10;
inline constexpr std::int32_t kAmbienteCarteTematiche = 11;
inline constexpr std::int32_t kAmbienteHomeAtlanteArte = 12;
inline constexpr std::int32_t kAmbienteAtlanteArte = 13;
inline constexpr std::int32_t kAmbienteHomeAtlanteCorpoUmano = 14;
inline constexpr std::int32_t kAmbienteAtlanteCorpoUmano = 15;
inline constexpr std::int32_t kAmbienteHomeAntologiaPoesia = 16;
inline constexpr std::int32_t kAmbienteAntologiaPoesia = 17;
inline constexpr std::int32_t kAmbienteHomeAntologiaTeatro = 18;
inline constexpr std::int32_t kAmbienteAntologiaTeatro = 19;
inline constexpr std::int32_t kAmbienteHomeCodici = 20;
inline constexpr std::int32_t kAmbienteCodici = 21;
inline constexpr std::int32_t kAmbienteRicerca = 22;
inline constexpr std::int32_t kAmbienteMediateca = 23;
inline constexpr std::int32_t kAmbienteDizionari = 24;
inline constexpr std::int32_t kAmbienteGlossari = 25;
inline constexpr std::int32_t kAmbientePercorsiTematici = 26;
inline constexpr std::int32_t kAmbienteCronologia = 27;
// The timelines together; each timeline is also a type of its own (29 to 35), which the
// opener turns into this one with the timeline as sub-environment.
inline constexpr std::int32_t kAmbienteLineeDelTempo = 28;
inline constexpr std::int32_t kAmbienteLineaTempoGenerale = 29;
inline constexpr std::int32_t kAmbienteLineaTempoArteMusica = 30;
inline constexpr std::int32_t kAmbienteLineaTempoLetteratura = 31;
inline constexpr std::int32_t kAmbienteLineaTempoReligioneFilosofia = 32;
inline constexpr std::int32_t kAmbienteLineaTempoScienze = 33;
inline constexpr std::int32_t kAmbienteLineaTempoSport = 34;
inline constexpr std::int32_t kAmbienteLineaTempoStoria = 35;
// The disc rules of the companion programs the main menu starts; they open no window.
inline constexpr std::int32_t kAmbienteProgrammaSimulazioni = 36;
inline constexpr std::int32_t kAmbienteProgrammaTavolaPeriodica = 37;
inline constexpr std::int32_t kAmbienteProgrammaBiod = 38;
inline constexpr std::int32_t kAmbienteProgrammaFontiEnergetiche = 39;
inline constexpr std::int32_t kAmbienteProgrammaDei = 40;
inline constexpr std::int32_t kAmbienteProgrammaEreGeologiche = 41;
inline constexpr std::int32_t kAmbienteAudiotecaLetteraria = 42;
inline constexpr std::int32_t kAmbienteCapolavoriPittura = 43;
inline constexpr std::int32_t kAmbienteVisiteArcheologiche = 44;
inline constexpr std::int32_t kAmbienteMappeDinamiche = 45;
inline constexpr std::int32_t kAmbienteProgrammaSport = 46;
inline constexpr std::int32_t kAmbienteRisultatoRicerca = 47;
// An article beside a structure window (the help files); used as sub-environment.
inline constexpr std::int32_t kAmbienteHelpInLinea = 48;
inline constexpr std::int32_t kAmbienteMenuPrincipale = 49;
// The disc rule "whatever disc is current" (the credits program).
inline constexpr std::int32_t kAmbienteDiscoCorrente = 50;

// The atlas and anthology home pages, shown in the one home-page window.
constexpr bool IsHomePage(std::int32_t tipo) {
    switch (tipo) {
        case kAmbienteHomeLaboratorioInterattivo:
        case kAmbienteHomeAtlanteGeopolitico:
        case kAmbienteHomeAtlanteMusica:
        case kAmbienteHomeAtlanteStoria:
        case kAmbienteHomeAtlanteArte:
        case kAmbienteHomeAtlanteCorpoUmano:
        case kAmbienteHomeAntologiaPoesia:
        case kAmbienteHomeAntologiaTeatro:
        case kAmbienteHomeCodici: return true;
        default: return false;
    }
}

// The object atlases and anthologies, which all live in the atlas background window.
constexpr bool IsAtlanteOggetti(std::int32_t tipo) {
    switch (tipo) {
        case kAmbienteAtlanteMusica:
        case kAmbienteAtlanteArte:
        case kAmbienteAtlanteCorpoUmano:
        case kAmbienteAntologiaPoesia:
        case kAmbienteAntologiaTeatro: return true;
        default: return false;
    }
}

// One timeline as a type of its own (29 to 35), not the timelines together (28).
constexpr bool IsLineaDelTempo(std::int32_t tipo) {
    return tipo >= kAmbienteLineaTempoGenerale && tipo <= kAmbienteLineaTempoStoria;
}

// The four media libraries, shown in the one media-library window.
constexpr bool IsMediateca(std::int32_t tipo) {
    return tipo >= kAmbienteAudiotecaLetteraria && tipo <= kAmbienteMappeDinamiche;
}

}  // namespace vek
