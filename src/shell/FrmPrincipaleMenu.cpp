// The main window's menu bar (seven picture buttons under transparent hot areas), the
// quick-search box and the round central menu.
#include <string>

#include "common/CodaUnload.h"
#include "common/FailureProtocol.h"
#include "common/MessagePresenter.h"
#include "common/ModDoEvents.h"
#include "common/PaginaHelp.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ZELMenu2001.h"
#include "platform/forms/Application.h"
#include "search/FrmRicerca2002.h"
#include "search/FrmRicercaAvanzata2002.h"
#include "shell/FinestraInCima.h"
#include "shell/FrmMenu2002.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModHistoryZEL.h"
#include "startup/StartupGlobals.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {
int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

bool CaricataEVisibile(forms::Form& finestra) { return finestra.IsLoaded() && finestra.Visible(); }

// Loaded windows other than these, in load order.
std::vector<std::shared_ptr<forms::Form>> AltreFinestreCaricate(std::initializer_list<const forms::Form*> escluse) {
    std::vector<std::shared_ptr<forms::Form>> altre;
    for (const auto& finestra : forms::Application::Get().Forms()) {
        if (!finestra->IsLoaded()) continue;
        bool esclusa = false;
        for (const forms::Form* e : escluse) esclusa = esclusa || e == finestra.get();
        if (!esclusa) altre.push_back(finestra);
    }
    return altre;
}

}  // namespace

void FrmPrincipale::lblPulsantiMenu_MouseDown(int index) {
    RunStep("lblPulsantiMenu_MouseDown", [&] { DisegnaPulsanteMenu(index, !PulsanteDisegnatoPremuto(index)); });
}

void FrmPrincipale::lblPulsantiMenu_MouseUp(int index) {
    RunStep("lblPulsantiMenu_MouseUp", [&] {
        if (index >= 1 && index <= 5) {
            // The action runs while the button is drawn pressed, so a box it opens shows over
            // the pressed button; then the button goes back to how it was.
            const bool era_su = !PulsanteDisegnatoPremuto(index);
            if (!PremutoPulsanteBarraMenu(static_cast<std::int16_t>(index), true)) return;
            // Leaving queues the window's unload, after which nothing is drawn on it.
            if (IsLoaded()) DisegnaPulsanteMenu(index, era_su);
        } else {
            if (!PremutoPulsanteBarraMenu(static_cast<std::int16_t>(index), PulsanteDisegnatoPremuto(index))) return;
        }
    });
}

Avanti FrmPrincipale::PremutoPulsanteBarraMenu(std::int16_t index, bool stato) {
    return RunStep("PremutoPulsanteBarraMenu", [&]() -> Avanti {
        switch (index) {
        case 0: MostraRicerca(stato); break;
        case 1:
        case 2: {
            if (!(index == 1 ? HISTORY_VaiItemPrecedente(true) : HISTORY_VaiItemSeguente(true))) return false;
            // A step of the way taken from the bar (or none to take) leaves the reader's keys
            // with the window on top: the bar's click made the main window active, under the
            // windows over it.
            AttivaLaFinestraInCima(*this);
            break;
        }
        case 3: {
            // The search and menu windows are hidden, never closed, from the bar.
            const forms::Form* ricerca = FrmRicerca2002::HasInstance() ? &FrmRicerca2002::Instance() : nullptr;
            const forms::Form* avanzata =
                FrmRicercaAvanzata2002::HasInstance() ? &FrmRicercaAvanzata2002::Instance() : nullptr;
            const forms::Form* menu = FrmMenu2002::HasInstance() ? &FrmMenu2002::Instance() : nullptr;
            for (const auto& finestra : AltreFinestreCaricate({this, ricerca, avanzata, menu})) {
                RunStep("PremutoPulsanteBarraMenu", [&] {
                    finestra->SetEnabled(false);
                    UnloadFormPerBacoSP4(*finestra);
                });
            }
            break;
        }
        case 4: ApriFinestraHelp(); break;
        case 5: return Esci();
        case 6: MostraMenu(stato); break;
        default: break;
        }
        return true;
    }) == Flow::Next;
}

