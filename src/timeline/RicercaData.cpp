// The timeline window's year search and scrolling.
#include "timeline/RicercaData.h"

#include <algorithm>

#include "common/FailureProtocol.h"
#include "platform/base/VbError.h"
#include "platform/base/VbFunctions.h"
#include "shell/TipiAmbiente.h"
#include "timeline/RegoleCronologia.h"
#include "timeline/ScalaAnni.h"

namespace vek {

// Turns a year into a scroll position and drives the window through an abstract interface. The
// plain functions choose the picture pair, the panning position, the scroll step and the button
// layout; the operations after them run as ordered steps, each passing results on through captured
// locals. A search reads the year, reopens the window if another pair is needed, pans the three
// strips to one shared position, and then closes the panel.
std::int32_t AnnoInizialeTimeline(std::int32_t sotto_tipo) {
    return sotto_tipo == kAmbienteLineaTempoReligioneFilosofia ? -700 : -3000;
}

std::optional<std::int32_t> AnnoDelPannelloData(std::string_view testo, std::int16_t stato_avanti_cristo) {
    try {
        return AnnoDaCercare(testo, stato_avanti_cristo == kStatoPulsantePremuto);
    } catch (const VbError&) {
        // A number too large even for a double ("9e999"): no year, as for any value
        // beyond 32 bits.
        return std::nullopt;
    }
}

CoppiaDellAnno ScegliCoppiaDellAnno(std::int32_t anno, std::int32_t sotto_tipo,
                                    const std::vector<std::string>& codici_striscia0,
                                    std::int32_t codice_immagine_corrente) {
    CoppiaDellAnno c;
    // Clamping comes first so that the narrowing to 16 bits on the next line cannot lose anything.
    c.anno = std::clamp<std::int32_t>(anno, kAnnoMinimoScala, kAnnoMassimoScala);
    c.x = CalcolaCoordinataXAnno(static_cast<std::int16_t>(c.anno), sotto_tipo == kAmbienteLineaTempoSport);
    // Pictures are numbered from 1 and are 2000 units wide: x 4500 falls in picture 4500 / 2000 +
    // 1 = 3.
    std::int32_t n = c.x / kLarghezzaImmagineTimeline + 1;

    // Codes are compared as text, so the number needs the same four-digit padding as the list: 3
    // becomes "0003".
    const std::string codice = vb::Format(static_cast<double>(n), "0000");
    const auto trovato = std::find(codici_striscia0.begin(), codici_striscia0.end(), codice);
    if (trovato != codici_striscia0.end()) {
        // In a list ending at "0012", a year in picture 12 opens the pair 11 and 12, with the year
        // on its right-hand side.
        if (std::next(trovato) == codici_striscia0.end()) n -= 1;
    } else if (codici_striscia0.size() >= 2) {
        // The last pair starts at the last but one code, read back from the list rather than
        // computed, so gaps in the numbering do no harm.
        n = static_cast<std::int32_t>(vb::Val(codici_striscia0[codici_striscia0.size() - 2]));
    }

    c.codice_coppia = n;
    c.x_coppia = (n - 1) * kLarghezzaImmagineTimeline;
    c.riapri = n != codice_immagine_corrente;
    return c;
}

std::int32_t PosizionePanningCentrata(std::int32_t x, std::int32_t x_coppia, double larghezza_striscia,
                                      double twips_per_pixel_x, std::int32_t larghezza_immagine_px) {
    const std::int32_t w = vb::CLng(larghezza_striscia);
    // With x 4500, pair edge 4000, 15 twips per pixel and a strip 12000 wide, this is -500 * 15 +
    // 6000 = -1500.
    std::int32_t pos = vb::CLng(static_cast<double>(x_coppia - x) * twips_per_pixel_x + static_cast<double>(w / 2));
    if (pos > 0) pos = 0;
    // The position at which the picture's right edge meets the strip's: 12000 - 4000 * 15 =
    // -48000. This limit is applied after the one at 0, so it wins if the two conflict.
    const double fine_coppia = static_cast<double>(w) - static_cast<double>(larghezza_immagine_px) * twips_per_pixel_x;
    if (pos < fine_coppia) pos = vb::CLng(fine_coppia);
    return pos;
}

std::int16_t PassoScroll(std::int32_t indice, double twips_per_pixel_x) {
    // At 15 twips per pixel the step is 600, and -600 for any index other than 0.
    const std::int16_t passo = vb::CInt(kPassoScrollPx * twips_per_pixel_x);
    return indice == 0 ? passo : static_cast<std::int16_t>(-passo);
}

LayoutPulsanteAvvia LayoutPannelloSelezioni(double scale_width, double scale_height, double altezza_pulsante,
                                            double twips_per_pixel_x, double twips_per_pixel_y) {
    LayoutPulsanteAvvia l;
    l.left = twips_per_pixel_x;
    l.top = scale_height - altezza_pulsante - twips_per_pixel_y;
    l.width = scale_width - 2 * twips_per_pixel_x;
    // Whole pixels, with the remainder dropped: a panel 1845 wide at 15 twips per pixel leaves
    // 1815, or 121 pixels.
    l.larghezza_in_pixel = vb::IntDiv(l.width, twips_per_pixel_x);
    return l;
}

void PosizionaScrollSuAnno(ControlliRicercaData& finestra, std::int32_t& anno) {
    CoppiaDellAnno coppia;
    std::int32_t pos = 0;
    RunSteps("PosizionaScrollSuAnno", {
        [&] {
            coppia = ScegliCoppiaDellAnno(anno, finestra.SottoTipoAmbiente(), finestra.CodiciStriscia0(),
                                          finestra.CodiceImmagineCorrente());
            // Written back in the first step, so the caller has the clamped year whatever happens
            // in the later ones.
            anno = coppia.anno;
        },
        [&] {
            // Has to come before the panning step, which measures strip 0 and its picture and so
            // needs the new pair in place.
            if (coppia.riapri) finestra.RiapriSullaCoppia(coppia.codice_coppia);
        },
        [&] {
            pos = PosizionePanningCentrata(coppia.x, coppia.x_coppia, finestra.LarghezzaStriscia0(),
                                           finestra.TwipsPerPixelX(), finestra.LarghezzaImmagineStriscia0());
        },
        [&] { finestra.ImpostaPosPanningLeft(0, pos); },
        [&] { finestra.ImpostaPosPanningLeft(1, pos); },
        [&] { finestra.ImpostaPosPanningLeft(2, pos); },
    });
}

void AvviaRicercaData(ControlliRicercaData& finestra) {
    std::optional<std::int32_t> anno;
    RunSteps("PulsanteZelAvvia_Click", {
        [&] {
            anno = AnnoDelPannelloData(finestra.TestoData(), finestra.StatoAvantiCristo());
            // Without a year the sequence ends here, which leaves the strips and the open panel as
            // they are and guarantees a value for the dereference in the next step.
            return anno ? Flow::Next : Flow::Exit;
        },
        [&] { PosizionaScrollSuAnno(finestra, *anno); },
        [&] { finestra.RilasciaCercaData(); },
        [&] { finestra.NascondiPannelloSelezioni(); },
    });
}

std::int16_t TastoRicercaData(ControlliRicercaData& finestra, std::int16_t key_ascii) {
    RunSteps("TxtData_KeyPress", {
        [&] {
            // The search runs before the key is handed back, so on Enter the text box gets its key
            // after the search has run.
            if (key_ascii == kTastoAvviaRicerca) AvviaRicercaData(finestra);
        },
    });
    return key_ascii;
}

Avanti ScorriStrisce(ControlliRicercaData& finestra, std::int32_t indice) {
    std::int16_t passo = 0;
    // Starts as true so that a sequence ending before any drag does not report the program's end.
    Avanti avanti = true;
    // Captures the step by reference, since it is still 0 here and is filled by the first step
    // below. The result of the latest drag is kept as the return value and also decides whether
    // the next strip is dragged.
    const auto scorri = [&](int striscia) {
        avanti = finestra.ScrollTipo2(striscia, passo);
        return Prosegue(avanti);
    };
    RunSteps("PulsanteZelScroll_Click", {
        [&] { passo = PassoScroll(indice, finestra.TwipsPerPixelX()); },
        [&] { return scorri(0); },
        [&] { return scorri(1); },
        [&] { return scorri(2); },
    });
    return avanti;
}

}  // namespace vek
