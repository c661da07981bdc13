// The media window's title-bar commands: caption, previous and next, zoom, copy, print, the
// dock and float of an embedded window, and the caption's double click.
#include <memory>

#include "articles/FrmFinestraLemma2002.h"
#include "articles/ModCopiaeStampa.h"
#include "articles/ModLemma.h"
#include "articles/VekTextCtrl.h"
#include "atlases/FrmAtlanteStandard.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/ModDoEvents.h"
#include "common/SystemHelpers.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "maps/CopiaMappa.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/FrmMediateche.h"
#include "mediawindows/GeometriaFinestraMedia.h"
#include "platform/forms/PictureBox.h"
#include "timeline/FrmFinestraPercorsi.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/ServiziFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

constexpr std::int32_t kSottoTipoPanorama = kFinestraAtlanteCorpoUmano;
constexpr std::int32_t kSottoTipoIncorporataAtlante = kFinestraAtlanteStandard;
constexpr std::int16_t kPulsanteDidascalia = 1;
constexpr std::int16_t kPulsantePrecedente = 2;
constexpr std::int16_t kPulsanteSeguente = 3;
constexpr std::int16_t kPulsanteZoomOut = 4;
constexpr std::int16_t kPulsanteZoomIn = 5;
constexpr std::int16_t kPulsanteCopia = 6;
constexpr std::int16_t kPulsanteStampa = 7;
constexpr std::int16_t kPulsanteTuttoSchermo = 8;
constexpr int kTastoSu = 38;
constexpr int kTastoGiu = 40;
constexpr std::int32_t kEventoClickPanorama = 10;
constexpr std::int32_t kEventoTooltipPanorama = 14;

bool Incorporata(std::int32_t sottotipo) {
    return sottotipo == kFinestraPercorsiTematici || sottotipo == kSottoTipoMediaInMediateca ||
           sottotipo == kSottoTipoIncorporataAtlante;
}

// A host of an embedded window: the window and its picture box.
struct Ospite {
    forms::Form* finestra = nullptr;
    forms::PictureBox* box = nullptr;
};

template <typename F>
bool Aggiungi(Ospite& o, F& host) {
    if (!IsFinestraLoaded(&host)) return false;
    o.finestra = &host;
    o.box = host.PicSfondoMedia();
    return true;
}

// The loaded host of an embedded window, in the order its sub-type gives.
Ospite CercaOspite(std::int32_t sottotipo) {
    Ospite o;
    if (sottotipo == kFinestraPercorsiTematici) {
        if (!Aggiungi(o, FrmFinestraPercorsi::Instance())) Aggiungi(o, FrmAtlanteStandard::Instance());
    } else if (sottotipo == kSottoTipoMediaInMediateca) {
        Aggiungi(o, FrmMediateche::Instance());
    } else if (sottotipo == kSottoTipoIncorporataAtlante) {
        if (!Aggiungi(o, FrmAtlanteStandard::Instance())) Aggiungi(o, FrmFinestraPercorsi::Instance());
    }
    return o;
}

// A linked list that still stands: one whose handle can be read and is not 0.
bool ListaViva(forms::Control* lista) {
    if (lista == nullptr) return false;
    forms::Hwnd h = 0;
    bool letto = false;
    IgnoraErrori([&] {
        h = lista->hWnd();
        letto = true;
    });
    return letto && h != 0;
}

// What copy and print take of the medium on show: a picture is copied as the picture itself
// (`immagine` chooses which), not as its viewport; a table or a sound player as the control.
OggettoMultimediale MediaDaCopiare(forms::Control* oggetto,
                                   OggettoMultimediale (*immagine)(const CartaInterattivaZEL2&)) {
    if (auto* carta = dynamic_cast<CartaInterattivaZEL2*>(oggetto)) return immagine(*carta);
    return oggetto ? oggetto->weak_from_this() : std::weak_ptr<forms::Control>();
}

}  // namespace

