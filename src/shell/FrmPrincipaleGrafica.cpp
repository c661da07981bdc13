// The main window's skin: the current disc's background, the element above the round menu,
// the menu bar with its buttons laid out for the window's width, and the round menu.
// Everything is painted once per disc or screen width onto the window's persistent
// surface, under its redraw lock.
#include <cmath>
#include <string>
#include <vector>

#include "common/FailureProtocol.h"
#include "common/ModDoEvents.h"
#include "common/PathHelpers.h"
#include "common/VBLockWindowUpdate.h"
#include "common/VbFunctions.h"
#include "controls/ZELMenu2001.h"
#include "platform/forms/Application.h"
#include "search/FrmRicerca2002.h"
#include "shell/FrmMenu2002.h"
#include "shell/FrmPrincipale.h"
#include "startup/BitmapDaFile.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {
// Paints the main window's skin for the current disc and lays out the menu bar. InizializzaGrafica
// first loads the strips, then paints background, central element, round menu and bar from back to
// front, each layer over the one before. Two tables of rectangles guide it: m_partenza says where
// an item lies in the bar picture, m_correnti where it stands on the window. DisegnaPulsanteMenu
// copies a button from one place to the other and records its state in the label's Tag, which
// PulsanteDisegnatoPremuto reads back at the next painting. AnticipaGrafica can start reading the
// same pictures beforehand. Sizes are in twips unless a name ends in Px.
int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

// A picture's size in twips (0 x 0 for no picture).
std::int32_t LarghezzaTwips(const forms::Picture& picture) { return picture ? picture->Width() * Tpp() : 0; }
std::int32_t AltezzaTwips(const forms::Picture& picture) { return picture ? picture->Height() * Tpp() : 0; }

// Loads a service window off screen once, so its first real showing is quick.
void PrecaricaFuoriSchermo(forms::Form& finestra) {
    // A window already loaded may be in use, and moving and hiding it here would take it away from
    // the user.
    if (IsFinestraLoaded(&finestra)) return;
    finestra.Load();
    // Moved after Load and before Show, so that the showing happens to the left of the screen.
    finestra.Move(-10000);
    finestra.Show();
    finestra.Hide();
}
}  // namespace

