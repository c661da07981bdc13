// The window frame every content window draws: a title bar with the title and a row of
// command buttons, a sub-title band, an optional hint bar, a two-tone border with resize
// grips. It moves its host form by the title bar and resizes it by the grips, keeps the
// window state (0 normal, 1 minimised, 2 maximised) with the normal rectangle, reports the
// client rectangle the host lays its content into, and paints itself in the focus colours
// and the frame colour of the current disc.
//
// The host is the borderless form the frame sits on (named FinestraZEL); the frame never
// maximises, closes or lays out its host: it raises ClickPulsante, MassimizzaFinestra,
// NormalizzaFinestra and ForzaResize and the host answers them. Positions in twips.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ControlloDisegnato.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/UserControl.h"
#include "windows/ConfigurazioniFinestre.h"
#include "windows/ControlliDurantePresa.h"
#include "windows/GeometriaFinestra.h"
#include "controls/ToolbarZel2001.h"

namespace vek {

class FrmTooltip;

class FinestraZEL2001 : public forms::UserControl, public ControlloDisegnato {
public:
    FinestraZEL2001();

    static constexpr const char* kTipoControllo = "FinestraZEL";
    std::string TipoControllo() const { return kTipoControllo; }

    // Stored defaults.
    static constexpr const char* kTitoloPredefinito = "Titolo Finestra";
    static constexpr const char* kBarraSottoPredefinita =
        "Un doppio clic su una qualsiasi parola del testo attiva la ricerca in tutta l'Rozuvodazire";

    // Paints a picture onto the frame's persistent surface (atlas backgrounds).
    using forms::Canvas::PaintPicture;
    forms::Shape& ShapeBarraSotto() { return *m_shp_barra_sotto; }

    // The smallest width a border drag may give, set in pixels, read in twips.
    void SetDimensioneOrizzontaleMinimaInPixel(std::int32_t px);
    std::int32_t DimensioneOrizzontaleMinimaInPixel() const { return m_dimensione_minima; }

    std::int32_t SpessoreBordoInPixel() const { return m_bordo; }
    void SetSpessoreBordoInPixel(std::int32_t v);
    std::int32_t SpessoreBordoAggiuntivoDestroInPixel() const { return m_bordo_destro; }
    void SetSpessoreBordoAggiuntivoDestroInPixel(std::int32_t v);
    std::int32_t SpessoreBordoAggiuntivoSinistroInPixel() const { return m_bordo_sinistro; }
    void SetSpessoreBordoAggiuntivoSinistroInPixel(std::int32_t v);
    bool MostraBarraSotto() const { return m_mostra_barra_sotto; }
    void SetMostraBarraSotto(bool on);
    bool MostraBarraFinestra() const { return m_mostra_barra_finestra; }
    void SetMostraBarraFinestra(bool on);
    std::string FontName() const;
    void SetFontName(const std::string& name);
    void SetFontSizeHeader(double points);
    void SetFontSizeFooter(double points);
    bool AbilitazioneSpostamento() const { return m_spostamento; }
    void SetAbilitazioneSpostamento(bool on) { m_spostamento = on; }
    bool AbilitazioneResize() const { return m_resize; }
    void SetAbilitazioneResize(bool on);

    // Colours: RGB values, held as doubles, read back rounded.
    std::int32_t ColoreSfondo() const { return ArrotondaPari(m_colore_sfondo); }
    void SetColoreSfondo(double c);
    void SetColoreCD(double c) { SetColoreSfondo(c); }
    std::int32_t ColoreTestoBacchettoneFocus() const { return ArrotondaPari(m_colore_bacchettone_focus); }
    void SetColoreTestoBacchettoneFocus(double c);
    std::int32_t ColoreTestoBacchettoneNoFocus() const { return ArrotondaPari(m_colore_bacchettone_nofocus); }
    void SetColoreTestoBacchettoneNoFocus(double c);
    std::int32_t ColoreTestataFocus() const { return ArrotondaPari(m_colore_testata_focus); }
    void SetColoreTestataFocus(double c);
    std::int32_t ColoreTestataNoFocus() const { return ArrotondaPari(m_colore_testata_nofocus); }
    void SetColoreTestataNoFocus(double c);
    // The frame's own share of a disc's colours: the sub-title text in the second text colour
    // with and without focus, the title bar in the principal colour (focus) and its copy (no
    // focus), the frame in the neutral window colour. The first refused property ends it.
    void ImpostaColoriCornice(const TipoColoriCD& colori);
    // The disc's colours: the frame's share, then the title-bar toolbar painted as a
    // toolbar. The frame has no automatic repaint; its setters show the colours.
    void ImpostaColoriCD(const TipoColoriCD& colori, bool sfondo_colorato) override;
    RidisegnoCambioCD RidisegnoDopoCambioCD() const override { return RidisegnoCambioCD::SoloColori; }