void FrmFinestraMedia::FinestraZEL_ClickPulsante(std::int16_t& Index) {
    RunStep("FinestraZEL_ClickPulsante", [&] {
        FinestraZEL2001& f = *FinestraZEL();
        const std::int32_t sottotipo = f.SottoTipoFinestra();
        if (Incorporata(sottotipo) && Index == kPulsanteTuttoSchermo) {
            // The end of the handler: on a stop nothing more is touched.
            if (!AgganciaOSgancia()) return;
            return;
        }
        // A close's pass may have unloaded the window: then nothing more is touched.
        if (!PremutoPulsanteInFinestra(*this, f.TipoFinestra(), sottotipo, Index)) return;
        // The press remembered the window's place as it stands, an animation's shape
        // included: the window's own size is what it keeps.
        SalvaPosizione();
        if (sottotipo == kSottoTipoPanorama) {
            if (Index == 1) {
                Index = kPulsantePrecedente;
            } else if (Index == 2) {
                Index = kPulsanteSeguente;
            } else {
                return;
            }
        }
        switch (Index) {
            case kPulsanteDidascalia: {
                controls::PulsanteZel2001* p = f.ToolbarPrincipale().Pulsante(kPulsanteDidascalia);
                SetAbilitazioneDidascalia(p != nullptr && p->stato() == 2);
                break;
            }
            case kPulsantePrecedente:
            case kPulsanteSeguente:
                // The button's event ends here: on a stop nothing more is touched.
                if (!PrecedenteOSeguente(Index == kPulsanteSeguente)) return;
                break;
            case kPulsanteZoomOut:
                MediaZEL()->ZoomOut();
                MostraLivelloDiZoom();
                break;
            case kPulsanteZoomIn:
                MediaZEL()->ZoomIn();
                MostraLivelloDiZoom();
                break;
            case kPulsanteCopia:
                CopiaeStampa_OggettoMultimediale(MediaDaCopiare(MediaZEL()->ObjMediaCorrente(), ImmagineIntera));
                CopiaeStampa_Copia(kCopiaMedia, f.TitoloBacchettone());
                break;
            case kPulsanteStampa: {
                CopiaeStampa_OggettoMultimediale(MediaDaCopiare(MediaZEL()->ObjMediaCorrente(), MappaVisibile));
                std::weak_ptr<richtext::RichTextEngine> didascalia;
                if (m_didascalia && VekTextDida() != nullptr) didascalia = MotoreDellaVista(*VekTextDida());
                CopiaeStampa_OggettoDidascalia(didascalia);
                // The end of the handler: on a stop nothing more is touched.
                if (!CopiaeStampa_Stampa(kStampaImmagine, true, f.TitoloBacchettone())) return;
                break;
            }
            default: break;
        }
    });
}

Avanti FrmFinestraMedia::PrecedenteOSeguente(bool seguente) {
    const FinestraRichiedente chi(this);
    if (forms::Control* lista = OggettoListaCollegato(); lista != nullptr && !ListaViva(lista)) {
        m_lista_collegata.reset();
    }
    if (forms::Control* lista = OggettoListaCollegato()) {
        int tasto = seguente ? kTastoGiu : kTastoSu;
        int shift = 0;
        if (auto* l = dynamic_cast<lists::ListaZEL2001*>(lista)) {
            if (!l->PremutoTastoCursore(tasto, shift)) return false;
        } else if (auto* t = dynamic_cast<lists::TlistZEL2001*>(lista)) {
            if (!t->PremutoTastoCursore(tasto, shift)) return false;
        } else {
            lista->CallMethod("PremutoTastoCursore",
                              {forms::Variant(std::int64_t{tasto}), forms::Variant(std::int64_t{shift})});
        }
        // The list's move shows its row's medium, which runs the loop.
        return chi.Presente() && !FineDelProgrammaRichiesta();
    }
    if (!m_array_impostato) return true;
    const std::int32_t ultimo = static_cast<std::int32_t>(m_array.size()) - 1;
    const std::int32_t sottotipo = SottoTipo();
    // The previous and next buttons: 1 and 2 in the panorama's toolbar, 2 and 3 otherwise.
    const int n_prec = sottotipo == kSottoTipoPanorama ? 1 : 2;
    const int n_seg = n_prec + 1;
    const bool sequenza = sottotipo == kFinestraPercorsiTematici || sottotipo == kFinestraAtlanteStorico;
    // Answers whether the window goes on: the read runs the loop, which may close the window
    // or show another medium in it.
    const auto mostra = [&](std::int32_t indice) -> Avanti {
        const OspiteDelMedia::Lettura lettura = IniziaLettura();
        if (sequenza) {
            if (!MostraMediaDaArray(indice)) return false;
        } else {
            // A copy: the article's show hands this window a new sequence.
            const std::string codice = m_array[static_cast<std::size_t>(indice)];
            if (!FrmFinestraLemma2002::Instance().MostraMedia(codice)) return false;
        }
        return lettura.Presente();
    };
    if (!sequenza && !FrmFinestraLemma2002::Instance().IsLoaded()) return true;
    if (!seguente) {
        if (m_indice > 0) {
            m_indice -= 1;
            if (!mostra(m_indice)) return false;
            if (sequenza) {
                SetStatoPulsante(n_prec, m_indice == 0 ? 3 : 0);
            } else if (m_indice == 0) {
                SetStatoPulsante(n_prec, 3);
            }
            if (m_indice < static_cast<std::int32_t>(m_array.size()) - 1) SetStatoPulsante(n_seg, 0);
        } else {
            SetStatoPulsante(n_prec, 3);
        }
        return true;
    }
    if (m_indice < ultimo) {
        m_indice += 1;
        if (!mostra(m_indice)) return false;
        if (m_indice == static_cast<std::int32_t>(m_array.size()) - 1) SetStatoPulsante(n_seg, 3);
        if (m_indice >= (sequenza ? 1 : 2)) SetStatoPulsante(n_prec, 0);
    }
    return true;
}