Avanti FrmPrincipale::Esci() {
    RichiestaMessaggio domanda;
    domanda.messaggio = "Si desidera uscire dall' Rozuvodazire Quendar Moravent 2002?";
    domanda.tipo_msg_box = 4;
    if (Presenter().MostraMessaggio(domanda).value_or(0) != vbYes) return !FineDelProgrammaRichiesta();
    Avanti avanti = true;
    RunSteps("PremutoPulsanteBarraMenu", {
        // A link followed just before the question waited for its answer: the reader leaves
        // instead, and it opens nothing.
        [&] { m_tmr_link->SetEnabled(false); },
        [&] { m_txt_ricerca->SetEnabled(false); },
        [&] {
            MostraMenu(false);
            MostraRicerca(false);
        },
        [&] { m_menu_centrale->SetEnabled(false); },
        [&] {
            for (const auto& finestra : AltreFinestreCaricate({this})) {
                RunStep("PremutoPulsanteBarraMenu", [&] {
                    if (!finestra->IsLoaded()) return;
                    finestra->SetEnabled(false);
                    avanti = UnloadFormPerBacoSP4(*finestra, true, *this);
                });
                if (!avanti) return Flow::Exit;
            }
            return Flow::Next;
        },
        [&] {
            avanti = SafeDoEvents(1, *this);
            return Prosegue(avanti);
        },
        [&] { UnloadFormPerBacoSP4(*this); },
    });
    return avanti;
}

void FrmPrincipale::MostraMenu(bool mostra) {
    if (!mostra) {
        // Hiding the menu never reports a failure.
        IgnoraErrori([] { if (FrmMenu2002::HasInstance() && FrmMenu2002::Instance().IsLoaded()) FrmMenu2002::Instance().Hide(); });
        RunStep("MostraMenu", [&] { if (IsLoaded()) DisegnaPulsanteMenu(kItemMenu, false); });
        return;
    }
    RunSteps("MostraMenu", {
        [&] {
            FrmMenu2002& menu = FrmMenu2002::Instance();
            menu.Load();
            menu.Hide();
            menu.Move(Left() + m_correnti[kItemMenu].Left + 3 * Tpp(), GlAltezzaBarraMenu,
                      m_partenza[kItemMenu].Width, menu.Height());
            menu.Show(forms::Modal::No, this);
        },
        [&] { DisegnaPulsanteMenu(kItemMenu, true); },
    });
}

void FrmPrincipale::MostraRicerca(bool mostra) {
    RunSteps("MostraRicerca", {
        [&] {
            if (mostra && FrmRicerca2002::HasInstance() && CaricataEVisibile(FrmRicerca2002::Instance())) {
                // Already on screen: only brought forward, the button stays as drawn.
                FrmRicerca2002::Instance().ZOrder(0);
                if (FrmRicercaAvanzata2002::HasInstance() && CaricataEVisibile(FrmRicercaAvanzata2002::Instance())) {
                    FrmRicercaAvanzata2002::Instance().ZOrder(0);
                }
                return Flow::Exit;
            }
            return Flow::Next;
        },
        [&] {
            if (mostra) {
                FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
                ricerca.Load();
                ricerca.Hide();
                const std::int32_t top = GlAltezzaBarraMenu;
                ricerca.Move(Left() + m_correnti[kItemRicerca].Left + 3 * Tpp(), top, 3800,
                             Height() - top - 10 * Tpp());
                ricerca.Show(forms::Modal::No, this);
                const auto* avanzata = ricerca.PulsanteZelRicercaAvanzata();
                if (avanzata && avanzata->Value()) FrmRicercaAvanzata2002::Instance().Show(forms::Modal::No, &ricerca);
            } else {
                if (FrmRicerca2002::HasInstance() && FrmRicerca2002::Instance().IsLoaded()) {
                    FrmRicerca2002::Instance().Hide();
                    if (FrmRicercaAvanzata2002::HasInstance() && FrmRicercaAvanzata2002::Instance().IsLoaded()) {
                        FrmRicercaAvanzata2002::Instance().Hide();
                    }
                }
            }
        },
        [&] { if (IsLoaded()) DisegnaPulsanteMenu(kItemRicerca, mostra); },
    });
}

