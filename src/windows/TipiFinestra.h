// The window types: the number a content window's frame carries (its TipoFinestra), by
// which the window manager configures, finds and closes it. Names follow the windows'
// titles. A few windows also use another window type as their sub-type, to say which
// window they serve or sit in.
#pragma once

#include <cstdint>

namespace vek {

// As a sub-type asked for: any sub-type of the window type.
inline constexpr std::int32_t kSottoTipoQualsiasi = 1;

inline constexpr std::int32_t kFinestraLemma = 2;
// The article window as a text card of an atlas (a sub-type of the article window).
inline constexpr std::int32_t kSottoTipoSchedaAtlante = 3;
// The article window beside a structure window, titled "HELP IN LINEA".
inline constexpr std::int32_t kFinestraHelpInLinea = 4;
inline constexpr std::int32_t kFinestraStruttura = 5;
inline constexpr std::int32_t kFinestraIndiceAtlanti = 6;
inline constexpr std::int32_t kFinestraMedia = 7;
// The media window inside the media libraries (a sub-type of the media window).
inline constexpr std::int32_t kSottoTipoMediaInMediateca = 8;
// The message windows ("AVVISO"): a frame that cannot be resized. Asked to open one,
// the window manager only says it does not handle it.
inline constexpr std::int32_t kFinestraAvviso = 9;
inline constexpr std::int32_t kFinestraAtlanteGeopolitico = 10;
inline constexpr std::int32_t kFinestraAtlanteStorico = 11;
inline constexpr std::int32_t kFinestraCarteTematiche = 12;
inline constexpr std::int32_t kFinestraAtlanteCorpoUmano = 13;
// The page of an object atlas or anthology, over the atlas background window.
inline constexpr std::int32_t kFinestraAtlanteStandard = 14;
inline constexpr std::int32_t kFinestraAtlanteMusica = 15;
inline constexpr std::int32_t kFinestraAtlanteArte = 16;
inline constexpr std::int32_t kFinestraAntologiaPoesia = 17;
inline constexpr std::int32_t kFinestraAntologiaTeatro = 18;
inline constexpr std::int32_t kFinestraDizionari = 19;
inline constexpr std::int32_t kFinestraGlossari = 20;
inline constexpr std::int32_t kFinestraPercorsiTematici = 21;
inline constexpr std::int32_t kFinestraCronologia = 22;
inline constexpr std::int32_t kFinestraLineeDelTempo = 23;
inline constexpr std::int32_t kFinestraRisultatoRicerca = 24;
// The search window of an atlas; its sub-type is the window type of the atlas searched.
inline constexpr std::int32_t kFinestraRicercaAtlante = 25;
inline constexpr std::int32_t kFinestraCodici = 26;
// A type whose opening does nothing at all.
inline constexpr std::int32_t kFinestraSenzaApertura = 27;
inline constexpr std::int32_t kFinestraReteDelSapere = 28;
inline constexpr std::int32_t kFinestraAudiotecaLetteraria = 29;
inline constexpr std::int32_t kFinestraCapolavoriPittura = 30;
inline constexpr std::int32_t kFinestraVisiteArcheologiche = 31;
inline constexpr std::int32_t kFinestraMappeDinamiche = 32;

// The four media-library windows (29 to 32), one per media library.
constexpr bool IsFinestraMediateca(std::int32_t tipo) {
    return tipo >= kFinestraAudiotecaLetteraria && tipo <= kFinestraMappeDinamiche;
}

}  // namespace vek
