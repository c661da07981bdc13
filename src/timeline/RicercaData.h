// The timeline window's year search and scrolling, as rules the window calls: the year the
// search panel's text asks for, the picture pair a year lies in and the panning position
// that brings it to the middle of the strips, the scroll buttons' step and the panel's
// layout. The window holds the controls and the strips; it hands these functions what they
// read of them and applies what comes back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Avanti.h"

namespace vek {

// The year a timeline opened on its first pair without a given position brings to the
// middle: -700 for the religion and philosophy timeline, -3000 for the others.
std::int32_t AnnoInizialeTimeline(std::int32_t sotto_tipo);

// The state of the "a.C." button of the panel when it is pressed.
inline constexpr std::int16_t kStatoPulsantePremuto = 2;
// The key that starts the search from the text box (Enter); every other key is typed.
inline constexpr std::int16_t kTastoAvviaRicerca = 13;

// The year the search panel asks for: the number at the start of `testo` made positive and
// rounded (halves to the even neighbour), negative when the "a.C." button's state is
// `kStatoPulsantePremuto`: a typed minus never makes a year before Christ. The same reading
// as the chronology's search. Nothing when the text holds a number beyond 32 bits: the
// search then does nothing more, silently.
std::optional<std::int32_t> AnnoDelPannelloData(std::string_view testo, std::int16_t stato_avanti_cristo);

// What bringing a year to the middle decides before touching the strips.
struct CoppiaDellAnno {
    std::int32_t anno = 0;          // the year clamped to -3000..2000, written back to the caller
    std::int16_t x = 0;             // the year's x on the timeline's axis
    std::int32_t codice_coppia = 0; // first picture of the pair that shows it
    std::int32_t x_coppia = 0;      // the pair's left edge: (codice_coppia - 1) * 2000
    // The pair differs from the one shown: the window is opened again on it
    // (Init with codice_coppia, its timeline, its comparison and a panning position of 0).
    bool riapri = false;
    bool operator==(const CoppiaDellAnno&) const = default;
};

// The pair for `anno` on timeline `sotto_tipo` (34 reads the sport scale). `codici_striscia0`
// are the codes of strip 0's pictures in the order of its list ("0001", "0002"...). The
// year's picture n = x \ 2000 + 1 is looked up by its code; when it is the last of the list
// the pair starts one picture earlier, so that the pair always has a right-hand picture;
// when the list does not hold it, the last pair of the list is taken.
CoppiaDellAnno ScegliCoppiaDellAnno(std::int32_t anno, std::int32_t sotto_tipo,
                                    const std::vector<std::string>& codici_striscia0,
                                    std::int32_t codice_immagine_corrente);

// The panning position (twips, 0 or negative) of the three strips that brings `x` to the
// middle of strip 0 showing the pair whose left edge is `x_coppia`: px(x_coppia - x) plus
// half the strip's width, then kept between the pair's left end (0) and its right end
// (larghezza_striscia - px(larghezza_immagine_px)), in that order. `larghezza_striscia` is
// strip 0's width in twips, `larghezza_immagine_px` the width of the picture it shows.
// VbError 6 when a value does not fit 32 bits.
std::int32_t PosizionePanningCentrata(std::int32_t x, std::int32_t x_coppia, double larghezza_striscia,
                                      double twips_per_pixel_x, std::int32_t larghezza_immagine_px);

// The drag step of a scroll-button click: px(40) for button 0 (earlier years come into
// view), minus that for button 1. VbError 6 when it does not fit 16 bits.
inline constexpr std::int32_t kPassoScrollPx = 40;
std::int16_t PassoScroll(std::int32_t indice, double twips_per_pixel_x);

// The search panel's "Avvia" button along the panel's bottom, one pixel in from the edges.
struct LayoutPulsanteAvvia {
    double left = 0, top = 0, width = 0;  // twips; the height is the button's own
    std::int32_t larghezza_in_pixel = 0;
    bool operator==(const LayoutPulsanteAvvia&) const = default;
};
LayoutPulsanteAvvia LayoutPannelloSelezioni(double scale_width, double scale_height, double altezza_pulsante,
                                            double twips_per_pixel_x, double twips_per_pixel_y);

// What the year search and the scroll buttons read and change of the timeline window. The
// window implements it over its strips, toolbar and search panel; the operations below run
// the steps in the window's order under the error protocol.
class ControlliRicercaData {
public:
    virtual ~ControlliRicercaData() = default;

    // The timeline shown (34 reads the sport scale) and the first picture of its pair.
    virtual std::int32_t SottoTipoAmbiente() const = 0;
    virtual std::int32_t CodiceImmagineCorrente() const = 0;
    // The codes of strip 0's pictures in the order of its list.
    virtual std::vector<std::string> CodiciStriscia0() const = 0;
    // Opens the window again on the pair starting at `codice`: Init with it, the window's
    // timeline, its comparison and a panning position of 0.
    virtual void RiapriSullaCoppia(std::int32_t codice) = 0;
    // Strip 0's width in twips, and the width in pixels of the picture it shows.
    virtual double LarghezzaStriscia0() const = 0;
    virtual std::int32_t LarghezzaImmagineStriscia0() const = 0;
    virtual double TwipsPerPixelX() const = 0;
    // Strip `striscia` (0 the timeline, 1 the comparison, 2 the year scale).
    virtual void ImpostaPosPanningLeft(int striscia, std::int32_t pos) = 0;
    // A simulated drag of strip `striscia`: false when the program's end began meanwhile.
    virtual Avanti ScrollTipo2(int striscia, std::int16_t passo) = 0;
    // The search panel: its text, the state of its "a.C." button, the toolbar's "Cerca data"
    // button released and the panel hidden.
    virtual std::string TestoData() const = 0;
    virtual std::int16_t StatoAvantiCristo() const = 0;
    virtual void RilasciaCercaData() = 0;
    virtual void NascondiPannelloSelezioni() = 0;
};

// Brings `anno` to the middle of the strips, opening the window again on the year's pair
// when another pair is shown; the three strips move together. The year as clamped is
// written back. Failures go to the error reporter under "PosizionaScrollSuAnno".
void PosizionaScrollSuAnno(ControlliRicercaData& finestra, std::int32_t& anno);

// The search panel's "Avvia": the year of the panel's text brought to the middle, then the
// "Cerca data" button released and the panel hidden. A text beyond 32 bits does nothing,
// without a message, and the panel stays open. Under "PulsanteZelAvvia_Click".
void AvviaRicercaData(ControlliRicercaData& finestra);

// A key typed in the panel's text box: Enter starts the search; the key comes back unchanged
// for the text box. Under "TxtData_KeyPress".
std::int16_t TastoRicercaData(ControlliRicercaData& finestra, std::int16_t key_ascii);

// One click of scroll button `indice` (0 towards earlier years, 1 towards later ones): a
// simulated drag of strip 0, then 1, then 2 by the step. Under "PulsanteZelScroll_Click".
// False when the program's end began meanwhile.
Avanti ScorriStrisce(ControlliRicercaData& finestra, std::int32_t indice);

}  // namespace vek