    std::int32_t TipoFinestra() const { return m_tipo; }
    void SetTipoFinestra(std::int32_t tipo);
    std::int32_t SottoTipoFinestra() const { return m_sottotipo; }
    void SetSottoTipoFinestra(std::int32_t v);

    // The whole title. The title bar shows it shortened with "..." where the frame's toolbar
    // or a control the window puts over the title bar leaves it too little room.
    const std::string& TitoloFinestra() const { return m_titolo; }
    void SetTitoloFinestra(const std::string& text);
    std::string TitoloBacchettone() const { return m_lbl_sottotitolo->Caption(); }
    void SetTitoloBacchettone(const std::string& text);
    std::string TitoloBarraSotto() const { return m_lbl_barra_sotto->Caption(); }
    void SetTitoloBarraSotto(const std::string& text);

    std::int32_t NumPixelDaLasciareLiberiSotto() const { return m_liberi_sotto; }
    void SetNumPixelDaLasciareLiberiSotto(std::int32_t v);
    std::int32_t NumPixelDaLasciareLiberiSopra() const { return m_liberi_sopra; }
    void SetNumPixelDaLasciareLiberiSopra(std::int32_t v);

    // Window state: 0 normal, 1 minimised, 2 maximised. Leaving 0 saves the host's
    // rectangle and switches the grips off; coming back to 0 puts the host back there.
    std::int32_t StatoFinestra() const { return m_stato; }
    void SetStatoFinestra(std::int32_t v);
    std::int32_t UltimoStatoFinestraPrimaDiMinimizzare() const { return m_stato_prima_minimizzare; }
    void RecuperaArrayPosizionePrimaDelMinimize(std::int32_t& left, std::int32_t& top, std::int32_t& width,
                                                std::int32_t& height) const;

    controls::ToolbarZel2001& ToolbarPrincipale() { return *m_toolbar; }

    // The client rectangle, twips, in the frame's own coordinates.
    std::int32_t ScaleLeft() const { return Area().left; }
    std::int32_t ScaleTop() const { return Area().top; }
    std::int32_t ScaleWidth() const { return Area().width; }
    std::int32_t ScaleHeight() const { return Area().height; }

    // Fills the title-bar toolbar (appending to the buttons already there). `strip` may be
    // null: the buttons then take exactly the given size.
    void DatiToolbar(const std::shared_ptr<forms::PictureBox>& strip, FrmTooltip* form_per_tooltip,
                     std::int32_t larghezza_px, std::int32_t altezza_px, std::int32_t distanza_px,
                     const std::vector<DefinizionePulsanteToolbar>& pulsanti);

    void Activate();
    void DeActivate();
    bool FinestraAttiva() const { return m_attiva; }
    void Refresh() override;

    // Switches the host's other windowed controls off (false) or back (true).
    void AbilitaODisabilitaOggettiSullaForm(bool abilita);
    void AbilitaoDisabilitaTuttiGliHilightSuMouseMove(bool abilita) { AbilitaHilightSuTutteLeForm(abilita); }

    // Events, raised to the host.
    std::function<void(std::int16_t& index)> ClickPulsante;
    std::function<void()> MassimizzaFinestra;
    std::function<void()> NormalizzaFinestra;
    std::function<void()> ForzaResize;