Avanti FrmFinestraMedia::AgganciaOSgancia() {
    FinestraZEL2001& f = *FinestraZEL();
    const std::int32_t sottotipo = f.SottoTipoFinestra();
    Ospite ospite = CercaOspite(sottotipo);
    bool riagganciata = false;
    if (f.StatoFinestra() == 0) {
        SetParentWindow(nullptr);
        SetOwner(ospite.finestra);
        Show(forms::Modal::No, ospite.finestra);
    } else if (ospite.finestra != nullptr && ospite.box != nullptr) {
        SetParentWindow(ospite.box);
        riagganciata = true;
    } else if (IsVbRunning()) {
        finestre::Messaggio("Finestra media senza padre!!!");
    }
    if (!PremutoPulsanteInFinestra(*this, f.TipoFinestra(), sottotipo, kPulsanteTuttoSchermo)) return false;
    if (riagganciata) ospite.finestra->Refresh();
    return true;
}

void FrmFinestraMedia::MostraLivelloDiZoom() {
    if (SottoTipo() == kSottoTipoPanorama || !m_zoom_immagine) return;
    MediaZEL2001* media = MediaZEL();
    if (media == nullptr) return;
    StatiLivelloZoom s;
    RunStep("MostraLivelloDiZoom", [&] {
        s = StatiPerLivelloDiZoom(media->MinZoomLevel(), media->ZoomLevel(), media->MaxZoomLevel());
    });
    IgnoraErrori([&] {
        SetStatoPulsante(kPulsanteZoomOut, s.zoom_out);
        SetStatoPulsante(kPulsanteZoomIn, s.zoom_in);
    });
}

void FrmFinestraMedia::VekTextDida_DoppioClick(const std::string& TestoSelezionato) {
    RunStep("VekTextDida_DoppioClick", [&] { EseguiRicercaTestoDoppioClick(TestoSelezionato); });
}

void FrmFinestraMedia::MediaZEL_QTVREvent(std::int32_t EventType, std::int32_t Param1, std::int32_t /*Param2*/,
                                          float /*Param3*/) {
    RunStep("MediaZEL_QTVREvent", [&] {
        if (SottoTipo() != kSottoTipoPanorama) return;
        // Both run the loop; nothing follows them here either way.
        if (EventType == kEventoClickPanorama) {
            if (!FrmSfondoAtlanti::Instance().AtlanteCorpoUmano_RecuperaDescrizione(Param1)) return;
        } else if (EventType == kEventoTooltipPanorama) {
            if (!FrmSfondoAtlanti::Instance().AtlanteCorpoUmano_SetToolTip(Param1)) return;
        }
    });
}

}  // namespace vek
