// Opening a content window by window type: the common steps, then one opening per window
// family, each configuring the window's frame, placing the window and showing it.
#include <functional>
#include <string>

#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FrmTooltip.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/MessagePresenter.h"
#include "common/ModDoEvents.h"
#include "platform/forms/Application.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "windows/ConfigurazioniFinestre.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/ServiziFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {

using namespace finestre;

namespace {

void Carica(forms::Form& frm) {
    if (!frm.IsLoaded()) frm.Load();
    frm.Hide();
}

// Makes a shown window visible; answers whether it is still there. Its first activation may
// have closed it again (a disc change it asked for, agreed to, closes the windows bound to
// the old disc): a closed window is not loaded anew.
bool Rivela(forms::Form& frm) {
    if (!frm.IsLoaded()) return false;
    frm.SetVisible(true);
    return true;
}

// Shows the window over its owner; answers whether it is still there.
bool Mostra(forms::Form& frm, forms::Form* proprietaria) {
    frm.Show(forms::Modal::No, proprietaria);
    return Rivela(frm);
}

// The same, after one pass of the loop lets the window's pending messages through: answers
// whether the caller may go on (the window still there).
Avanti MostraDopoIMessaggi(forms::Form& frm, forms::Form* proprietaria) {
    frm.Show(forms::Modal::No, proprietaria);
    if (!SafeDoEvents(1, frm)) return false;
    return Rivela(frm);
}

// Applies the frame settings of a configuration, in the order the branches make them.
void Configura(FinestraZEL2001& f, const ConfigurazioneFinestra& c, std::int32_t tipo, std::int32_t sottotipo) {
    FrmPrincipale& principale = FrmPrincipale::Instance();
    RunSteps("ApriFinestra", {
        [&] { if (c.titolo) f.SetTitoloFinestra(*c.titolo); },
        [&] { f.SetTipoFinestra(tipo); },
        [&] { if (c.imposta_sottotipo) f.SetSottoTipoFinestra(sottotipo); },
        [&] { if (c.mostra_barra_sotto) f.SetMostraBarraSotto(*c.mostra_barra_sotto); },
        [&] { if (c.titolo_barra_sotto) f.SetTitoloBarraSotto(*c.titolo_barra_sotto); },
        [&] { if (c.minima_px) f.SetDimensioneOrizzontaleMinimaInPixel(*c.minima_px); },
        [&] {
            if (!c.pulsanti.empty()) {
                f.DatiToolbar(principale.PicPulsantiFinestre(), &FrmTooltip::Instance(), 15, 15, 1, c.pulsanti);
            }
        },
        [&] { if (c.toolbar_visibile) f.ToolbarPrincipale().SetVisible(*c.toolbar_visibile); },
        [&] { if (c.bacchettone) f.SetTitoloBacchettone(*c.bacchettone); },
        [&] { if (c.bordo_px) f.SetSpessoreBordoInPixel(*c.bordo_px); },
        [&] { if (c.bordo_destro_px) f.SetSpessoreBordoAggiuntivoDestroInPixel(*c.bordo_destro_px); },
        [&] { if (c.bordo_sinistro_px) f.SetSpessoreBordoAggiuntivoSinistroInPixel(*c.bordo_sinistro_px); },
        [&] { if (c.resize) f.SetAbilitazioneResize(*c.resize); },
        [&] { if (c.spostamento) f.SetAbilitazioneSpostamento(*c.spostamento); },
        [&] { if (c.mostra_barra_finestra) f.SetMostraBarraFinestra(*c.mostra_barra_finestra); },
        [&] { if (c.margine_sopra_extra) f.SetNumPixelDaLasciareLiberiSopra(BarraMenuPx() + *c.margine_sopra_extra); },
        [&] {
            if (c.primo_pulsante_premuto) {
                controls::PulsanteZel2001* p = f.ToolbarPrincipale().Pulsante(1);
                if (!p) throw VbError(91, "ModFinestre", "Pulsante 1 inesistente");
                p->Setstato(2);
            }
        },
        [&] {
            // These windows open maximised: the state is set before they are placed.
            if (c.stato && (tipo == kFinestraAtlanteGeopolitico || tipo == kFinestraAtlanteStorico ||
                               tipo == kFinestraCarteTematiche || tipo == kFinestraCodici)) {
                f.SetStatoFinestra(*c.stato);
            }
        },
    });
}

void SchermoAClessidra(std::int16_t& precedente) {
    precedente = Presenter().MousePointer();
    Presenter().SetMousePointer(vbHourglass);
    forms::Application::Get().SetScreenMousePointer(forms::vbHourglass);
}

void RipristinaPuntatore(std::int16_t precedente) {
    Presenter().SetMousePointer(precedente);
    forms::Application::Get().SetScreenMousePointer(precedente);
}


// One call of ApriFinestra: the window asked for, what the caller passed and what the
// common steps found. Each window family has its own opening below.
struct AperturaFinestra {
    forms::Form& frm;
    std::int32_t tipo;
    forms::Form* proprietaria;
    FinestraZEL2001* contenitore;
    std::int32_t sottotipo;
    bool mostra;
    std::int32_t left, top, width, height;
    forms::Form* aperta;  // the window of this type and sub-type found open, if any
    TipoColoriCD colori;

