// The program's message box.
#include "common/FrmMessaggio.h"

#include "common/BitmapCondivise.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "common/FrmSafeDoEvents.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/MessagePresenter.h"
#include "controls/PulsanteZel2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/WindowApi.h"
#include "startup/StartupGlobals.h"
#include "platform/forms/DefaultInstance.h"
#include "windows/PreamboloFinestra.h"
#include "windows/TipiFinestra.h"

namespace vek {
namespace {

// Button sets: captions and codes from left to right.
struct InsiemePulsanti {
    std::int16_t numero;
    std::array<const char*, 3> testi;
    std::array<std::int32_t, 3> codici;
};
constexpr InsiemePulsanti kInsiemi[] = {
    {1, {"Ok", "", ""}, {vbOK, 0, 0}},
    {2, {"Ok", "Annulla", ""}, {vbOK, vbCancel, 0}},
    {3, {"Annulla", "Riprova", "Ignora"}, {vbAbort, vbRetry, vbIgnore}},
    {3, {"Sì", "No", "Annulla"}, {vbYes, vbNo, vbCancel}},
    {2, {"Sì", "No", ""}, {vbYes, vbNo, 0}},
};

constexpr int kLarghezzaPx = 400;
constexpr int kAltezzaPx = 300;
constexpr int kUnloadDopoPressioneMs = 250;
constexpr int kErroreIndiceFuoriIntervallo = 9;

const TipoColoriCD& ColoriCorrenti() {
    const int n = gNumeroCDCorrente >= 0 && gNumeroCDCorrente <= 9 ? gNumeroCDCorrente : 0;
    return gColoriCD[static_cast<std::size_t>(n)];
}

}  // namespace

FrmMessaggio::FrmMessaggio() : forms::QuestionForm("FrmMessaggio") { SetName("FrmMessaggio"); }

FrmMessaggio& FrmMessaggio::Instance() { return forms::DefaultInstance<FrmMessaggio>::Get(); }

void FrmMessaggio::Design() {
    m_frame = ApplicaPreamboloFinestra(*this, {.caption = "Messaggio",
                                               .back_color = forms::vbWindowBackground,
                                               .form = RettangoloForm{.width = 4680, .height = 3195},
                                               .tipo = 4,
                                               .sottotipo = 4,
                                               .titolo = "AVVISO",
                                               .titolo_bacchettone = "",
                                               .colore_testo_bacchettone = 10925234});

    m_timer = Add<forms::Timer>("TmrControlloPerUnloadAvvenuto");
    m_timer->SetEnabled(false);
    m_timer->SetInterval(kUnloadDopoPressioneMs);

    // From the bottom: the rectangle, the picture, the text, the toolbar.
    m_shape = m_frame->Add<forms::Shape>("ShpSfondo");
    m_shape->SetBorderStyle(0);
    m_shape->SetBackStyle(forms::vbOpaque);
    m_shape->SetBackColor(0x008080FF);
    m_shape->SetFillStyle(1);  // transparent fill: the background colour shows
    m_shape->Move(150, 390, 3885, 1755);

    m_picture = m_frame->Add<forms::Image>("ImgPicSfondo");
    m_picture->SetStretch(false);
    m_picture->Move(1650, 1050, 795, 825);

    m_label = m_frame->Add<forms::Label>("LblTestoAvviso");
    m_label->SetAlignment(forms::vbCenter);
    m_label->SetBackStyle(forms::vbTransparent);
    m_label->SetFontName("Arial");
    m_label->SetFontSize(14.25);
    m_label->SetWordWrap(true);
    m_label->SetAutoSize(true);

    m_toolbar = m_frame->Add<controls::ToolbarZel2001>("ToolbarZel");
    m_toolbar->Move(210, 2280, 3855, 405);
}

void FrmMessaggio::Wire() {
    OnLoad = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    Activate = [this] { Form_Activate(); };
    Deactivate = [this] { Form_Deactivate(); };
    OnUnload = [this](int&) { Form_Unload(); };
    m_timer->Tick = [this] { TmrControlloPerUnloadAvvenuto_Timer(); };
    m_toolbar->ButtonClick = [this](int index) { ToolbarZel_ButtonClick(index); };
    m_frame->ClickPulsante = [this](std::int16_t&) { FinestraZEL_ClickPulsante(); };
}

void FrmMessaggio::TestoPulsanti(const std::string& testo1, const std::string& testo2, const std::string& testo3) {
    RunStep("TestoPulsanti", [&] {
        m_testi = {testo1, testo2, testo3};
        m_testi_impostati = true;
    });
}

void FrmMessaggio::SetMessaggio(const std::string& text) {
    RunStep("Messaggio", [&] { m_messaggio = text.empty() ? std::string(kTestoMessaggioVuoto) : text; });
}

void FrmMessaggio::SetTitolo(const std::string& text) {
    RunStep("Titolo", [&] { m_titolo = text.empty() ? std::string(kTitoloProdotto) : text; });
}

std::optional<std::int32_t> FrmMessaggio::Mostra() {
    // A showing answers only for a button pressed in it: the code of an earlier press
    // never stands for a box closed without one.
    m_result = 0;
    ShowQuestion();
    if (IsLoaded()) Unload();
    if (m_result == 0) return std::nullopt;
    return m_result;
}

void FrmMessaggio::Form_Load() {
    const TipoColoriCD& colori = ColoriCorrenti();
    RunSteps("Form_Load", {
        [&] {
            if (m_titolo.empty()) SetTitolo("");
            if (m_messaggio.empty()) SetMessaggio("");
        },
        [&] {
            // A set outside the table shows the "Ok" set rather than the previous showing's
            // buttons (or one blank button answering nothing).
            const InsiemePulsanti& insieme =
                kInsiemi[m_tipo >= 0 && m_tipo <= 4 ? static_cast<std::size_t>(m_tipo) : 0];
            m_numero_pulsanti = insieme.numero;
            for (std::size_t i = 0; i < 3; ++i) {
                if (!m_testi_impostati) m_testi[i] = insieme.testi[i];
                m_risultati[i] = insieme.codici[i];
            }
            if (m_numero_pulsanti < 1) m_numero_pulsanti = 1;
        },
        [&] {
            ImpostaColoriOggettoConColoriCD(*m_frame, colori, false);
            m_frame->SetTitoloFinestra(m_titolo);
            m_frame->SetTipoFinestra(kFinestraAvviso);
            m_frame->SetTitoloBacchettone("");
        },
        [&] {
            m_toolbar->SetAutoRefresh(false);
            m_toolbar->SetAltezzaPulsantiInPixel(24);
            m_toolbar->SetLarghezzaPulsantiInPixel(70);
            m_toolbar->SetBackColor(ColoreControllo(ColoreBluMoravent()));
            ImpostaColoriOggettoConColoriCD(*m_toolbar, colori, false);
        },
        [&] {
            for (int i = 1; i <= m_numero_pulsanti; ++i) {
                m_toolbar->AddButton(0, 2, 0, i, "");
                controls::PulsanteZel2001& p = *m_toolbar->Pulsante(i);
                p.SetCaption(m_testi[static_cast<std::size_t>(i - 1)]);
                p.SetModo3D(true);
                p.SetLarghezzaBordoInPixel(3);
                ImpostaColoriOggettoConColoriCD(p, colori, false);
            }
        },
        [&] {
            m_toolbar->SetAutoRefresh(true);
            m_toolbar->Refresh();
        },
        [&] {
            m_label->SetBackColor(ColoreControllo(colori.ColoreNeutroFinestre));
            m_label->SetForeColor(ColoreControllo(colori.ColoreTesto2));
        },
        [&] {
            const int tpp = forms::Application::Get().TwipsPerPixel();
            Move(0, 0, kLarghezzaPx * tpp, kAltezzaPx * tpp);
        },
        [&] {
            m_picture->SetVisible(true);
            m_picture->SetPicture(CaricaBitmapCondivisa("0_dialog_back.bmp"));
            // The picture keeps its own size, cut at the frame's inner area.
            m_picture->Move(m_frame->ScaleLeft(), m_frame->ScaleTop(), m_frame->ScaleWidth(), m_frame->ScaleHeight());
        },
        [&] {
            const forms::Application& app = forms::Application::Get();
            const int tpp = app.TwipsPerPixel();
            Move((app.ScreenSize().cx * tpp - Width()) / 2, (app.ScreenSize().cy * tpp - Height()) / 2);
        },
        [&] {
            if (m_sempre_in_primo_piano) SetTopMost(true);
        },
    });
}

void FrmMessaggio::Form_Resize() {
    if (!m_frame || !m_toolbar || !m_label) return;
    RunSteps("Form_Resize", {
        [&] { m_frame->Move(0, 0, Width(), Height()); },
        [&] {
            const int sl = m_frame->ScaleLeft(), st = m_frame->ScaleTop();
            const int sw = m_frame->ScaleWidth(), sh = m_frame->ScaleHeight();
            const int tpp = forms::Application::Get().TwipsPerPixel();
            const int n = std::max<int>(1, m_numero_pulsanti);
            m_toolbar->Move(sl, st + sh - m_toolbar->Height(), sw);
            m_toolbar->SetLarghezzaPulsantiInPixel((sw / n) / tpp);
            m_toolbar->Refresh();
            m_label->Move(sl + 5 * tpp, m_label->Top(), sw - 10 * tpp);
            m_label->SetAutoSize(true);
            m_label->SetCaption("");
            m_label->SetCaption(m_messaggio);
            m_label->Refresh();
            // Centred in the space above the buttons; a taller text overflows at both ends.
            const int top = st + (sh - m_label->Height() - m_toolbar->Height()) / 2;
            m_label->Move(sl + 5 * tpp, top);
            m_shape->Move(sl, st - tpp, sw + tpp, sh);
        },
    });
}

void FrmMessaggio::ToolbarZel_ButtonClick(int index) {
    RunSteps("ToolbarZel_ButtonClick", {
        [&] {
            if (index < 1 || index > 3) {
                throw VbError(kErroreIndiceFuoriIntervallo, "FrmMessaggio", "Indice non compreso nell'intervallo");
            }
            m_result = m_risultati[static_cast<std::size_t>(index - 1)];
        },
        // A second press in the 250 ms before the window goes counts for nothing.
        [&] {
            if (m_toolbar) m_toolbar->SetEnabled(false);
        },
        [&] {
            if (m_timer) m_timer->SetEnabled(true);
        },
    });
}

void FrmMessaggio::FinestraZEL_ClickPulsante() {
    RunStep("FinestraZEL_ClickPulsante", [&] { ToolbarZel_ButtonClick(std::max<int>(1, m_numero_pulsanti)); });
}

void FrmMessaggio::TmrControlloPerUnloadAvvenuto_Timer() {
    RunSteps("TmrControlloPerUnloadAvvenuto_Timer", {
        [&] { m_timer->SetEnabled(false); },
        [&] { Unload(); },
    });
}

void FrmMessaggio::Form_Activate() {
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        [&] { m_frame->Activate(); },
    });
}

void FrmMessaggio::Form_Deactivate() {
    RunStep("Form_Deactivate", [&] {
        if (forms::Application::Get().ActiveForm() == nullptr || AttivazioneDellaPompa()) return;
        m_frame->DeActivate();
    });
}

void FrmMessaggio::Form_Unload() {
    RunSteps("Form_Unload", {
        [&] { m_testi_impostati = false; },
        // Clears the key's "pressed since last asked" state, so the press that closed the
        // box is not seen again by whoever asks next.
        [&] { forms::win::GetAsyncKeyState(1); },
    });
}

}  // namespace vek
