// The media libraries window (environments 42 to 45): on the left the items of one
// library ("MALE", "MCDP", "MVAR" or "ASMD"), on the right the selected item's medium in
// a media window of its own docked in the box PicSfondoMedia, and in the frame's title
// band the buttons that open the item's author, its work and its related objects. The
// list is read at the first activation after loading; the embedded media window's
// previous and next buttons move the list.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Avanti.h"
#include "platform/forms/Form.h"

namespace vek {

class FinestraZEL2001;
class FrmFinestraMedia;
class SplitterZEL2001;
namespace forms {
class PictureBox;
}
namespace controls {
class PulsanteZel2001;
}
namespace lists {
class ListaZEL2001;
}

class FrmMediateche : public forms::Form {
public:
    FrmMediateche();
    ~FrmMediateche() override;

    // The one instance (created on first use, not loaded).
    static FrmMediateche& Instance();

    // The library to list and the Id of the row to select when the window next builds
    // its list (at its first activation after loading).
    void SetCodiceMediatecaAttuale(const std::string& prefisso, const std::string& codice);

    // ---- Controls; null while the window is not loaded.
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    lists::ListaZEL2001* ListaZEL() const { return m_lista.lock().get(); }
    SplitterZEL2001* SplitterZELV() const { return m_splitter.lock().get(); }
    // The box that holds the window's own media window while it is docked.
    forms::PictureBox* PicSfondoMedia() const { return m_sfondo_media.lock().get(); }
    controls::PulsanteZel2001* PulsanteLink() const { return m_link.lock().get(); }
    controls::PulsanteZel2001* PulsanteAutore() const { return m_autore.lock().get(); }
    controls::PulsanteZel2001* PulsanteOpera() const { return m_opera.lock().get(); }
    // The window's own media window; null before the first load and after an unload.
    FrmFinestraMedia* FinestraMediaIncorporata() const { return m_media.get(); }

    // The media codes handed to the media window and the selected row's medium.
    const std::vector<std::string>& ArrayCodiciMedia() const { return m_codici; }
    const std::string& CodiceMediaCorrente() const { return m_codice_media; }

    // ---- The handlers, as the controls raise them (public for the tests' scripted events).
    void SplitterZELV_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t NewPosY);
    void FinestraZEL_ClickPulsante(std::int16_t Index);

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_QueryUnload();
    void Form_Unload();
    void FinestraZEL_MassimizzaFinestra();
    void FinestraZEL_NormalizzaFinestra();
    void ListaZEL_SelezioneItem(double ItemDataNumerico, const std::string& ItemDataStringa);
    void PicSfondoMedia_Resize();
    void PulsanteAutore_Click();
    void PulsanteOpera_Click();
    void PulsanteLink_Click();

    // Fills the list and makes the asked row current, which reports it: the answer says
    // whether the caller may go on.
    Avanti InizializzaListaMediateche(const std::string& prefisso, const std::string& codice);
    Avanti AttivaRigaCorrente(std::int32_t numero, const std::string& dati);
    // A row without a medium: the embedded media window stays, its previous and next buttons
    // with it, and shows none (stopped, no name, no caption, nothing to zoom, copy, print or
    // link). The stop may run the loop: the answer says whether the caller may go on.
    static Avanti MostraNessunMedio(FrmFinestraMedia& finestra);
    void RiposizionaPulsanti();
    void SettaStatoVisibilitaPulsanteLink(const std::string& prefisso, const std::string& codice, bool visibile);
    void AggiornaPrecedenteSeguente();

    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::weak_ptr<lists::ListaZEL2001> m_lista;
    std::weak_ptr<SplitterZEL2001> m_splitter;
    std::weak_ptr<forms::PictureBox> m_sfondo_media;
    std::weak_ptr<controls::PulsanteZel2001> m_link;
    std::weak_ptr<controls::PulsanteZel2001> m_autore;
    std::weak_ptr<controls::PulsanteZel2001> m_opera;
    std::shared_ptr<FrmFinestraMedia> m_media;

    // The window's state outlives an unload, as the form's own variables do.
    std::string m_prefisso;
    std::string m_id_da_selezionare;
    bool m_prima_attivazione = false;
    bool m_splitter_spostato = false;
    std::vector<std::string> m_codici{std::string()};
    std::string m_codice_media;
    std::array<std::string, 7> m_campi;
};

}  // namespace vek