// The steps hand results on through the locals declared here, so their order matters: the bar
// picture and the layout are filled in by one step and read by those after it.
Avanti FrmPrincipale::InizializzaGrafica() {
    // Stays true on each early exit but one: with the skin unchanged or the background missing the
    // caller may still go on. Only the pass of the loop near the end can turn it false.
    Avanti avanti = true;
    const int tpp = Tpp();
    const std::string n = std::to_string(gNumeroCDCorrente);
    const std::int32_t larghezza_schermo = forms::Application::Get().ScreenSize().cx * tpp;
    std::int32_t larghezza_interna = 0;
    std::int32_t altezza_interna = 0;
    forms::Picture barra;
    std::int32_t altezza_barra = 0;
    LayoutBarraMenu layout;
    // A picture missing from the disc paints nothing (its loading has said so).
    auto dipingi = [this](const forms::Picture& p, double x1, double y1, double w1, double h1, double x2, double y2,
                          double w2, double h2) {
        if (p) PaintPicture(p, x1, y1, w1, h1, x2, y2, w2, h2);
    };
    RunSteps("InizializzaGrafica", {
        [&] { return IsLoaded() && WindowState() == 2 ? Flow::Next : Flow::Exit; },
        [&] {
            // The disc is noted at once, the width only after the bar is painted. In the first
            // painting the width is still 0, so a pass that ended at a missing background is tried
            // again by the next call.
            if (gUltimoCDGrafica == gNumeroCDCorrente && larghezza_schermo == gUltimaLarghezzaSchermo) return Flow::Exit;
            gUltimoCDGrafica = gNumeroCDCorrente;
            return Flow::Next;
        },
        [&] { VBLockWindowUpdate(hWnd()); },
        [&] {
            ApriBitmap(*m_pic_barra_menu[0], n + "_BarraMenuPulsantiSu.bmp");
            ApriBitmap(*m_pic_barra_menu[1], n + "_BarraMenuPulsantiGiu.bmp");
            // AltezzaUtile and the placing of the round menu read this height, so it has to be set
            // before either is used for this disc.
            GlAltezzaBarraMenu = AltezzaTwips(m_pic_barra_menu[1]->GetPicture());
        },
        [&] {
            ApriBitmap(*m_pic_pulsanti_finestre, n + "_Icone15x15.bmp");
            ApriBitmap(*m_pic_pulsanti_icone_varie, n + "_icone10x10.bmp");
            ApriBitmap(*m_pic_icone_media, n + "_Icone17x17.bmp");
        },
        [&] { InizializzaPosizioniPartenzaPulsanti(); },
        [&] {
            // Without the background nothing further is painted. The lock taken above must be
            // released on this way out too, or the window would stay frozen.
            ApriBitmap(*m_pic_varie, n + "_BarraVerticalePerSfondo.BMP");
            if (m_pic_varie->GetPicture()) return Flow::Next;
            VBLockWindowUpdate(0);
            return Flow::Exit;
        },
        [&] {
            // The background: the picture's band as tall as the window, from its vertical
            // middle, tiled from left to right.
            larghezza_interna = static_cast<std::int32_t>(std::lround(ScaleWidth()));
            altezza_interna = static_cast<std::int32_t>(std::lround(ScaleHeight()));
            const forms::Picture sfondo = m_pic_varie->GetPicture();
            const std::int32_t w = LarghezzaTwips(sfondo);
            const std::int32_t h = AltezzaTwips(sfondo);
            // d is the height by which the picture exceeds the window. Example: a picture 18000
            // high in a window of 11520 gives d = 6480, so the band starts at 3240 and is 18000 -
            // 6480 = 11520 high.
            const std::int32_t d = h - altezza_interna;
            // The division rounds down and the added tile covers the remainder: a width of 15360
            // with tiles of 3000 gives 5 + 1 = 6 tiles, the last one running past the right edge.
            for (std::int32_t k = 1; k <= larghezza_interna / w + 1; ++k) {
                PaintPicture(sfondo, (k - 1) * w, 0, w, ScaleHeight(), 0, d / 2, w, h - d);
            }
        },
        [&] {
            // Replaces the background in the scratch box, so the tiling must be finished by now.
            ApriBitmap(*m_pic_varie, n + "_ElementoSopraCentralePerSfondo.bmp");
            const forms::Picture elemento = m_pic_varie->GetPicture();
            if (!elemento) return;
            const std::int32_t w = LarghezzaTwips(elemento);
            const std::int32_t h = AltezzaTwips(elemento);
            // Centred across, with its lower edge on the window's vertical middle: in a height of
            // 11520 an element 3000 high starts at 5760 - 3000 = 2760.
            PaintPicture(elemento, (larghezza_interna - w) / 2, altezza_interna / 2 - h);
        },
        [&] {
            // The scratch box still holds the element of the step before, so h is its height, or 0
            // without a picture. Loading anything else into the box between the two steps would
            // misplace the round menu.
            const std::int32_t h = AltezzaTwips(m_pic_varie->GetPicture());
            if (IsFile(RitornaPathNameCompletoDaNomeFile(n + "_CentraleN.bmp"))) {
                // One scratch box serves both pictures in turn: the normal one goes to the menu's
                // slot 0, the highlighted one to slot 2, and the box is then emptied.
                ApriBitmap(*m_pic_load_image, n + "_CentraleN.bmp");
                m_menu_centrale->SetPicture(0, m_pic_load_image->GetPicture());
                ApriBitmap(*m_pic_load_image, n + "_CentraleR.bmp");
                m_menu_centrale->SetPicture(2, m_pic_load_image->GetPicture());
                m_pic_load_image->SetPicture(nullptr);
                // The menu starts one bar height below the element's top: with the element at 2760
                // and a bar of 450 it stands at 3210.
                m_menu_centrale->Move((Width() - m_menu_centrale->Width()) / 2,
                                      altezza_interna / 2 - h + GlAltezzaBarraMenu);
            } else {
                // Hidden for the rest of the run.
                m_menu_centrale->SetVisible(false);
            }
        },
        [&] {
            barra = m_pic_barra_menu[0]->GetPicture();
            altezza_barra = AltezzaTwips(barra);
            // The layout starts from m_partenza and the first search-box width, never from the
            // current positions, so repeated paintings do not add up. The window's width goes in
            // as pixels, 15360 twips at 15 being 1024, beside lengths in twips.
            layout = CalcolaLayoutBarraMenu(m_partenza, larghezza_interna, static_cast<std::int32_t>(
                                                std::lround(static_cast<double>(Width()) / tpp)),
                                            LarghezzaTwips(barra),
                                            gLarghezzaInizialeRicerca ? gLarghezzaInizialeRicerca
                                                                      : m_partenza[kItemCasellaRicerca].Width,
                                            tpp);
            // The bar's background strip, tiled.
            const std::int32_t w = kPassoSfondoBarraPx * tpp;
            for (int k = 1; k <= layout.tessere_sfondo; ++k) {
                dipingi(barra, (k - 1) * w, 0, w, altezza_barra, 0, 0, w, altezza_barra);
            }
        },
        [&] {
            // The left part keeps its place at any width, so source and target are the same
            // rectangle, laid over the tiles.
            const std::int32_t w = kParteSinistraBarraPx * tpp;
            dipingi(barra, 0, 0, w, altezza_barra, 0, 0, w, altezza_barra);
        },
        [&] {
            dipingi(barra, layout.g, 0, layout.larghezza_centro, altezza_barra, layout.xs, 0,
                         layout.larghezza_centro, altezza_barra);
            // Only Left changes: the Top of each item is still the one copied from m_partenza.
            for (int i = 1; i <= 5; ++i) m_correnti[i].Left = layout.correnti[i].Left;
        },
        [&] {
            // The right part is set flush with the window's right edge, whatever the width, and
            // the menu button moves with it.
            dipingi(barra, larghezza_interna - layout.larghezza_destra, 0, layout.larghezza_destra,
                         altezza_barra, layout.xr, 0, layout.larghezza_destra, altezza_barra);
            m_correnti[kItemMenu].Left = layout.correnti[kItemMenu].Left;
        },
        [&] {
            // The hot areas follow the painted buttons, so this must come after the steps that set
            // the new Left values. Their size stays that of the bar picture.
            for (int i = 0; i < kNumPulsantiBarra; ++i) {
                m_lbl_pulsanti_menu[i]->Move(m_correnti[i].Left, m_correnti[i].Top, m_partenza[i].Width,
                                             m_partenza[i].Height);
            }
        },
        [&] {
            // The bar strips have just covered the buttons, so each is drawn again in the state
            // its Tag records; a toggle that was down stays down across a change of disc.
            for (int i = 0; i < kNumPulsantiBarra; ++i) DisegnaPulsanteMenu(i, PulsanteDisegnatoPremuto(i));
        },
        [&] { if (gLarghezzaInizialeRicerca == 0) gLarghezzaInizialeRicerca = m_partenza[kItemCasellaRicerca].Width; },
        [&] {
            // The search box's width follows the screen: wider from 1024 pixels up, computed
            // afresh each time so that it never grows from one painting to the next.
            m_correnti[kItemCasellaRicerca].Width = layout.correnti[kItemCasellaRicerca].Width;
            if (!layout.schermo_largo) return;
            const std::int32_t iniziale = gLarghezzaInizialeRicerca;
            dipingi(barra, m_correnti[kItemCasellaRicerca].Left + iniziale - 10 * tpp, 0, iniziale, altezza_barra,
                         m_partenza[kItemCasellaRicerca].Left + 10 * tpp, 0, iniziale + 10 * tpp, altezza_barra);
            // Painted after the longer search box, so that the 100 pixels to the left of the
            // centre part end up on top wherever the two overlap.
            dipingi(barra, layout.g - 100 * tpp, 0, 100 * tpp, altezza_barra, layout.xs - 100 * tpp, 0,
                         100 * tpp, altezza_barra);
        },
        [&] { gUltimaLarghezzaSchermo = larghezza_schermo; },
        [&] {
            // The box takes the width in force, which may be the wider one, but its height is
            // always that of the bar picture.
            const RettangoloBarra& casella = m_correnti[kItemCasellaRicerca];
            m_txt_ricerca->Move(casella.Left, casella.Top, casella.Width, m_partenza[kItemCasellaRicerca].Height);
        },
        [&] { PrecaricaFuoriSchermo(FrmRicerca2002::Instance()); },
        [&] { PrecaricaFuoriSchermo(FrmMenu2002::Instance()); },
        [&] {
            // The pass of the loop may end with the window gone, so a negative answer skips the
            // last steps, which touch its controls, and goes back to the caller.
            avanti = SafeDoEvents(1, *this);
            if (avanti) return Flow::Next;
            // The window lock is the screen's, not this window's: it goes all the same.
            VBLockWindowUpdate(0);
            return Flow::Exit;
        },
        [&] { VBLockWindowUpdate(0); },
        [&] { m_txt_ricerca->SetVisible(true); },
    });
    return avanti;
}

