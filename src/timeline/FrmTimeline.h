// The timelines window (environment 28, timelines 29 to 35). A timeline is one very wide
// picture cut into numbered pictures 2000 px wide; the window shows it in horizontal strips
// that the reader drags sideways, each strip a map control holding a pair of consecutive
// pictures: strip 0 the main timeline, strip 1 an optional comparison timeline over the same
// years, strip 2 a thin year scale. A drag past either end of the pair loads the neighbouring
// pair into every strip and carries on, and dragging one strip drags the other two.
//
// One instance, the form's default one. The environment opener loads it (window type 23) and
// calls Init, which opens each strip's own connection and picture list and shows the first
// pair; DeInit, run by Init itself and by the unload, releases them. The window also
// answers the year search and the scroll buttons (ControlliRicercaData).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "timeline/RicercaData.h"

namespace vek {

class CartaInterattivaZEL2;
class FinestraZEL2001;
namespace controls {
class PulsanteZel2001;
class ToolbarZel2001;
}  // namespace controls
namespace lists {
class ListaZEL2001;
}
namespace forms {
class Label;
class PictureBox;
class TextBox;
}  // namespace forms
namespace jet {
class Database;
class Recordset;
}  // namespace jet

class FrmTimeline : public forms::Form, public ControlliRicercaData {
public:
    // Strips: 0 the main timeline, 1 the comparison, 2 the year scale.
    static constexpr int kNumeroStrisce = 3;
    static constexpr int kStrisciaPrincipale = 0;
    static constexpr int kStrisciaConfronto = 1;
    static constexpr int kStrisciaScala = 2;
    // The comparison sub-type when there is none.
    static constexpr std::int32_t kNessunConfronto = -99;

    FrmTimeline();
    ~FrmTimeline() override;

    // The one instance (created on first use, not loaded).
    static FrmTimeline& Instance();

    // ---- Public members --------------------------------------------------------------------
    // The picture prefix of a timeline sub-type ("TGen" ... "TSto"); any other value shows
    // "SottoTipoAmbiente non gestito <n>" in a plain system box and gives "".
    std::string DaTipoAmbienteAStringaCodifica(std::int32_t SottoTipoAmbiente);
    // The main timeline's sub-type (29 to 35; 0 before the first Init).
    std::int32_t SottoTipoAmbiente() const override { return m_sotto_tipo; }
    void SetSottoTipoAmbiente(std::int32_t v);
    // The comparison timeline's sub-type, kNessunConfronto when there is none.
    std::int32_t TimeLineDiConfronto() const { return m_confronto; }
    void SetTimeLineDiConfronto(std::int32_t v);
    // True while the main strip's connection is open (after Init, until DeInit).
    bool IsInit() const;
    // Shows the pair beginning with picture `c` in every visible strip; a code past the last
    // picture but one shows the last pair. The code of the pair's first picture is kept.
    void SetCodiceImmagineCorrente(std::int32_t c);
    // The first picture of the pair shown (0 before a pair was asked for).
    std::int32_t CodiceImmagineCorrente() const override { return m_codice_immagine_corrente; }
    // Opens (or reopens) the window on timeline `AmbienteTimelineDaAprire` at the pair of
    // `CodPrimaImmagine`, with the comparison `AmbienteTimelineConfronto` (kNessunConfronto
    // for none). A `PosPanning` other than 0 (twips, 0 or negative) puts the three strips at
    // that position and seeks no start year.
    void Init(std::int32_t CodPrimaImmagine, std::int32_t AmbienteTimelineDaAprire,
              const std::int32_t& AmbienteTimelineConfronto = kNessunConfronto, const std::int32_t& PosPanning = 0);
    // Releases the strips' areas, record sets and connections.
    void DeInit();
    // Brings `Anno` (clamped to -3000..2000) to the middle of the strips, reopening the
    // window on the year's pair when another one is shown.
    void PosizionaScrollSuAnno(std::int32_t Anno);
    std::int16_t CalcolaCoordinataXAnno(std::int16_t iAnno, bool bTimeLineSport) const;
    std::int16_t CalcolaAnnoXCoordinata(std::int16_t iCoordinata, bool bTimeLineSport) const;

    // ---- Controls (null while the window is not loaded) ------------------------------------
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    CartaInterattivaZEL2* OCXCartaInterattiva(int index) const;
    controls::PulsanteZel2001* PulsanteZelScroll(int index) const;
    controls::ToolbarZel2001* ToolbarZel() const { return m_toolbar.lock().get(); }
    lists::ListaZEL2001* ListaZEL() const { return m_lista.lock().get(); }
    forms::PictureBox* PicSfondoSelezioni() const { return m_pannello.lock().get(); }
    forms::TextBox* TxtData() const { return m_data.lock().get(); }
    controls::ToolbarZel2001* ToolbarZelACDC() const { return m_acdc.lock().get(); }
    controls::PulsanteZel2001* PulsanteZelAvvia() const { return m_avvia.lock().get(); }
    forms::Label* lblSfondoBianco() const { return m_sfondo.lock().get(); }
    // Label1(0) to Label1(5) name the controls' roles; Label1(7) is the panel's "Data:".
    forms::Label* Label1(int index) const;

