// Closing environments: the maximised closer that runs before a maximised environment
// opens, the resource closer that closes windows in a fixed order while free resources are
// short, the closing of atlases before another atlas opens, and the re-owning of windows
// that must outlive the one being closed.
#include "shell/ModAmbienti.h"

#include <memory>
#include <vector>

#include "articles/FrmFinestraLemma2002.h"
#include "atlases/FrmAtlanteStorico.h"
#include "atlases/FrmHomeAtlanti.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "common/CodaUnload.h"
#include "common/FailureProtocol.h"
#include "common/FrmSafeDoEvents.h"
#include "common/LogFile.h"
#include "common/ModDoEvents.h"
#include "common/PctRisorseLibere.h"
#include "common/VbFunctions.h"
#include "maps/FrmAtlanteGeografico.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/FrmMediateche.h"
#include "platform/forms/Application.h"
#include "search/FrmFinestraDizionario.h"
#include "search/FrmFinestraGlossario.h"
#include "shell/FrmPrincipale.h"
#include "shell/TipiAmbiente.h"
#include "startup/StartupGlobals.h"
#include "timeline/FrmFinestraCronologia.h"
#include "timeline/FrmFinestraPercorsi.h"
#include "timeline/FrmTimeline.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

std::string TestoPercentuale(float percentuale) { return vb::CStr(percentuale, vb::UserDecimalSeparator()); }

// The window type of a loaded window's frame; 0 when it is not loaded or has no frame.
std::int32_t TipoFinestraDi(const forms::Form& finestra) {
    if (!finestra.IsLoaded()) return 0;
    for (forms::Control* c : finestra.Controls()) {
        if (auto* cornice = dynamic_cast<FinestraZEL2001*>(c)) return cornice->TipoFinestra();
    }
    return 0;
}

// The media library a media-library window shows, by its frame's window type.
std::int32_t AmbienteMediateca(const forms::Form& finestra) {
    const std::int32_t tipo = TipoFinestraDi(finestra);
    if (!IsFinestraMediateca(tipo)) return kAmbienteAudiotecaLetteraria;
    return kAmbienteAudiotecaLetteraria + (tipo - kFinestraAudiotecaLetteraria);
}

// The environments of the article window.
bool IsArticolo(std::int32_t tipo) { return tipo == kAmbienteLemma || tipo == kAmbienteSchedaAtlante; }

// Answers whether the caller may go on after the wait for the window (with `attendi`).
Avanti Chiudi(std::int32_t ambiente, forms::Form& finestra, bool attendi) {
    AMBIENTE_ChiudiAmbiente(ambiente, &finestra);
    return UnloadFormPerBacoSP4(finestra, attendi);
}

}  // namespace

void AMBIENTE_ChiudiAmbiente(std::int32_t tipo_ambiente, forms::Form* finestra) {
    RunSteps("AMBIENTE_ChiudiAmbiente", {
        [&] {
            if (gDebug) {
                ScriviLogFile("Prima di chiusura ambiente " + AMBIENTE_DescrizioneAmbiente(tipo_ambiente) +
                              ", risorse libere: " + TestoPercentuale(PctRisorseLibere()));
            }
        },
        [&] {
            if (finestra != nullptr && IsFinestraLoaded(finestra)) {
                ScollegaFormDalPadre(FormApertaDaTipoFinestra(kFinestraLemma, kFinestraLemma));
                ScollegaFormDalPadre(FormApertaDaTipoFinestra(kFinestraRisultatoRicerca, kSottoTipoQualsiasi));
                ScollegaFormDalPadre(FormApertaDaTipoFinestra(kFinestraReteDelSapere, kSottoTipoQualsiasi));
            } else if (finestra == nullptr) {
                FrmPrincipale::Instance().ApriIlMenuSeDevi();
            }
        },
        [&] {
            if (gDebug) {
                ScriviLogFile("Dopo chiamata a ChiudiAmbiente " + AMBIENTE_DescrizioneAmbiente(tipo_ambiente) +
                              ", risorse libere: " + TestoPercentuale(PctRisorseLibere()));
            }
        },
    });
}

void ScollegaFormDalPadre(forms::Form* finestra) {
    if (finestra == nullptr) return;
    forms::Form* principale = &FrmPrincipale::Instance();
    if (finestra == principale) return;
    RunStep("ScollegaFormDalPadre", [&] {
        if (finestra->Visible()) {
            // Only the owner changes: the window keeps its place, under the environment
            // opened after it, and the window the reader is in stays active.
            finestra->SetOwner(principale);
            return;
        }
        // A hidden window is shown off the screen for the change of owner, so it never flashes.
        const int left = finestra->Left();
        finestra->Move(-finestra->Width());
        IgnoraErrori([&] { finestra->Show(forms::Modal::No, principale); });
        finestra->Hide();
        finestra->Move(left);
    });
}

