// The article window's handlers: title-bar buttons, link clicks and double clicks in the
// text, tree clicks, the drag bar and the Link button.
#include <cmath>

#include "articles/FrmFinestraLemma2002.h"
#include "articles/ModCopiaeStampa.h"
#include "articles/ModLemma.h"
#include "articles/VekTextCtrl.h"
#include "common/FailureProtocol.h"
#include "common/MessagePresenter.h"
#include "common/SystemHelpers.h"
#include "controls/PulsanteZel2001.h"
#include "lists/TlistZEL2001.h"
#include "platform/forms/Constants.h"
#include "shell/ListaCollegamenti.h"
#include "timeline/FrmFinestraPercorsi.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/SplitterZEL2001.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {
constexpr std::int16_t kPulsanteCopia = 1;
constexpr std::int16_t kPulsanteStampa = 2;
constexpr std::int16_t kPulsanteIngrandisci = 3;
}  // namespace

void FrmFinestraLemma2002::FinestraZEL_ClickPulsante(std::int16_t Index) {
    RunStep("FinestraZEL_ClickPulsante", [&] {
        FinestraZEL2001& f = *FinestraZEL();
        // The paths' instance lives inside the paths window: maximising takes it out first.
        if (Index == kPulsanteIngrandisci && f.SottoTipoFinestra() == kFinestraPercorsiTematici) {
            // The end of the handler: on a stop nothing more is touched.
            if (!IngrandisciNeiPercorsi()) return;
            return;
        }
        // A close's pass may have unloaded the window: then nothing more is touched.
        if (!PremutoPulsanteInFinestra(*this, f.TipoFinestra(), f.SottoTipoFinestra(), Index)) return;
        if (Index == kPulsanteCopia) CopiaTesto();
        // The end of the handler: on a stop nothing more is touched.
        if (Index == kPulsanteStampa && !StampaTesto()) return;
    });
}

Avanti FrmFinestraLemma2002::IngrandisciNeiPercorsi() {
    FinestraZEL2001& f = *FinestraZEL();
    FrmFinestraPercorsi& percorsi = FrmFinestraPercorsi::Instance();
    bool riattaccata = false;
    if (f.StatoFinestra() == 0) {
        SetParentWindow(nullptr);
        if (percorsi.IsLoaded()) Show(forms::Modal::No, &percorsi);
    } else if (percorsi.IsLoaded()) {
        SetParentWindow(&percorsi.ControlByName("PicSfondoTesti"));
        riattaccata = true;
    } else if (IsVbRunning()) {
        Presenter().MsgBox("Finestra lemma senza padre!!!", vbOKOnly, "");
    }
    if (!PremutoPulsanteInFinestra(*this, f.TipoFinestra(), f.SottoTipoFinestra(), kPulsanteIngrandisci)) return false;
    if (riattaccata) percorsi.Refresh();
    return true;
}

void FrmFinestraLemma2002::VekText_ClickSuLink(std::int32_t TagDelLink, const std::string& TipoLink) {
    RunSteps("VekText_ClickSuLink", {
        [&] { DatiLemmaCorrente().ClickSuLink(TagDelLink, TipoLink, TlistZEL()); },
        [&] {
            if (TipoLink == "M") return Prosegue(MostraMedia(DatiLemmaCorrente().CodiceDelMediaPuntato(TagDelLink)));
            return Flow::Next;
        },
    });
}

void FrmFinestraLemma2002::VekText_DoppioClick(const std::string& TestoSelezionato) {
    RunStep("VekText_DoppioClick", [&] { EseguiRicercaTestoDoppioClick(TestoSelezionato); });
}

void FrmFinestraLemma2002::TlistZEL_SelezioneSuClickSingolo(double ItemDataNumerico,
                                                            const std::string& ItemDataStringa) {
    RunSteps("TlistZEL_SelezioneSuClickSingolo", {
        [&] {
            const auto numero = static_cast<std::int32_t>(std::nearbyint(ItemDataNumerico));
            if (ItemDataStringa.empty()) {
                ScrollAtxToOffset(numero);
                return Flow::Next;
            }
            // A medium of the tree is only marked in the text, not opened.
            return Prosegue(VekText()->SelectMediaIcon(numero, false));
        },
        [&] { SettaIlFocus(*TlistZEL()); },
    });
}

void FrmFinestraLemma2002::SplitterZELV_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t /*NewPosY*/) {
    RunSteps("SplitterZELV_EseguitoSpostamento", {
        [&] {
            // The bar reports its far edge, which is the split itself: the bar goes one
            // frame margin left of it, so the split stays where the user dropped it.
            SplitterZEL2001& s = *SplitterZELV();
            s.Move(NewPosX - FinestraZEL()->ScaleLeft(), s.Top());
        },
        [&] { Form_Resize(); },
        [&] { TlistZEL()->Refresh(); },
    });
}

void FrmFinestraLemma2002::PulsanteLink_Click() {
    RunStep("PulsanteLink_Click", [&] {
        controls::PulsanteZel2001& link = *PulsanteLink();
        // A click that releases the button closes the list by itself.
        if (!link.Value()) return;
        ApriListaCollegamenti(DatiLemmaCorrente().PrefissoCorrente(), DatiLemmaCorrente().CodiceCorrente(), link);
    });
}

// The whole text, with the article's title as the page heading.
void FrmFinestraLemma2002::CopiaTesto() {
    CopiaeStampa_OggettoTesto(*VekText());
    CopiaeStampa_Copia(kCopiaTesto, FinestraZEL()->TitoloBacchettone());
}

Avanti FrmFinestraLemma2002::StampaTesto() {
    CopiaeStampa_OggettoMultimediale(std::weak_ptr<richtext::RichTextEngine>(MotoreDellaVista(*VekText())));
    CopiaeStampa_OggettoTesto(*VekText());
    CopiaeStampa_OggettoDidascalia({});
    return CopiaeStampa_Stampa(kStampaTesto, true, FinestraZEL()->TitoloBacchettone());
}

}  // namespace vek