    // ---- The strips' data, per strip ----------------------------------------------------------
    jet::Database* mDatabaseTimeline(int striscia) const { return m_database[Striscia(striscia)].get(); }
    const std::string& mPrefissoTimeline(int striscia) const { return m_prefisso[Striscia(striscia)]; }
    jet::Recordset* mRsImmagini(int striscia) const { return m_rs_immagini[Striscia(striscia)].get(); }
    jet::Recordset* mRsLink(int striscia) const { return m_rs_link[Striscia(striscia)].get(); }
    bool ToolbarEListeInizializzate() const { return bToolbarEListeInizializzate; }

    // ---- Handlers, as the controls raise them (public for the tests' scripted events) --------
    void OCXCartaInterattiva_ScrollOutOfBound(int Index, std::int16_t Direzione, std::string& sNomeFileImmagine1,
                                              std::string& sNomeFileImmagine2);
    void OCXCartaInterattiva_ScrollSuCarta(int Index, std::int32_t& PanningLeft, std::int32_t& PanningTop);
    void OCXCartaInterattiva_ResizeTroppoGrande(int Index, std::int32_t& Width, std::int32_t& Height);
    void PulsanteZelScroll_Click(int Index);
    void PicSfondoSelezioni_Resize();
    void PulsanteZelAvvia_Click();
    void TxtData_KeyPress(int& KeyAscii);
    void FinestraZEL_ClickPulsante(std::int16_t Index);
    void Form_Resize();

    // ---- What the year search reads and changes of the window ------------------------------
    std::vector<std::string> CodiciStriscia0() const override;
    void RiapriSullaCoppia(std::int32_t codice) override;
    double LarghezzaStriscia0() const override;
    std::int32_t LarghezzaImmagineStriscia0() const override;
    double TwipsPerPixelX() const override;
    void ImpostaPosPanningLeft(int striscia, std::int32_t pos) override;
    Avanti ScrollTipo2(int striscia, std::int16_t passo) override;
    std::string TestoData() const override;
    std::int16_t StatoAvantiCristo() const override;
    void RilasciaCercaData() override;
    void NascondiPannelloSelezioni() override;

protected:
    void Design() override;
    void Wire() override;

private:
    static std::size_t Striscia(int striscia);
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload();
    void PreparaPulsanteScroll(int index);
    // Opens in strip `striscia` the pair that begins with `codice`; `codice` comes back as
    // the pair's first picture (one less when it named the last picture).
    void ApriImmagineCorrente(int striscia, std::int32_t& codice);
    // The full path of the picture file of the current row of strip `striscia`'s list, empty
    // when the file does not exist.
    std::string FileImmagineRigaCorrente(int striscia) const;

    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::array<std::weak_ptr<CartaInterattivaZEL2>, kNumeroStrisce> m_strisce;
    std::array<std::weak_ptr<controls::PulsanteZel2001>, 2> m_scroll;
    std::weak_ptr<controls::ToolbarZel2001> m_toolbar;
    std::weak_ptr<lists::ListaZEL2001> m_lista;
    std::weak_ptr<forms::PictureBox> m_pannello;
    std::weak_ptr<forms::TextBox> m_data;
    std::weak_ptr<controls::ToolbarZel2001> m_acdc;
    std::weak_ptr<controls::PulsanteZel2001> m_avvia;
    std::weak_ptr<forms::Label> m_sfondo;
    std::array<std::weak_ptr<forms::Label>, 8> m_label1;

    // The window's state: each strip's connection, code, picture list and link list.
    std::array<std::unique_ptr<jet::Database>, kNumeroStrisce> m_database;
    std::array<std::string, kNumeroStrisce> m_prefisso;
    std::array<std::unique_ptr<jet::Recordset>, kNumeroStrisce> m_rs_immagini;
    std::array<std::unique_ptr<jet::Recordset>, kNumeroStrisce> m_rs_link;
    std::int32_t m_codice_immagine_corrente = 0;
    std::int32_t m_sotto_tipo = 0;
    std::int32_t m_confronto = kNessunConfronto;
    bool bToolbarEListeInizializzate = false;

    // --- areas, toolbar and comparison ---
public:
    // Handlers of the toolbar, its list and the strips' areas, as the controls raise them
    // (public for the tests' scripted events).
    void ToolbarZel_ButtonClick(int Index);
    void ToolbarZel_MouseMoveEx(int Button, int Shift, double X, double Y, int Index);
    void ListaZEL_SelezioneItem(std::int32_t Index);
    void OCXCartaInterattiva_ClickSuAreaSensibile(int Index, std::int32_t CodiceImmagine, std::int32_t CodiceArea,
                                                  const std::string& DescrizioneLink, std::int16_t LinkType,
                                                  const std::string& LinkTarget);
    void OCXCartaInterattiva_Click(int Index);
    void OCXCartaInterattiva_MouseMoveSuCarta(int Index, std::int16_t Button, std::int16_t Shift, float X, float Y,
                                              std::int32_t& TipoArea);

private:
    // Rebuilds strip `striscia`'s areas (and its link list) for the pair beginning with `codice`.
    void InizializzaLinkSuImmagini(int striscia, std::int32_t codice);
    // Builds (first time) or refreshes the window toolbar, its list and the date panel's buttons.
    void InizializzaToolbarEListe(bool prima_volta);
    // Closes the drop-down list and the date panel and releases the toolbar buttons.
    void SpegniTutteLeTendine();
    // Connects the areas', the toolbar's and the list's events; run last by Wire.
    void CollegaBarraEAree();
    // Fill and drop down the list: the timelines to switch to, under "Cambia"; those to
    // compare with, under "Confronta".
    void RiempiListaConElencoTimelines();
    void RiempiListaPerConfronto();
};

}  // namespace vek