// Does nothing before the window is loaded. A new call replaces the reading started by an earlier
// one, and Form_Activate drops it after painting. The names must match those used for painting: a
// picture not listed here is simply not read ahead.
void FrmPrincipale::AnticipaGrafica() {
    if (!IsLoaded()) return;
    const std::string n = std::to_string(gNumeroCDCorrente);
    // What InizializzaGrafica loads, the round menu's window it preloads included.
    m_grafica_anticipata = std::make_unique<GraficaAnticipata>(std::vector<std::string>{
        n + "_BarraMenuPulsantiSu.bmp", n + "_BarraMenuPulsantiGiu.bmp", n + "_Icone15x15.bmp", n + "_icone10x10.bmp",
        n + "_Icone17x17.bmp", n + "_BarraVerticalePerSfondo.BMP", n + "_ElementoSopraCentralePerSfondo.bmp",
        n + "_CentraleN.bmp", n + "_CentraleR.bmp", n + "_menuN.bmp", n + "_menuR.bmp"});
}

void FrmPrincipale::InizializzaPosizioniPartenzaPulsanti() {
    RunSteps("InizializzaPosizioniPartenzaPulsanti", {
        [&] {
            // Runs its work once: later paintings keep the starting rectangles and move only the
            // current ones.
            if (gPosizioniPulsantiInizializzate) return Flow::Exit;
            gPosizioniPulsantiInizializzate = true;
            return Flow::Next;
        },
        [&] {
            for (const auto& lbl : m_lbl_pulsanti_menu) {
                lbl->SetBackStyle(forms::vbTransparent);
                lbl->SetCaption("");
                lbl->SetVisible(true);
            }
        },
        [&] {
            const int tpp = Tpp();
            m_partenza = vek::PosizioniPartenzaPulsanti(tpp, tpp);
            // The copy supplies what the layout steps do not set, such as each item's Top and the
            // search box's Left.
            m_correnti = m_partenza;
        },
    });
}

// The source rectangle is the item's place in the bar picture, the target its place on the window:
// a button at 3000 in the picture that now stands at 4500 is copied from 3000 to 4500. The Tag is
// written even when there is no picture, so the recorded state stays right.
void FrmPrincipale::DisegnaPulsanteMenu(int index, bool premuto) {
    RunSteps("DisegnaPulsanteMenu", {
        [&] {
            const forms::Picture sorgente = m_pic_barra_menu[premuto ? 1 : 0]->GetPicture();
            const RettangoloBarra& r = m_partenza.at(index);
            if (sorgente) {
                PaintPicture(sorgente, m_correnti[index].Left, m_correnti[index].Top, r.Width, r.Height, r.Left, r.Top,
                             r.Width, r.Height);
            }
        },
        [&] { m_lbl_pulsanti_menu.at(index)->SetTag(premuto ? "-1" : "0"); },
    });
}

// Reads what DisegnaPulsanteMenu wrote: "-1" gives -1, not zero, hence pressed; "0" gives up.
bool FrmPrincipale::PulsanteDisegnatoPremuto(int index) const {
    // An empty or non-numeric Tag counts as up.
    return vb::Val(m_lbl_pulsanti_menu.at(index)->Tag()) != 0;
}

}  // namespace vek