    // Loads the window hidden and paints its frame in the disc's colours. A form left loaded
    // under another type or sub-type is reloaded from its design; with `rifai_se_altra`, so
    // is one loaded beside another open window of its type, whose buttons would otherwise
    // be added a second time.
    void Prepara(bool rifai_se_altra) {
        RunSteps("ApriFinestra", {
            [&] {
                if (IsFinestraLoaded(&frm) && (!aperta || (rifai_se_altra && aperta != &frm))) frm.Unload();
            },
            [&] { Carica(frm); },
            [&] { ImpostaColoriControllo(CorniceDi(frm), colori, false); },
        });
    }

    // The last step of the opening: shows the window over its owner when the caller asked
    // for it. Answers whether the caller may go on: false when the window, shown, is gone
    // again; nothing more is then done to it.
    Avanti MostraSeChiesto() {
        return RunStep("ApriFinestra", [&]() -> Avanti { return !mostra || Mostra(frm, proprietaria); }) ==
               Flow::Next;
    }

    // The same, the window shown after its pending messages (a pass of the loop).
    Avanti MostraSeChiestoDopoIMessaggi() {
        const auto mostra_dopo = [&]() -> Avanti { return !mostra || MostraDopoIMessaggi(frm, proprietaria); };
        return RunStep("ApriFinestra", mostra_dopo) == Flow::Next;
    }

    void ConfiguraCornice(std::int32_t t, std::int32_t s) {
        if (auto c = ConfigurazionePerTipo(t, s)) Configura(CorniceDi(frm), *c, t, s);
    }

    // The caller's rectangle, or `predefinito` when Left is -1.
    void PosizionaOppure(const std::function<void()>& predefinito) {
        if (left == -1) {
            predefinito();
        } else {
            DimensionaFinestra(frm, left, top, width, height);
        }
    }

    Avanti ApriLemma() {
        Prepara(true);
        FinestraZEL2001& f = CorniceDi(frm);
        RunSteps("ApriFinestra", {
            [&] { f.SetTitoloFinestra(""); },
            [&] {
                f.SetTipoFinestra(tipo);
                f.SetSottoTipoFinestra(sottotipo);
            },
            [&] { if (aperta != &frm) ConfiguraCornice(kFinestraLemma, sottotipo); },
            [&] {
                frm.ControlByName("VekText")
                    .SetMember("PictureBoxContenentePulsanti",
                               forms::Variant(std::static_pointer_cast<forms::Control>(
                                   FrmPrincipale::Instance().PicPulsantiIconeVarie())));
            },
            [&] {
                // Only the free-standing article moves and resizes.
                if (sottotipo != kFinestraAtlanteCorpoUmano && sottotipo != kFinestraPercorsiTematici) {
                    f.SetStatoFinestra(0);
                    f.SetAbilitazioneSpostamento(true);
                    f.SetAbilitazioneResize(true);
                }
            },
            [&] {
                PosizionaOppure([&] {
                    frm.Move(DivisioneIntera(LarghezzaSchermo(), 2), 0, DivisioneIntera(LarghezzaSchermo(), 2),
                             AltezzaSchermo() - Px(30));
                });
            },
        });
        return MostraSeChiesto();
    }