bool AMBIENTE_IsAmbienteMassimizzato(std::int32_t tipo_ambiente) {
    // The home pages and atlases, all timelines but that of history, the media libraries.
    if (tipo_ambiente >= kAmbienteHomeLaboratorioInterattivo && tipo_ambiente <= kAmbienteHomeCodici) return true;
    if (tipo_ambiente >= kAmbienteLineeDelTempo && tipo_ambiente <= kAmbienteLineaTempoSport) return true;
    if (IsMediateca(tipo_ambiente)) return true;
    return tipo_ambiente == kAmbienteRicerca || tipo_ambiente == kAmbienteMediateca ||
           tipo_ambiente == kAmbientePercorsiTematici || tipo_ambiente == kAmbienteProgrammaSimulazioni;
}

Avanti AMBIENTE_ChiudiAmbientiMassimizzatiApertiTranneQuesto(std::int32_t tipo_ambiente) {
    if (!AMBIENTE_IsAmbienteMassimizzato(tipo_ambiente)) return true;
    if (!forms::Application::IsInitialized()) return true;
    // One pass over the windows loaded now; a window unloaded meanwhile is passed over.
    const std::vector<std::shared_ptr<forms::Form>> caricate = forms::Application::Get().Forms();
    // A wait that ends the road (the program's end) closes nothing more.
    Avanti avanti = true;
    for (const auto& finestra : caricate) {
        if (!avanti) return false;
        if (!finestra || !finestra->IsLoaded()) continue;
        forms::Form* f = finestra.get();
        RunStep("AMBIENTE_ChiudiAmbientiMassimizzatiApertiTranneQuesto", [&] {
            // Atlases and the timeline.
            if (f == &FrmAtlanteGeografico::Instance()) {
                if (tipo_ambiente != kAmbienteAtlanteGeopolitico) avanti = Chiudi(kAmbienteAtlanteGeopolitico, *f, true);
            } else if (f == &FrmAtlanteStorico::Instance()) {
                // One window serves the historical atlas and the thematic maps.
                const std::int32_t tipo = TipoFinestraDi(*f);
                const std::int32_t mostrato =
                    tipo == kFinestraCarteTematiche ? kAmbienteCarteTematiche : kAmbienteAtlanteStoria;
                const bool mostra_richiesto =
                    tipo_ambiente == mostrato && (tipo == kFinestraAtlanteStorico || tipo == kFinestraCarteTematiche);
                if (!mostra_richiesto) avanti = Chiudi(mostrato, *f, true);
            } else if (f == &FrmSfondoAtlanti::Instance()) {
                if (tipo_ambiente != kAmbienteAtlanteCorpoUmano) AMBIENTE_ChiudiAmbiente(kAmbienteAtlanteCorpoUmano, f);
                avanti = UnloadFormPerBacoSP4(*f, true);
            } else if (f == &FrmTimeline::Instance()) {
                if (tipo_ambiente != kAmbienteLineeDelTempo) avanti = Chiudi(kAmbienteLineeDelTempo, *f, true);
            }
            // The tool windows.
            else if (f == &FrmFinestraCronologia::Instance()) {
                if (tipo_ambiente != kAmbienteCronologia) avanti = Chiudi(kAmbienteCronologia, *f, true);
            } else if (f == &FrmFinestraDizionario::Instance()) {
                avanti = Chiudi(kAmbienteDizionari, *f, true);
            } else if (f == &FrmFinestraGlossario::Instance()) {
                avanti = Chiudi(kAmbienteGlossari, *f, true);
            } else if (f == &FrmFinestraPercorsi::Instance()) {
                // The paths window being opened is reused, so it is not queued: a queued
                // window would vanish from under the opener a moment later.
                if (tipo_ambiente != kAmbientePercorsiTematici) avanti = Chiudi(kAmbientePercorsiTematici, *f, false);
            } else if (f == &FrmMediateche::Instance()) {
                avanti = Chiudi(AmbienteMediateca(*f), *f, true);
            }
            // Hidden article and media windows.
            else if (f == &FrmFinestraLemma2002::Instance() || f == &FrmFinestraMedia::Instance()) {
                if (!f->Visible()) avanti = UnloadFormPerBacoSP4(*f, true);
            }
        });
    }
    return avanti;
}