void FrmPrincipale::StatoPulsanteTrova(bool stato) {
    RunStep("StatoPulsanteTrova", [&] { if (IsLoaded()) DisegnaPulsanteMenu(kItemRicerca, stato); });
}

void FrmPrincipale::TxtRicerca_Change() {
    RunSteps("TxtRicerca_Change", {
        [&] { m_tmr_fulcrum->SetEnabled(false); },
        [&] {
            if (!m_txt_ricerca->Text().empty()) return Flow::Next;
            MostraRicerca(false);
            return Flow::Exit;
        },
        [&] {
            // The search window comes up as the user types; the typing goes on in the box.
            const bool aveva_fuoco = forms::Application::Get().FocusedControl() == m_txt_ricerca.get();
            MostraRicerca(true);
            if (aveva_fuoco && forms::Application::Get().FocusedControl() != m_txt_ricerca.get()) {
                m_txt_ricerca->SetFocus();
            }
        },
        [&] {
            // While the index list writes its chosen title into the box, the box is
            // disabled and must not search again.
            if (!m_txt_ricerca->Enabled()) return Flow::Next;
            return Prosegue(FrmRicerca2002::Instance().CercaTesto(m_txt_ricerca->Text()));
        },
        [&] {
            m_tmr_fulcrum->SetInterval(1000);
            m_tmr_fulcrum->SetEnabled(true);
        },
    });
}

void FrmPrincipale::TmrAttesaPerRicercaFulcrum_Timer() {
    RunSteps("TmrAttesaPerRicercaFulcrum_Timer", {
        [&] { m_tmr_fulcrum->SetEnabled(false); },
        [&] {
            if (!FrmRicerca2002::HasInstance() || !CaricataEVisibile(FrmRicerca2002::Instance())) return;
            if (m_txt_ricerca->Text().empty()) return;
            const std::int16_t puntatore = Presenter().MousePointer();
            Presenter().SetMousePointer(vbHourglass);
            RunStep("TmrAttesaPerRicercaFulcrum_Timer",
                    [&] { return FrmRicerca2002::Instance().CercaTestoInFulcrum(m_txt_ricerca->Text()); });
            Presenter().SetMousePointer(puntatore);
        },
    });
}

void FrmPrincipale::TxtRicerca_KeyPress(int& key_ascii) {
    RunStep("TxtRicerca_KeyPress", [&] {
        if (key_ascii == forms::vbKeyEscape) {
            // Escape puts the search window away, as it closes any list dropped from a box.
            key_ascii = 0;
            MostraRicerca(false);
            return;
        }
        if (key_ascii != forms::vbKeyReturn) return;
        key_ascii = 0;
        if (m_txt_ricerca->Text().empty()) return;
        if (FrmRicerca2002::HasInstance() && CaricataEVisibile(FrmRicerca2002::Instance())) MostraRicerca(true);
        if (!FrmRicerca2002::Instance().ApriOggettoAllaRigaCorrenteDellaPrimaLista()) return;
    });
}

void FrmPrincipale::ZELMnuElementoCentrale_Click() {
    RunStep("ZELMnuElementoCentrale_Click", [&] { MostraRicerca(false); });
}

void FrmPrincipale::ZELMnuElementoCentrale_ItemClick(int item) {
    RunSteps("ZELMnuElementoCentrale_ItemClick", {
        [&] { MostraRicerca(false); },
        [&] { MostraMenu(false); },
        [&] {
            const std::int16_t indice = IndiceMenuDaElementoCentrale(item, gNumeroCDCorrente);
            if (indice < 0) return Avanti(true);
            return FrmMenu2002::Instance().EseguiVoce(indice);
        },
    });
}

}  // namespace vek