    // The structure window beside the article, or the atlases' index inside an atlas.
    Avanti ApriStruttura() {
        RunSteps("ApriFinestra", {
            [&] {
                if (!aperta && IsFinestraLoaded(&frm)) frm.Unload();
                if (aperta) {
                    FinestraZEL2001& fa = CorniceDi(*aperta);
                    if (fa.TipoFinestra() != tipo || fa.SottoTipoFinestra() != sottotipo) {
                        aperta->Unload();
                        aperta = nullptr;
                    }
                }
            },
            [&] {
                const bool da_configurare = !IsFinestraLoaded(&frm);
                Carica(frm);
                ImpostaColoriControllo(CorniceDi(frm), colori, false);
                if (da_configurare) ConfiguraCornice(tipo, sottotipo);
            },
            [&] {
                if (aperta) return;
                forms::Control& tlist = frm.ControlByName("TlistZEL");
                if (tipo == kFinestraIndiceAtlanti) {
                    ImpostaColoriControllo(tlist, colori, false);
                    tlist.SetMember("ApriOggettoCollegatoAnchePerItemDeiPadri", forms::Variant(true));
                } else {
                    // White background and highlight, text in the program's blue.
                    tlist.SetMember("ColoreSfondo", forms::Variant(std::int64_t{0xFFFFFF}));
                    tlist.SetMember("ColoreTesto", forms::Variant(ColoreBluMoravent()));
                    tlist.SetMember("ColoreSfondoHighlight", forms::Variant(std::int64_t{0xFFFFFF}));
                }
            },
            [&] {
                PosizionaOppure([&] {
                    if (contenitore) {
                        double t = contenitore->ScaleTop();
                        if (sottotipo == kFinestraAtlanteGeopolitico) {
                            t += FormPerNome("FrmAtlanteGeografico").Top();
                            CorniceDi(frm).SetTitoloBacchettone("");
                        }
                        frm.Move(contenitore->ScaleLeft(), t, Px(280), contenitore->ScaleHeight());
                    } else {
                        frm.Move(0, DivisioneIntera(AltezzaSchermo(), 2), Px(198), Px(173));
                    }
                });
            },
        });
        return MostraSeChiesto();
    }

    Avanti ApriMedia() {
        Prepara(true);
        RunSteps("ApriFinestra", {
            [&] { if (aperta != &frm) ConfiguraCornice(kFinestraMedia, sottotipo); },
            [&] {
                if (aperta != &frm && sottotipo != kFinestraAtlanteCorpoUmano) {
                    frm.SetMember("AbilitazioneDidascalia", forms::Variant(true));
                }
            },
            [&] {
                if (left == -1) {
                    frm.Move(0, 0, 173 * Tpp(), frm.Height());
                } else if (CorniceDi(frm).StatoFinestra() != 2) {
                    DimensionaFinestra(frm, left, top, width, height);
                }
            },
        });
        return MostraSeChiesto();
    }

    // The dictionary, the glossary, the search results and the human-body background:
    // configured once, placed at the caller's rectangle or their own, shown after the
    // pending messages.
    Avanti ApriFinestraConsultazione() {
        Prepara(false);
        // The human-body background and the search results have a close button only.
        const bool solo_chiudi = tipo == kFinestraAtlanteCorpoUmano || tipo == kFinestraRisultatoRicerca;
        bool configurata = false;
        RunSteps("ApriFinestra", {
            [&] {
                if (aperta) return;
                ConfiguraCornice(tipo, sottotipo);
                configurata = true;
                if (tipo == kFinestraAtlanteCorpoUmano) {
                    // It covers the main window below the menu bar.
                    FrmPrincipale& p = FrmPrincipale::Instance();
                    left = 0;
                    top = p.GlAltezzaBarraMenu;
                    width = ArrotondaPari(p.ScaleWidth());
                    height = ArrotondaPari(p.ScaleHeight() - p.GlAltezzaBarraMenu);
                }
            },
            [&] {
                if (left == -1) {
                    if (configurata && solo_chiudi) {
                        left = Px(5);
                        top = DivisioneIntera(AltezzaSchermo(), 2);
                        width = 5355;
                        // The type-24 default height: the lower half of the screen.
                        height = DivisioneIntera(AltezzaSchermo(), 2);
                    } else {
                        left = DivisioneIntera(LarghezzaSchermo() - Px(640), 2);
                    }
                }
                if (top <= 0) top = DivisioneIntera(AltezzaSchermo() - Px(480), 2);
                if (width < 0) width = Px(640);
                if (height < 0) height = Px(480);
            },
            [&] { DimensionaFinestra(frm, left, top, width, height); },
        });
        return MostraSeChiestoDopoIMessaggi();
    }

