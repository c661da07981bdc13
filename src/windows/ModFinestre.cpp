// The window manager and the window services.
#include "windows/ModFinestre.h"

#include <vector>

#include "articles/FrmFinestraStruttura.h"
#include "common/ErrorReporter.h"
#include "common/FailureProtocol.h"
#include "common/FrmTooltip.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/MessagePresenter.h"
#include "common/ModDoEvents.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Application.h"
#include "platform/forms/WindowApi.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "startup/StartupGlobals.h"
#include "common/SystemHelpers.h"
#include "windows/ConfigurazioniFinestre.h"
#include "windows/FinestraZEL2001.h"

namespace vek {

PosizioneFinestra gPosizioneFinestraLemma;
PosizioneFinestra gPosizioneFinestraStrutturaLemma;
PosizioneFinestra gPosizioneFinestraMedia;
PosizioneFinestra gPosizioneFinestraStruttura;
std::shared_ptr<forms::Form> gFrmStrutturaAtlanti;

namespace {

PittoreColori& Pittore() {
    static PittoreColori painter;
    return painter;
}

CodaScaricamento& Coda() {
    static CodaScaricamento queue;
    return queue;
}

double Tpp() { return forms::Application::Get().TwipsPerPixel(); }
std::int32_t LarghezzaSchermo() { return forms::Application::Get().ScreenSize().cx * forms::Application::Get().TwipsPerPixel(); }
std::int32_t AltezzaSchermo() { return forms::Application::Get().ScreenSize().cy * forms::Application::Get().TwipsPerPixel(); }
std::int32_t Px(double n) { return ArrotondaPari(n * Tpp()); }

// The menu bar's height in whole pixels.
std::int32_t BarraMenuPx() {
    return DivisioneIntera(FrmPrincipale::Instance().GlAltezzaBarraMenu, Tpp());
}

[[noreturn]] void OggettoMancante(const std::string& what) {
    throw VbError(91, "ModFinestre", "Variabile oggetto o variabile del blocco With non impostata: " + what);
}

// A loaded form by name (the default instance the program's code refers to).
forms::Form& FormPerNome(const std::string& name) {
    forms::Form* f = forms::Application::Get().FindForm(name);
    if (!f) OggettoMancante(name);
    return *f;
}

void Messaggio(const std::string& testo) {
    Presenter().MsgBox(testo, vbOKOnly, forms::App().Title());
}

void MessaggioNonGestito(std::int32_t tipo) {
    Messaggio("Tipo Finestra " + std::to_string(tipo) + " non ancora gestito");
}

void Carica(forms::Form& frm) {
    if (!frm.IsLoaded()) frm.Load();
    frm.Hide();
}

void Mostra(forms::Form& frm, forms::Form* proprietaria, bool pompa) {
    frm.Show(forms::Modal::No, proprietaria);
    if (pompa) SafeDoEvents(1);
    frm.SetVisible(true);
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
            if (c.stato && (tipo == 10 || tipo == 11 || tipo == 12 || tipo == 26)) f.SetStatoFinestra(*c.stato);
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

void RilasciaPulsanteCollegato(forms::Form& form) {
    forms::Variant v;
    IgnoraErrori([&] { v = form.GetMember("PulsanteCollegato"); });
    if (!forms::IsObject(v)) return;
    std::shared_ptr<forms::Control> pulsante = forms::CObj(v);
    if (!pulsante) return;
    forms::Hwnd h = 0;
    IgnoraErrori([&] { h = pulsante->hWnd(); });
    if (h <= 0) return;
    if (forms::CLng(pulsante->GetMember("stato")) == 2) pulsante->SetMember("stato", forms::Variant(std::int64_t{0}));
}

}  // namespace

// ---- Services ---------------------------------------------------------------------------

void SetPittoreColori(PittoreColori painter) { Pittore() = std::move(painter); }

void ImpostaColoriControllo(forms::Control& control, const TipoColoriCD& colori, bool flag) {
    if (Pittore()) {
        Pittore()(control, colori, flag);
        return;
    }
    if (auto* f = dynamic_cast<FinestraZEL2001*>(&control)) {
        f->ImpostaColoriCornice(colori);
        ImpostaColoriOggettoConColoriCD(f->ToolbarPrincipale(), colori, false);
        return;
    }
    ImpostaColoriOggettoConColoriCD(control, colori, flag);
}

void SetCodaScaricamento(CodaScaricamento queue) { Coda() = std::move(queue); }

namespace {
void Accoda(forms::Form& form) {
    if (Coda()) {
        Coda()(form);
        return;
    }
    if (!form.IsLoaded()) return;
    form.SetEnabled(false);
    std::weak_ptr<forms::Control> ref = form.weak_from_this();
    forms::Application::Get().Post([ref] {
        if (auto c = ref.lock()) static_cast<forms::Form&>(*c).Unload();
    });
}
}  // namespace

FinestraZEL2001& CorniceDi(forms::Form& form) {
    auto* f = dynamic_cast<FinestraZEL2001*>(form.FindControl("FinestraZEL"));
    if (!f) throw VbError(438, "ModFinestre", "Proprietà o metodo non supportati dall'oggetto: FinestraZEL");
    return *f;
}

// ---- Opening ----------------------------------------------------------------------------

forms::Form* FormApertaDaTipoFinestra(std::int32_t tipo, std::int32_t sottotipo) {
    forms::Form* trovata = nullptr;
    RunStep("FormApertaDaTipoFinestra", [&] {
        const auto caricate = forms::Application::Get().Forms();
        for (const auto& f : caricate) {
            if (!f->IsLoaded()) continue;
            auto* cornice = dynamic_cast<FinestraZEL2001*>(f->FindControl("FinestraZEL"));
            if (!cornice) continue;
            if (cornice->TipoFinestra() == tipo && (sottotipo == 1 || sottotipo == cornice->SottoTipoFinestra())) {
                trovata = f.get();
                return;
            }
        }
    });
    return trovata;
}

void DimensionaFinestra(forms::Form& form, std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height) {
    RunStep("DimensionaFinestra", [&] {
        if (left == -1 || top == -1) return;
        if (width == -1 || height == -1) {
            form.Move(left, top);
        } else {
            form.Move(left, top, width, height);
        }
    });
}

void ApriFinestra(forms::Form& frm, std::int32_t tipo, double controllo, forms::Form*& proprietaria,
                  FinestraZEL2001* contenitore, std::int32_t sottotipo, bool mostra, std::int32_t left,
                  std::int32_t top, std::int32_t width, std::int32_t height) {
    if (controllo != -1) {
        // A caller's mistake: reported, and nothing is opened.
        RunStep("ApriFinestra", [&] {
            throw VbError(5, "ModFinestre", "Chiamata di procedura o argomento non valido: dControllo");
        });
        return;
    }
    forms::Form* aperta = FormApertaDaTipoFinestra(tipo, sottotipo);
    TipoColoriCD colori;
    std::int16_t puntatore = vbDefault;
    bool fatto = false;
    RunSteps("ApriFinestra", {
        [&] { colori = ColoriCDCorrenti(); },
        [&] { if (!proprietaria) proprietaria = &FrmPrincipale::Instance(); },
        [&] { SchermoAClessidra(puntatore); },
    });

    auto p1_p3 = [&](bool rifai_se_altra) {
        RunSteps("ApriFinestra", {
            [&] {
                // A form left loaded under another type or sub-type is reloaded from its design;
                // so is one loaded beside another open window of its type, whose buttons would
                // otherwise be added a second time.
                if (IsFinestraLoaded(&frm) && (!aperta || (rifai_se_altra && aperta != &frm))) frm.Unload();
            },
            [&] { Carica(frm); },
            [&] { ImpostaColoriControllo(CorniceDi(frm), colori, false); },
        });
    };
    auto e2 = [&](bool pompa) {
        RunStep("ApriFinestra", [&] { if (mostra) Mostra(frm, proprietaria, pompa); });
    };
    auto configura = [&](std::int32_t t, std::int32_t s) {
        if (auto c = ConfigurazionePerTipo(t, s)) Configura(CorniceDi(frm), *c, t, s);
    };

    switch (tipo) {
        case 2: {
            p1_p3(true);
            FinestraZEL2001& f = CorniceDi(frm);
            RunSteps("ApriFinestra", {
                [&] { f.SetTitoloFinestra(""); },
                [&] {
                    f.SetTipoFinestra(tipo);
                    f.SetSottoTipoFinestra(sottotipo);
                },
                [&] { if (aperta != &frm) configura(2, sottotipo); },
                [&] {
                    frm.ControlByName("VekText")
                        .SetMember("PictureBoxContenentePulsanti",
                                   forms::Variant(std::static_pointer_cast<forms::Control>(
                                       FrmPrincipale::Instance().PicPulsantiIconeVarie())));
                },
                [&] {
                    if (sottotipo != 13 && sottotipo != 21) {
                        f.SetStatoFinestra(0);
                        f.SetAbilitazioneSpostamento(true);
                        f.SetAbilitazioneResize(true);
                    }
                },
                [&] {
                    if (left == -1) {
                        frm.Move(DivisioneIntera(LarghezzaSchermo(), 2), 0, DivisioneIntera(LarghezzaSchermo(), 2),
                                 AltezzaSchermo() - Px(30));
                    } else {
                        DimensionaFinestra(frm, left, top, width, height);
                    }
                },
            });
            e2(false);
            fatto = true;
            break;
        }
        case 5:
        case 6: {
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
                    if (!IsFinestraLoaded(&frm)) {
                        Carica(frm);
                        ImpostaColoriControllo(CorniceDi(frm), colori, false);
                        configura(tipo, sottotipo);
                    } else {
                        Carica(frm);
                        ImpostaColoriControllo(CorniceDi(frm), colori, false);
                    }
                },
                [&] {
                    if (aperta) return;
                    forms::Control& tlist = frm.ControlByName("TlistZEL");
                    if (tipo == 6) {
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
                    if (left != -1) {
                        DimensionaFinestra(frm, left, top, width, height);
                    } else if (contenitore) {
                        double t = contenitore->ScaleTop();
                        if (sottotipo == 10) {
                            t += FormPerNome("FrmAtlanteGeografico").Top();
                            CorniceDi(frm).SetTitoloBacchettone("");
                        }
                        frm.Move(contenitore->ScaleLeft(), t, Px(280), contenitore->ScaleHeight());
                    } else {
                        frm.Move(0, DivisioneIntera(AltezzaSchermo(), 2), Px(198), Px(173));
                    }
                },
            });
            e2(false);
            fatto = true;
            break;
        }
        case 7: {
            p1_p3(true);
            RunSteps("ApriFinestra", {
                [&] { if (aperta != &frm) configura(7, sottotipo); },
                [&] {
                    if (aperta != &frm && sottotipo != 13) frm.SetMember("AbilitazioneDidascalia", forms::Variant(true));
                },
                [&] {
                    if (left == -1) {
                        frm.Move(0, 0, 173 * Tpp(), frm.Height());
                    } else if (CorniceDi(frm).StatoFinestra() != 2) {
                        DimensionaFinestra(frm, left, top, width, height);
                    }
                },
            });
            e2(false);
            fatto = true;
            break;
        }
        case 9:
            Messaggio("TIPO FINESTRA NON GESTITA");
            fatto = true;
            break;
        case 13:
        case 19:
        case 20:
        case 24: {
            p1_p3(false);
            bool solo_chiudi = false;
            RunSteps("ApriFinestra", {
                [&] {
                    if (aperta) return;
                    configura(tipo, sottotipo);
                    solo_chiudi = tipo == 13 || tipo == 24;
                    if (tipo == 13) {
                        FrmPrincipale& p = FrmPrincipale::Instance();
                        left = 0;
                        top = p.GlAltezzaBarraMenu;
                        width = ArrotondaPari(p.ScaleWidth());
                        height = ArrotondaPari(p.ScaleHeight() - p.GlAltezzaBarraMenu);
                    }
                },
                [&] {
                    if (left == -1) {
                        if (solo_chiudi) {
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
            e2(true);
            fatto = true;
            break;
        }
        case 14: {
            p1_p3(false);
            RunSteps("ApriFinestra", {
                [&] { if (!aperta) configura(14, sottotipo); },
                [&] {
                    if (left == -1) {
                        const int barra = FormPerNome("FrmSfondoAtlanti").ControlByName("PicBarraAltaPerAntologie").Height();
                        FinestraZEL2001& f = CorniceDi(frm);
                        frm.Move(0, barra, LarghezzaSchermo(),
                                 AltezzaSchermo() - Px(f.NumPixelDaLasciareLiberiSotto()) - barra);
                        frm.SetLeft(LarghezzaSchermo() + Px(1));
                    } else {
                        DimensionaFinestra(frm, left, top, width, height);
                    }
                },
                [&] { CorniceDi(frm).SetStatoFinestra(0); },
            });
            e2(false);
            fatto = true;
            break;
        }
        case 10:
        case 11:
        case 12:
        case 21:
        case 22:
        case 23:
        case 25:
        case 26:
        case 28:
        case 29:
        case 30:
        case 31:
        case 32: {
            if (tipo == 25) {
                RunSteps("ApriFinestra", {
                    [&] { if (!aperta && IsFinestraLoaded(&frm)) frm.Unload(); },
                    [&] { Carica(frm); },
                });
                IgnoraErrori([&] { ImpostaColoriControllo(CorniceDi(frm), colori, false); });
            } else {
                p1_p3(false);
            }
            RunSteps("ApriFinestra", {
                [&] {
                    if (aperta) return;
                    configura(tipo, sottotipo);
                    if (tipo == 25) {
                        FinestraZEL2001& f = CorniceDi(frm);
                        const std::string nome = AMBIENTE_DescrizioneAmbiente(DaTipoFinestraATipoAmbiente(sottotipo));
                        f.SetTitoloFinestra(nome.empty() ? "Ricerca" : "Ricerca in " + nome);
                        frm.ControlByName("PulsanteZelVaiAlLemma")
                            .SetMember("Caption", forms::Variant(CaptionVaiAlLemma(sottotipo)));
                    }
                },
                [&] {
                    FinestraZEL2001& f = CorniceDi(frm);
                    const std::int32_t sw = LarghezzaSchermo(), sh = AltezzaSchermo();
                    const std::int32_t barra = FrmPrincipale::Instance().GlAltezzaBarraMenu;
                    if (tipo == 21) {
                        if (left < 0) left = DivisioneIntera(sw - Px(640), 2);
                        if (top < 0) top = DivisioneIntera(sh - Px(480), 2);
                        if (width < 0) width = Px(640);
                        if (height < 0) height = Px(480);
                        DimensionaFinestra(frm, left, top, width, height);
                        return;
                    }
                    const bool predefinito = tipo == 23 ? left < 0 : left == -1;
                    if (!predefinito) {
                        DimensionaFinestra(frm, left, top, width, height);
                        return;
                    }
                    switch (tipo) {
                        case 10:
                        case 29:
                        case 30:
                        case 31:
                        case 32: frm.Move(0, barra, sw, sh - barra); break;
                        case 11:
                        case 12: frm.Move(0, barra, sw, sh - Px(f.NumPixelDaLasciareLiberiSopra())); break;
                        case 22:
                            frm.Move(DivisioneIntera(sw, 4), DivisioneIntera(sh, 4), DivisioneIntera(sw, 2),
                                     DivisioneIntera(sh, 2));
                            break;
                        case 23:
                            frm.Move(0, Px(f.NumPixelDaLasciareLiberiSopra()), sw,
                                     sh - Px(f.NumPixelDaLasciareLiberiSotto()));
                            break;
                        case 26: frm.Move(0, barra, sw, sh - Px(f.NumPixelDaLasciareLiberiSotto())); break;
                        case 25:
                        case 28: Centrami(frm); break;
                        default: break;
                    }
                },
                [&] {
                    if (tipo == 23) CorniceDi(frm).SetStatoFinestra(2);
                    if (tipo == 25) CorniceDi(frm).SetStatoFinestra(0);
                },
            });
            e2(false);
            fatto = true;
            break;
        }
        case 27:
            // The branch of this type does nothing.
            fatto = true;
            break;
        default:
            break;
    }
    if (!fatto) MessaggioNonGestito(tipo);
    RipristinaPuntatore(puntatore);
}

// ---- Window rules -----------------------------------------------------------------------

void FINESTRE_InizializzaFinestreePosizioni() {
    RunSteps("FINESTRE_InizializzaFinestreePosizioni", {
        [&] { gFrmStrutturaAtlanti = std::make_shared<FrmFinestraStruttura>(); },
        [&] {
            FrmPrincipale& p = FrmPrincipale::Instance();
            const PosizioniIniziali pos =
                CalcolaPosizioniIniziali(LarghezzaSchermo(), AltezzaSchermo(), Tpp(), p.GlAltezzaBarraMenu, p.AltezzaUtile());
            gPosizioneFinestraLemma = pos.lemma;
            gPosizioneFinestraMedia = pos.media;
            gPosizioneFinestraStrutturaLemma = pos.struttura_lemma;
        },
    });
}

std::int32_t DaTipoFinestraATipoAmbiente(std::int32_t tipo) {
    std::int32_t risultato = 0;
    RunStep("DaTipoFinestraATipoAmbiente", [&] {
        if (auto a = TipoAmbientePerTipoFinestra(tipo)) {
            risultato = *a;
        } else {
            Presenter().MsgBox("Tipo Finestra " + std::to_string(tipo) + " non ancora gestito", vbOKOnly, "");
        }
    });
    return risultato;
}

void PremutoPulsanteInFinestra(forms::Form& form, std::int32_t tipo, std::int32_t sottotipo, std::int16_t index) {
    RunSteps("PremutoPulsanteInFinestra", {
        [&] {
            if (tipo == 7 && sottotipo == 13 && index == 3) index = 8;
            const std::optional<RegolaPulsanti> regola = RegolaPulsantiPerTipo(tipo);
            if (!regola) {
                MessaggioNonGestito(tipo);
                return;
            }
            FinestraZEL2001& f = CorniceDi(form);
            if (regola->massimizza != 0 && index == regola->massimizza) {
                if (f.StatoFinestra() == 0) {
                    MassimizzaFinestra(form, tipo, sottotipo);
                } else {
                    NormalizzaFinestra(form, tipo, sottotipo);
                }
            }
            if (index != regola->chiudi) return;
            switch (regola->azione) {
                case AzioneChiusura::NascondiLemma:
                    RunSteps("PremutoPulsanteInFinestra", {
                        [&] { form.Hide(); },
                        [&] { f.SetStatoFinestra(0); },
                        [&] {
                            if (sottotipo != 2) return;
                            if (forms::Form* media = FormApertaDaTipoFinestra(7, 7)) {
                                media->ControlByName("MediaZEL").CallMethod("SpegniMediaAttivoSulCD");
                                media->Hide();
                            }
                        },
                        [&] {
                            if (sottotipo != 2 && sottotipo != 4) return;
                            if (forms::Form* s = FormApertaDaTipoFinestra(5, 5)) s->Hide();
                        },
                        [&] { if (sottotipo == 3) Accoda(form); },
                        [&] { FrmPrincipale::Instance().ApriIlMenuSeDevi(); },
                    });
                    break;
                case AzioneChiusura::NascondiStruttura:
                    RunSteps("PremutoPulsanteInFinestra", {
                        [&] { form.Hide(); },
                        [&] { f.SetStatoFinestra(0); },
                        [&] { RilasciaPulsanteCollegato(form); },
                    });
                    break;
                case AzioneChiusura::NascondiMedia:
                    RunSteps("PremutoPulsanteInFinestra", {
                        [&] { form.ControlByName("MediaZEL").CallMethod("SpegniMediaAttivoSulCD", {forms::Variant(true)}); },
                        [&] { form.Hide(); },
                        [&] { f.SetStatoFinestra(0); },
                        [&] { RilasciaPulsanteCollegato(form); },
                    });
                    break;
                case AzioneChiusura::DisabilitaEAccoda:
                    RunSteps("PremutoPulsanteInFinestra", {
                        [&] { f.SetEnabled(false); },
                        [&] { Accoda(form); },
                    });
                    break;
                case AzioneChiusura::AccodaSfondoAtlanti:
                    RunSteps("PremutoPulsanteInFinestra", {
                        [&] { f.SetEnabled(false); },
                        [&] { Accoda(FormPerNome("FrmSfondoAtlanti")); },
                    });
                    break;
            }
        },
    });
    SalvaUltimaPosizioneeDimensioneDellaFinestra(form, tipo, sottotipo);
}

void MassimizzaFinestra(forms::Form& form, std::int32_t tipo, std::int32_t sottotipo) {
    const std::int32_t index = IndicePulsanteMassimizza(tipo, sottotipo);
    if (index == 0) {
        if (IsVbRunning()) Messaggio("Massimizza: Non gestito tipo finestra " + std::to_string(tipo));
        return;
    }
    RunSteps("MassimizzaFinestra", {
        [&] { CorniceDi(form).SetStatoFinestra(2); },
        [&] {
            controls::PulsanteZel2001* p = CorniceDi(form).ToolbarPrincipale().Pulsante(index);
            if (!p) throw VbError(91, "ModFinestre", "Pulsante inesistente");
            p->SetNumPulsanteInBitmapDaDestra(kColonnaRipristina);
            p->SetToolTip("Ripristina finestra");
            p->Refresh();
        },
        [&] {
            FrmPrincipale& p = FrmPrincipale::Instance();
            form.Move(0, p.GlAltezzaBarraMenu, p.ScaleWidth(), p.ScaleHeight() - p.GlAltezzaBarraMenu);
        },
    });
}

void NormalizzaFinestra(forms::Form& form, std::int32_t tipo, std::int32_t sottotipo) {
    const std::int32_t index = IndicePulsanteMassimizza(tipo, sottotipo);
    if (index == 0) {
        if (IsVbRunning()) Messaggio("Normalizza: Non gestito tipo finestra " + std::to_string(tipo));
        return;
    }
    RunSteps("NormalizzaFinestra", {
        [&] { CorniceDi(form).SetStatoFinestra(0); },
        [&] {
            controls::PulsanteZel2001* p = CorniceDi(form).ToolbarPrincipale().Pulsante(index);
            if (!p) throw VbError(91, "ModFinestre", "Pulsante inesistente");
            p->SetNumPulsanteInBitmapDaDestra(kColonnaIngrandisci);
            p->SetToolTip("Ingrandisci finestra");
            p->Refresh();
        },
    });
}

void CollegaCorniceFinestra(forms::Form& form, std::function<FinestraZEL2001*()> cornice) {
    form.Resize = [&form, cornice] {
        if (FinestraZEL2001* c = cornice()) c->Move(0, 0, form.ScaleWidth(), form.ScaleHeight());
    };
    if (FinestraZEL2001* f = cornice()) {
        f->ClickPulsante = [&form, f](std::int16_t& index) {
            PremutoPulsanteInFinestra(form, f->TipoFinestra(), f->SottoTipoFinestra(), index);
        };
        f->MassimizzaFinestra = [&form, f] { MassimizzaFinestra(form, f->TipoFinestra(), f->SottoTipoFinestra()); };
        f->NormalizzaFinestra = [&form, f] { NormalizzaFinestra(form, f->TipoFinestra(), f->SottoTipoFinestra()); };
    }
    form.Activate = [cornice] {
        if (FinestraZEL2001* c = cornice()) c->Activate();
    };
    form.Deactivate = [cornice] {
        if (FinestraZEL2001* c = cornice()) c->DeActivate();
    };
}

void SalvaUltimaPosizioneeDimensioneDellaFinestra(forms::Form& form, std::int32_t tipo, std::int32_t sottotipo) {
    RunStep("SalvaUltimaPosizioneeDimensioneDellaFinestra", [&] {
        if (CorniceDi(form).StatoFinestra() == 2) return;
        PosizioneFinestra* dest = nullptr;
        if (tipo == 2 && sottotipo == 2) dest = &gPosizioneFinestraLemma;
        if (tipo == 7 && sottotipo == 7) dest = &gPosizioneFinestraMedia;
        if (tipo == 5 && sottotipo == 5) dest = &gPosizioneFinestraStruttura;
        if (!dest) return;
        *dest = {form.Left(), form.Top(), form.Height(), form.Width()};
    });
}

// ---- Form services ----------------------------------------------------------------------

namespace {
forms::Variant Striscia(const std::shared_ptr<forms::PictureBox>& pic) {
    return forms::Variant(std::static_pointer_cast<forms::Control>(pic));
}
}  // namespace

void InizializzaListaZEL2002(forms::Control& lista, bool permetti) {
    FrmPrincipale& p = FrmPrincipale::Instance();
    RunSteps("InizializzaListaZEL2002", {
        [&] { lista.SetMember("PictureBoxContenenteIconeAggiuntive", Striscia(p.PicIconeMedia())); },
        [&] { lista.SetMember("PictureBoxContenentePulsanti", Striscia(p.PicPulsantiIconeVarie())); },
        [&] { lista.SetMember("AltezzaPulsantiInPixel", forms::Variant(std::int64_t{17})); },
        [&] { lista.SetMember("LarghezzaPulsantiInPixel", forms::Variant(std::int64_t{17})); },
        [&] { lista.SetMember("PermettiClickSuStatoDisabilitato", forms::Variant(permetti)); },
        [&] { ImpostaColoriControllo(lista, ColoriCDCorrenti(), false); },
    });
}

void InizializzaTlistZel2002(forms::Control& tlist, std::int32_t) {
    FrmPrincipale& p = FrmPrincipale::Instance();
    RunSteps("InizializzaTlistZel2002", {
        [&] { tlist.SetMember("AutoRefresh", forms::Variant(false)); },
        [&] { tlist.SetMember("PictureBoxContenentePulsanti", Striscia(p.PicIconeMedia())); },
        [&] { tlist.SetMember("PictureBoxContenentePulsantiScrollbar", Striscia(p.PicPulsantiIconeVarie())); },
        [&] { tlist.SetMember("AltezzaPulsantiInPixel", forms::Variant(std::int64_t{17})); },
        [&] { tlist.SetMember("LarghezzaPulsantiInPixel", forms::Variant(std::int64_t{17})); },
        [&] { tlist.SetMember("PosizioneIconaStatoSottomenuChiuso", forms::Variant(std::int64_t{18})); },
        [&] { tlist.SetMember("PosizioneIconaStatoSottomenuAperto", forms::Variant(std::int64_t{19})); },
        [&] { tlist.SetMember("PosizioneIconaStatoSottomenuNonEsistente", forms::Variant(std::int64_t{20})); },
        [&] { ImpostaColoriControllo(tlist, ColoriCDCorrenti(), false); },
        [&] { tlist.SetMember("AutoRefresh", forms::Variant(true)); },
        [&] { tlist.CallMethod("Refresh"); },
    });
}

void InizializzaText(forms::Control& text, bool sfondo) {
    FrmPrincipale& p = FrmPrincipale::Instance();
    RunSteps("InizializzaText", {
        [&] { text.SetMember("AutoRefresh", forms::Variant(false)); },
        [&] { text.SetMember("PictureBoxContenentePulsanti", Striscia(p.PicPulsantiIconeVarie())); },
        [&] { ImpostaColoriControllo(text, ColoriCDCorrenti(), sfondo); },
        [&] { text.SetMember("AutoRefresh", forms::Variant(true)); },
    });
}

void InizializzaMedia(forms::Control& media) {
    FrmPrincipale& p = FrmPrincipale::Instance();
    RunSteps("InizializzaMedia", {
        [&] { media.SetMember("AutoRefresh", forms::Variant(false)); },
        [&] { media.SetMember("PictureBoxContenentePulsanti", Striscia(p.PicPulsantiIconeVarie())); },
        [&] { ImpostaColoriControllo(media, ColoriCDCorrenti(), false); },
        [&] { media.SetMember("AutoRefresh", forms::Variant(true)); },
    });
}

bool IsFinestraLoaded(const forms::Form* form) {
    if (!form) return false;
    for (const auto& f : forms::Application::Get().Forms()) {
        if (f.get() == form) return f->IsLoaded();
    }
    return false;
}

void Centrami(forms::Form& form) {
    RunStep("Centrami", [&] {
        form.Move(Centrato(LarghezzaSchermo(), form.Width()), Centrato(AltezzaSchermo(), form.Height()));
    });
}

void CentraControlInControl(forms::Control& container, forms::Control& control) {
    RunStep("CentraControlInControl", [&] {
        std::int32_t x, y;
        if (auto* form = dynamic_cast<forms::Form*>(&container)) {
            x = DivisioneIntera(form->ScaleWidth() - control.Width(), 2);
            y = DivisioneIntera(form->ScaleHeight() - control.Height(), 2);
        } else {
            x = DivisioneIntera(container.Width(), 2) - DivisioneIntera(control.Width(), 2);
            y = DivisioneIntera(container.Height() - control.Height(), 2);
        }
        control.Move(x, y);
    });
}

void SettaIlFocus(forms::Control& control) {
    IgnoraErrori([&] { control.SetFocus(); });
}

void SettaIlFocusSullaStruttura(std::int32_t tipo_finestra) {
    RunStep("SettaIlFocusSullaStruttura", [&] {
        forms::Form* s = tipo_finestra == 2 ? &FrmFinestraStruttura::Instance() : gFrmStrutturaAtlanti.get();
        if (!IsFinestraLoaded(s)) return;
        if (forms::Control* t = s->FindControl("TlistZEL")) SettaIlFocus(*t);
    });
}

std::int32_t InstanceToWnd(std::int32_t) { return 0; }

void MostraToolTip(const std::string& text) {
    RunSteps("MostraToolTip", {
        [&] {
            FrmTooltip& tip = FrmTooltip::Instance();
            const std::string t = TrimSpazi(text);
            if (tip.IsLoaded() && tip.Visible() && TrimSpazi(tip.MyToolTipString()) == t) {
                forms::win::ShowWindow(tip.hWnd(), forms::win::SW_SHOWNOACTIVATE);
                return Flow::Exit;
            }
            const double tpp = Tpp();
            const gfx::Point p = forms::win::GetCursorPos();
            std::int32_t x = ArrotondaPari(p.x * tpp);
            const std::int32_t y = ArrotondaPari(p.y * tpp);
            if (!tip.IsLoaded()) tip.Load();
            const std::int32_t w = ArrotondaPari(tip.TextWidth(" " + t + " ") + 2 * tpp);
            if (LarghezzaSchermo() < x + w) x = LarghezzaSchermo() - w;
            tip.Unload();
            tip.SetAbilitato(true);
            tip.SetMyToolTipString(t);
            if (x > 0) {
                tip.Move(x, y + 25 * tpp, w);
            } else if (y > 0) {
                tip.SetTop(y + 25 * tpp);
            }
            tip.ShowNoActivate();
            tip.Refresh();
            forms::DoEvents();
            return Flow::Next;
        },
    });
}

void HideToolTip() {
    RunStep("HideToolTip", [&] {
        FrmTooltip& tip = FrmTooltip::Instance();
        if (!tip.IsLoaded()) tip.Load();
        tip.Hide();
    });
}

}  // namespace vek
