// The media control, without a player.
#include "media/MediaZEL2001.h"

#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "platform/base/VbError.h"
#include "platform/forms/Variant.h"

namespace vek {

MediaZEL2001::MediaZEL2001() : forms::UserControl("MediaZEL2001") {
    // The control never takes the keyboard focus: its window's own controls keep it.
    SetCanGetFocus(false);
    RegisterMethod("SpegniMediaAttivoSulCD", [this](forms::VariantList& args) {
        SpegniMediaAttivoSulCD(!args.empty() && forms::CBool(args[0]));
        return forms::Variant{};
    });
}

void MediaZEL2001::SetAutoRefresh(bool on) {
    m_auto_refresh = on;
    if (on) forms::UserControl::Refresh();
}

void MediaZEL2001::Refresh() {
    m_avviato = m_file1;
    forms::UserControl::Refresh();
}

void MediaZEL2001::PaintEvent(gfx::Dc& dc) {
    forms::UserControl::PaintEvent(dc);
    if (m_avviato.empty()) return;
    // A medium was asked for and there is no player to show it: say so in its place.
    const gfx::Rect r = ScreenRect();
    dc.SetFont({"Arial", 12, true, false, false, false});
    const std::string_view avviso = vberr::kTestoNotYetAvailable;
    const gfx::Size misura = dc.MeasureText(avviso);
    dc.TextOut((r.right - r.left - misura.cx) / 2, (r.bottom - r.top - misura.cy) / 2, avviso,
               gfx::Rgb(255, 255, 255));
}

void MediaZEL2001::SpegniMediaAttivoSulCD(bool /*bChiudiloAnche*/) {
    // Nothing is open without a player: stopping and closing are the same.
    m_avviato.clear();
}

void MediaZEL2001::ImpostaColoriCD(const TipoColoriCD& c, bool) {
    bool auto_play = false;
    RunSteps(kRoutineColoriCD, {
        [&] { auto_play = AutoPlay(); },
        [&] { SetAutoPlay(false); },
        [&] { SetColoreCD(ColoreControllo(c.ColorePrincipale)); },
        [&] { SetBackColor(ColoreControllo(c.ColoreNeutroFinestre)); },
        [&] { SetColoreSfondoBarraAvanzamento(ColoreControllo(c.ColorePrincipale)); },
        [&] { SetColoreGadgetBarraAvanzamento(ColoreControllo(c.ColoreTesto2)); },
        [&] { SetColorePulsanti(ColoreControllo(c.ColorePrincipale)); },
        [&] { SetColoreRigaBarraAvanzamento(ColoreControllo(c.ColoreTesto2)); },
    });
    IgnoraErrori([&] { SetAutoPlay(auto_play); });
}

}  // namespace vek