    // The page of an object atlas or anthology, placed just right of the screen until the
    // atlas shows it.
    Avanti ApriPaginaAtlante() {
        Prepara(false);
        RunSteps("ApriFinestra", {
            [&] { if (!aperta) ConfiguraCornice(kFinestraAtlanteStandard, sottotipo); },
            [&] {
                PosizionaOppure([&] {
                    const int barra =
                        FormPerNome("FrmSfondoAtlanti").ControlByName("PicBarraAltaPerAntologie").Height();
                    FinestraZEL2001& f = CorniceDi(frm);
                    frm.Move(0, barra, LarghezzaSchermo(),
                             AltezzaSchermo() - Px(f.NumPixelDaLasciareLiberiSotto()) - barra);
                    frm.SetLeft(LarghezzaSchermo() + Px(1));
                });
            },
            [&] { CorniceDi(frm).SetStatoFinestra(0); },
        });
        return MostraSeChiesto();
    }

    // An atlas's search window: titled after the environment searched (its sub-type is
    // the window type of that atlas), centred, never maximised.
    Avanti ApriRicercaAtlante() {
        RunSteps("ApriFinestra", {
            [&] { if (!aperta && IsFinestraLoaded(&frm)) frm.Unload(); },
            [&] { Carica(frm); },
        });
        IgnoraErrori([&] { ImpostaColoriControllo(CorniceDi(frm), colori, false); });
        RunSteps("ApriFinestra", {
            [&] {
                if (aperta) return;
                ConfiguraCornice(tipo, sottotipo);
                FinestraZEL2001& f = CorniceDi(frm);
                const std::string nome = AMBIENTE_DescrizioneAmbiente(DaTipoFinestraATipoAmbiente(sottotipo));
                f.SetTitoloFinestra(nome.empty() ? "Ricerca" : "Ricerca in " + nome);
                frm.ControlByName("PulsanteZelVaiAlLemma")
                    .SetMember("Caption", forms::Variant(CaptionVaiAlLemma(sottotipo)));
            },
            [&] { PosizionaOppure([&] { Centrami(frm); }); },
            [&] { CorniceDi(frm).SetStatoFinestra(0); },
        });
        return MostraSeChiesto();
    }

    // The thematic paths: each value of the rectangle below 0 takes its default alone.
    Avanti ApriPercorsi() {
        Prepara(false);
        RunSteps("ApriFinestra", {
            [&] { if (!aperta) ConfiguraCornice(tipo, sottotipo); },
            [&] {
                if (left < 0) left = DivisioneIntera(LarghezzaSchermo() - Px(640), 2);
                if (top < 0) top = DivisioneIntera(AltezzaSchermo() - Px(480), 2);
                if (width < 0) width = Px(640);
                if (height < 0) height = Px(480);
                DimensionaFinestra(frm, left, top, width, height);
            },
        });
        return MostraSeChiesto();
    }

    // The atlases, the chronology, the timelines, the codes, the knowledge net and the
    // media libraries: configured once, placed at the caller's rectangle or their own.
    Avanti ApriFinestraAmbiente() {
        Prepara(false);
        RunSteps("ApriFinestra", {
            [&] { if (!aperta) ConfiguraCornice(tipo, sottotipo); },
            [&] {
                // The timelines take their own rectangle for any Left below 0.
                const bool predefinito = tipo == kFinestraLineeDelTempo ? left < 0 : left == -1;
                if (predefinito) {
                    PosizionaAlPredefinito();
                } else {
                    DimensionaFinestra(frm, left, top, width, height);
                }
            },
            [&] { if (tipo == kFinestraLineeDelTempo) CorniceDi(frm).SetStatoFinestra(2); },
        });
        return MostraSeChiesto();
    }