EsitoRisorse AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto(std::int32_t tipo_ambiente, float percentuale,
                                                                      std::int32_t da_non_scaricare) {
    bool fermo = false;  // a step found the requested window there, to be reused
    Avanti avanti = true;  // false once a wait met the program's end: nothing more is closed
    const std::int32_t richiesto = tipo_ambiente;
    const std::int32_t tieni = da_non_scaricare;

    auto standard = [&](std::int32_t ambiente, forms::Form& finestra, bool attendi) {
        if (!finestra.IsLoaded()) return;
        if (richiesto == ambiente && tieni == 0) {
            fermo = true;
        } else if (tieni != ambiente) {
            avanti = Chiudi(ambiente, finestra, attendi);
        }
    };

    const std::vector<std::function<void()>> passi = {
        [&] {
            forms::Form& f = FrmFinestraLemma2002::Instance();
            if (!f.IsLoaded()) return;
            if (IsArticolo(richiesto) && (tieni == 0 || tieni == kAmbienteSchedaAtlante)) {
                fermo = true;
            } else if (!IsArticolo(tieni) && !f.Visible()) {
                avanti = Chiudi(kAmbienteLemma, f, true);
            }
        },
        [&] { standard(kAmbientePercorsiTematici, FrmFinestraPercorsi::Instance(), false); },
        [&] { standard(kAmbienteDizionari, FrmFinestraDizionario::Instance(), true); },
        [&] { standard(kAmbienteCronologia, FrmFinestraCronologia::Instance(), true); },
        [&] { standard(kAmbienteGlossari, FrmFinestraGlossario::Instance(), true); },
        [&] {
            forms::Form& f = FrmHomeAtlanti::Instance();
            if (f.IsLoaded() && !IsHomePage(richiesto)) avanti = UnloadFormPerBacoSP4(f, true);
        },
        [&] {
            forms::Form& f = FrmSfondoAtlanti::Instance();
            if (!f.IsLoaded()) return;
            if (IsAtlanteOggetti(richiesto)) {
                if (tieni == 0) {
                    fermo = true;
                } else if (tieni != richiesto) {
                    avanti = Chiudi(richiesto, f, true);
                }
            } else {
                avanti = Chiudi(richiesto, f, true);
            }
        },
        [&] { standard(kAmbienteAtlanteGeopolitico, FrmAtlanteGeografico::Instance(), true); },
        [&] { standard(kAmbienteAtlanteStoria, FrmAtlanteStorico::Instance(), true); },
        [&] { standard(kAmbienteCarteTematiche, FrmAtlanteStorico::Instance(), true); },
        [&] { standard(kAmbienteLineeDelTempo, FrmTimeline::Instance(), true); },
        [&] {
            forms::Form& f = FrmFinestraMedia::Instance();
            if (f.IsLoaded() && !f.Visible()) UnloadFormPerBacoSP4(f);
        },
    };

    float obiettivo = percentuale;
    RunSteps("AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto", {
        [&] {
            if (gDebug) {
                ScriviLogFile("Entrato in AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto. TipoAmbiente = " +
                              std::to_string(tipo_ambiente) + ", risorse da tenere libere = " +
                              TestoPercentuale(percentuale) + ", ambiente da non scaricare = " +
                              std::to_string(da_non_scaricare));
            }
        },
        [&] {
            IgnoraErrori([&] { avanti = SafeDoEvents(1); });
            if (!avanti) return Flow::Exit;
            FrmSafeDoEvents& pompa = FrmSafeDoEvents::Instance();
            if (pompa.IsLoaded()) {
                if (gDebug) ScriviLogFile("Unload FrmSafeDoEvents");
                pompa.Unload();
            }
            return Flow::Next;
        },
        [&] {
            if (obiettivo == -1) obiettivo = AMBIENTE_PercentualeRisorseCheServonoPerAprireQuestoAmbiente(tipo_ambiente);
        },
    });
    if (!avanti) return EsitoRisorse::Interrotto;
    for (const auto& passo : passi) {
        if (!(PctRisorseLibere() < obiettivo)) return EsitoRisorse::Bastano;
        RunStep("AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto", passo);
        if (!avanti) return EsitoRisorse::Interrotto;
        if (fermo) return EsitoRisorse::Bastano;
    }
    return PctRisorseLibere() < obiettivo ? EsitoRisorse::Scarse : EsitoRisorse::Bastano;
}

void AMBIENTE_ChiudiAtlantiAperti(std::int32_t tipo_ambiente) {
    RunStep("AMBIENTE_ChiudiAtlantiAperti", [&] {
        FrmAtlanteGeografico& geografico = FrmAtlanteGeografico::Instance();
        FrmAtlanteStorico& storico = FrmAtlanteStorico::Instance();
        bool chiuso = false;
        if (geografico.IsLoaded() && tipo_ambiente != kAmbienteAtlanteGeopolitico) {
            chiuso = geografico.Unload();
        } else if (storico.IsLoaded() && tipo_ambiente != kAmbienteAtlanteStoria) {
            if (TipoFinestraDi(storico) == kFinestraAtlanteStorico) chiuso = storico.Unload();
        } else if (storico.IsLoaded() && tipo_ambiente != kAmbienteCarteTematiche) {
            if (TipoFinestraDi(storico) == kFinestraCarteTematiche) chiuso = storico.Unload();
        }
        if (chiuso && gFrmStrutturaAtlanti && gFrmStrutturaAtlanti->IsLoaded() &&
            TipoFinestraDi(*gFrmStrutturaAtlanti) == kFinestraIndiceAtlanti) {
            gFrmStrutturaAtlanti->Unload();
        }
    });
}

}  // namespace vek
