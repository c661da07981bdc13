// The Flash layout of a media window.
#include "mediawindows/ModOggetti.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/FailureProtocol.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/base/VbError.h"
#include "platform/forms/AppObject.h"
#include "windows/FinestraZEL2001.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

constexpr std::int32_t kSottoTipoMediaSingola = kFinestraMedia;
constexpr std::int32_t kAltezzaMinimaFlash = 3000;
constexpr double kProporzioneFlash = 1.3;

// The old runtime's rounding: to the nearest, halves to even.
std::int32_t Arrotonda(double valore) { return static_cast<std::int32_t>(std::nearbyint(valore)); }

}  // namespace

void OGGETTI_MostraOggetti(const std::optional<std::vector<std::string>>& codici, FrmFinestraMedia& finestra) {
    (void)codici;
    (void)finestra;
}

void OGGETTI_MostraOggetto(const std::string& prefisso, const std::string& codice, FrmFinestraMedia& finestra) {
    (void)prefisso;
    (void)codice;
    (void)finestra;
}

void resizeMediaperFlash(FrmFinestraMedia& finestra) {
    RunSteps("resizeMediaperFlash", {[&] {
                 FinestraZEL2001* cornice = finestra.FinestraZEL();
                 MediaZEL2001* media = finestra.MediaZEL();
                 if (cornice == nullptr || media == nullptr) {
                     throw VbError(91, "resizeMediaperFlash", "Variabile oggetto o variabile del blocco With non impostata");
                 }
                 const std::int32_t sottotipo = cornice->SottoTipoFinestra();
                 media->SetMostraBarraAvanzamento(sottotipo == kSottoTipoMediaInMediateca);
                 if (sottotipo != kSottoTipoMediaSingola) return;
                 std::int32_t left = finestra.Left();
                 std::int32_t top = finestra.Top();
                 std::int32_t height = std::max(finestra.Height(), kAltezzaMinimaFlash);
                 std::int32_t width = Arrotonda(height / kProporzioneFlash);
                 width = std::max(width, cornice->DimensioneOrizzontaleMinimaInPixel());
                 height = Arrotonda(width * kProporzioneFlash);
                 const std::int32_t schermo_h = forms::Screen().Height();
                 const std::int32_t schermo_w = forms::Screen().Width();
                 if (top + height > schermo_h) top = schermo_h - height;
                 if (left + width > schermo_w) left = schermo_w - width;
                 finestra.Move(left, top, width, height);
             }});
}

}  // namespace vek