    void PosizionaAlPredefinito() {
        FinestraZEL2001& f = CorniceDi(frm);
        const std::int32_t sw = LarghezzaSchermo(), sh = AltezzaSchermo();
        const std::int32_t barra = FrmPrincipale::Instance().GlAltezzaBarraMenu;
        if (IsFinestraMediateca(tipo)) {
            frm.Move(0, barra, sw, sh - barra);
            return;
        }
        switch (tipo) {
            case kFinestraAtlanteGeopolitico: frm.Move(0, barra, sw, sh - barra); break;
            case kFinestraAtlanteStorico:
            case kFinestraCarteTematiche: frm.Move(0, barra, sw, sh - Px(f.NumPixelDaLasciareLiberiSopra())); break;
            case kFinestraCronologia:
                frm.Move(DivisioneIntera(sw, 4), DivisioneIntera(sh, 4), DivisioneIntera(sw, 2), DivisioneIntera(sh, 2));
                break;
            case kFinestraLineeDelTempo:
                frm.Move(0, Px(f.NumPixelDaLasciareLiberiSopra()), sw, sh - Px(f.NumPixelDaLasciareLiberiSotto()));
                break;
            case kFinestraCodici: frm.Move(0, barra, sw, sh - Px(f.NumPixelDaLasciareLiberiSotto())); break;
            case kFinestraReteDelSapere: Centrami(frm); break;
            default: break;
        }
    }
};

}  // namespace

Avanti ApriFinestra(forms::Form& frm, std::int32_t tipo, double controllo, forms::Form*& proprietaria,
                    FinestraZEL2001* contenitore, std::int32_t sottotipo, bool mostra, std::int32_t left,
                    std::int32_t top, std::int32_t width, std::int32_t height) {
    if (controllo != -1) {
        // A caller's mistake: reported, and nothing is opened.
        RunStep("ApriFinestra", [&] {
            throw VbError(5, "ModFinestre", "Chiamata di procedura o argomento non valido: dControllo");
        });
        return true;
    }
    forms::Form* aperta = FormApertaDaTipoFinestra(tipo, sottotipo);
    TipoColoriCD colori;
    std::int16_t puntatore = vbDefault;
    RunSteps("ApriFinestra", {
        [&] { colori = ColoriCDCorrenti(); },
        [&] { if (!proprietaria) proprietaria = &FrmPrincipale::Instance(); },
        [&] { SchermoAClessidra(puntatore); },
    });
    AperturaFinestra a{frm, tipo, proprietaria, contenitore, sottotipo, mostra, left, top, width, height, aperta, colori};
    Avanti avanti = true;
    if (IsFinestraMediateca(tipo)) {
        avanti = a.ApriFinestraAmbiente();
    } else {
        switch (tipo) {
            case kFinestraLemma: avanti = a.ApriLemma(); break;
            case kFinestraStruttura:
            case kFinestraIndiceAtlanti: avanti = a.ApriStruttura(); break;
            case kFinestraMedia: avanti = a.ApriMedia(); break;
            case kFinestraAvviso: Messaggio("TIPO FINESTRA NON GESTITA"); break;
            case kFinestraAtlanteCorpoUmano:
            case kFinestraDizionari:
            case kFinestraGlossari:
            case kFinestraRisultatoRicerca: avanti = a.ApriFinestraConsultazione(); break;
            case kFinestraAtlanteStandard: avanti = a.ApriPaginaAtlante(); break;
            case kFinestraRicercaAtlante: avanti = a.ApriRicercaAtlante(); break;
            case kFinestraPercorsiTematici: avanti = a.ApriPercorsi(); break;
            case kFinestraAtlanteGeopolitico:
            case kFinestraAtlanteStorico:
            case kFinestraCarteTematiche:
            case kFinestraCronologia:
            case kFinestraLineeDelTempo:
            case kFinestraCodici:
            case kFinestraReteDelSapere: avanti = a.ApriFinestraAmbiente(); break;
            case kFinestraSenzaApertura: break;
            default: MessaggioNonGestito(tipo); break;
        }
    }
    // The pointer is the screen's, not the window's: it comes back after a stop too.
    RipristinaPuntatore(puntatore);
    return avanti;
}

}  // namespace vek