    // The parts, for the host's own layout and for tests.
    forms::PictureBox& PicBarraFinestra() { return *m_pic_barra; }
    forms::Label& LblTitoloFinestra() { return *m_lbl_titolo; }
    forms::Label& LblBarraSottotitolo() { return *m_lbl_sottotitolo; }
    forms::Shape& ShpBarraSottotitolo() { return *m_shp_sottotitolo; }
    forms::Shape& ShpTitoloFinestra() { return *m_shp_titolo; }
    forms::Label& LblBarraSotto() { return *m_lbl_barra_sotto; }
    forms::Label& LblAngoloBordo() { return *m_grip_angolo; }
    forms::Label& LblVBordo() { return *m_grip_v; }
    forms::Label& LblHBordo() { return *m_grip_h; }
    int LayoutCount() const { return m_layouts; }

    // The border drag started by a grip press: 2 right edge, 3 bottom edge, 4 corner.
    void Resize_MouseDown(int button, std::int32_t tipo_bordo);

protected:
    void InitProperties() override;
    void ReadProperties(forms::PropertyBag& bag) override;
    void WriteProperties(forms::PropertyBag& bag) override;
    void RaiseResize() override;
    // A control moved over or away from the title bar changes the title's room.
    void ChildLayoutChanged(forms::Control& child) override;

private:
    AreaClient Area() const;
    void Layout();
    void AdattaTitolo();
    double LarghezzaTitoloIntero() const;
    void DisegnaBordo();
    void CambioCD();
    void Ricolora();
    void ApplicaFocus();
    void RicoloraToolbar();
    void AbilitaResize(bool on);
    forms::Form* Host() const;

    void Barra_MouseDown(int button);
    void Barra_MouseMove(int button);
    void Barra_MouseUp(int button);
    void Barra_DblClick();

    std::shared_ptr<forms::PictureBox> m_pic_barra;
    std::shared_ptr<controls::ToolbarZel2001> m_toolbar;
    std::shared_ptr<forms::Label> m_lbl_titolo;
    std::shared_ptr<forms::Shape> m_shp_titolo;
    std::shared_ptr<forms::Label> m_lbl_test;
    std::shared_ptr<forms::Label> m_lbl_barra_sotto;
    std::shared_ptr<forms::Label> m_lbl_sottotitolo;
    std::shared_ptr<forms::Shape> m_shp_sottotitolo;
    std::shared_ptr<forms::Label> m_grip_angolo;
    std::shared_ptr<forms::Label> m_grip_v;
    std::shared_ptr<forms::Label> m_grip_h;
    std::shared_ptr<forms::Shape> m_shp_barra_sotto;
    std::string m_titolo;
    bool m_titolo_in_adattamento = false;
    bool m_layout_in_corso = false;

    std::int32_t m_bordo = 0;
    std::int32_t m_bordo_destro = 0;
    std::int32_t m_bordo_sinistro = 0;
    std::int32_t m_dimensione_minima = 0;
    bool m_trascinamento = false;
    std::int32_t m_scostamento_x = 0;
    std::int32_t m_scostamento_y = 0;
    std::int32_t m_ultima_x = 0;
    std::int32_t m_ultima_y = 0;
    double m_colore_sfondo = 0;
    double m_colore_bacchettone_focus = 0;
    double m_colore_bacchettone_nofocus = 0;
    double m_colore_testata_focus = 0;
    double m_colore_testata_nofocus = 0;
    std::int32_t m_tipo = 0;
    std::int32_t m_sottotipo = 0;
    bool m_resize = true;
    bool m_spostamento = true;
    bool m_mostra_barra_sotto = false;
    bool m_mostra_barra_finestra = false;
    std::int32_t m_stato = 0;
    std::int32_t m_stato_prima_minimizzare = 0;
    RettangoloTwips m_posizione_prima;
    std::int32_t m_liberi_sotto = 0;
    std::int32_t m_liberi_sopra = 0;
    gfx::Font m_font_salvato;
    bool m_font_letto = false;
    bool m_attiva = false;
    ControlliDisabilitati m_disabilitati;
    int m_layouts = 0;
};

}  // namespace vek
