// The full-window background behind five atlas environments. For the object atlases
// (music, art, poetry, theatre) it stays out of sight and owns the atlas page window,
// which it opens and hands the code to open. For the human-body atlas it is visible under
// the main window's menu bar, shows the atlas background and owns the atlas's structure,
// panorama and description windows: its members below drive that atlas.
//
// One instance, created on first use and reused while loaded. Its state outlives the
// window's unload (only the controls go); the unload closes the human-body database.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "atlases/CorpoUmano.h"
#include "common/Avanti.h"
#include "platform/forms/Form.h"

namespace vek {

namespace forms {
class PictureBox;
class Timer;
}  // namespace forms
namespace jet {
class Database;
class Recordset;
}  // namespace jet
class FinestraZEL2001;

class FrmSfondoAtlanti : public forms::Form {
public:
    FrmSfondoAtlanti();
    ~FrmSfondoAtlanti() override;

    // The one instance (created on first use, not loaded).
    static FrmSfondoAtlanti& Instance();

    // The atlas prefix inside the background bitmaps' names: "ACOR", "AMUS", "AART",
    // "APOE" or "ATEA".
    void SetPrefissoAtlanteAttuale(const std::string& prefisso) { m_prefisso = prefisso; }
    const std::string& PrefissoAtlanteAttuale() const { return m_prefisso; }
    // The atlas hosted: 13 human body, 15 music, 16 art, 17 poetry, 18 theatre.
    void SetTipoFinestra(std::int32_t tipo) { m_tipo_finestra = tipo; }
    std::int32_t TipoFinestra() const { return m_tipo_finestra; }
    // Keeps the code and opens it: in the human-body atlas the entry of that code (an
    // empty code only is kept), otherwise the object atlas window's page (an empty code
    // included). Showing it runs the loop: the answer says whether the caller may go on.
    Avanti SetCodiceDaAprire(const std::string& codice);
    const std::string& CodiceDaAprire() const { return m_codice_da_aprire; }

    // Opens the atlas of environment `CodiceAmbienteAtlante` (8, 13, 17, 19: an object
    // atlas; 15: the human body; anything else: nothing) and, when `sCodiceDaAprire` is not
    // empty, its page or entry of that code. Opening runs the loop: the answer says whether
    // the caller may go on (the atlas still there).
    Avanti ApriAtlante(std::int32_t CodiceAmbienteAtlante, const std::string& sCodiceDaAprire);

    // The human-body atlas's panorama `sNomeFile` (a bare name) in the media window. The read
    // runs the loop: the answer says whether the caller may go on (the atlas still there).
    Avanti ApriQTVRAtlanteCorpoUmano(const std::string& sNomeFile, const std::string& sDidascalia);
    // The human-body atlas's description `sTestoContenuto` (rich text) in the article window.
    // Opening the window runs the loop: the answer says whether the caller may go on.
    Avanti ApriTestoAtlanteCorpoUmano(const std::string& sTestoContenuto);
    // The panorama's answers: the pointer over hot spot `param` (255: none), and a click on
    // one. Both act on the entry open; with none open they do nothing. Both run the loop: the
    // answer says whether the caller may go on.
    Avanti AtlanteCorpoUmano_SetToolTip(std::int32_t param);
    Avanti AtlanteCorpoUmano_RecuperaDescrizione(std::int32_t param);

    // The human-body atlas's state.
    const std::vector<VoceCorpoUmano>& VociCorpoUmano() const { return m_voci; }
    // 0 before any entry opened, 1 to the number of entries for the entry open, and one
    // past the last entry after a code that matched none.
    std::int32_t IndiceVoceCorrente() const { return m_indice_voce_corrente; }
    bool CambioDaHotSpot() const { return m_cambio_da_hotspot; }
    const DisposizioneCorpoUmano& Disposizione() const { return m_disposizione; }
    // True while "ACOR.mdb" is open.
    bool DatabaseCorpoUmanoAperto() const;

    // The controls (null while the window is not loaded).
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    forms::PictureBox* PicVarie() const { return m_pic_varie.lock().get(); }
    forms::PictureBox* PicBarraAltaPerAntologie() const { return m_pic_barra_alta.lock().get(); }
    forms::Timer* TmrCambioQTVRperCorpoUmano() const { return m_timer.lock().get(); }

    // The handlers, as the window and its controls raise them.
    void Form_Activate();
    void Form_Resize();
    void FinestraZEL_ClickPulsante(std::int16_t Index);
    void TmrCambioQTVRperCorpoUmano_Timer();

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Unload();
    Avanti ApriAtlanteOggetti(std::int32_t ambiente, const std::string& codice);
    // A missing database leaves the atlas closed, and the caller going on.
    Avanti ApriAtlanteCorpoUmano(const std::string& codice);
    void CompilaFinestraStrutturaAtlanteCorpoUmano();
    // Opens the entry `codice`; `dal_timer` when a hot spot's change comes due, otherwise a
    // pending change is dropped. Showing its panorama runs the loop: the answer says whether
    // the caller may go on.
    Avanti ApriVoceCorpoUmano(const std::string& codice, bool dal_timer);
    // The hot spot's row of the entry open, or false (no entry open, no row).
    bool CercaHotSpot(std::int32_t hotspot);
    const VoceCorpoUmano* VoceCorrente() const;
    void ChiudiDatabase();
    void ComponiSfondo();

    std::string m_prefisso;
    std::int32_t m_tipo_finestra = 0;
    std::string m_codice_da_aprire;
    bool m_prima_attivazione_eseguita = false;

    std::unique_ptr<jet::Database> m_db_corpo_umano;
    std::unique_ptr<jet::Recordset> m_rs_lemmi;
    std::vector<VoceCorpoUmano> m_voci;
    std::int32_t m_indice_voce_corrente = 0;
    bool m_cambio_da_hotspot = false;
    DisposizioneCorpoUmano m_disposizione;

    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::weak_ptr<forms::PictureBox> m_pic_varie;
    std::weak_ptr<forms::PictureBox> m_pic_barra_alta;
    std::weak_ptr<forms::Timer> m_timer;
};

}  // namespace vek
