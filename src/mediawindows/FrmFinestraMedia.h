// The media window (environment 2) and the call that shows a medium in it by its code.
// Playing comes with the media players; until then the window keeps which medium it was
// given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/ModAmbientiFinestre.h"

namespace vek {

class MediaZEL2001;
class VekTextCtrl;
namespace controls {
class PulsanteZel2001;
}

class FrmFinestraMedia : public FinestraAmbienteDaCompletare {
public:
    FrmFinestraMedia();

    // The one instance (created on first use, not loaded).
    static FrmFinestraMedia& Instance();

    // Stops what the window's media control plays (`chiudi_file`: closes the file too).
    void SpegniMediaAttivoSulCD(bool chiudi_file = true);
    int MediaFermati() const { return m_fermati; }
    const std::string& CodiceMostrato() const { return m_codice; }
    void SetCodiceMostrato(const std::string& codice) { m_codice = codice; }

    // ---- The sequence of media the window walks with its previous and next buttons.
    // Keeps a copy of the list (position 0 unused), goes back to position 1 and forgets a
    // linked list.
    void SetArrayDiMedia(std::vector<std::string> codici);
    const std::vector<std::string>& ArrayDiMedia() const { return m_array; }
    void SetIndiceArrayDeiMedia(std::int32_t indice) { m_indice = indice; }
    std::int32_t IndiceArrayDeiMedia() const { return m_indice; }
    void SetCodiceDelMediaCorrente(const std::string& codice) { m_codice_corrente = codice; }
    const std::string& CodiceDelMediaCorrente() const { return m_codice_corrente; }
    // A list control whose current item the previous and next buttons move instead; null
    // for none. Not owned.
    void SetOggettoListaCollegato(forms::Control* lista);
    forms::Control* OggettoListaCollegato() const { return m_lista_collegata.lock().get(); }
    // Shows or hides the caption under the medium, and presses or releases the frame's
    // caption button.
    void SetAbilitazioneDidascalia(bool abilita);
    bool AbilitazioneDidascalia() const { return m_didascalia; }
    // The calling window's button linked to this window (shown pressed); null forgets it.
    // Not owned.
    void SetPulsanteCollegato(controls::PulsanteZel2001* pulsante);
    controls::PulsanteZel2001* PulsanteCollegato() const;

    // ---- Controls; null while the window is not loaded.
    MediaZEL2001* MediaZEL() const { return m_media.lock().get(); }
    VekTextCtrl* VekTextDida() const { return m_dida.lock().get(); }
    controls::PulsanteZel2001* PulsanteLink() const { return m_link.lock().get(); }

protected:
    void Design() override;

private:
    int m_fermati = 0;
    bool m_didascalia = false;
    std::string m_codice;
    std::vector<std::string> m_array;
    std::int32_t m_indice = 0;
    std::string m_codice_corrente;
    std::weak_ptr<forms::Control> m_lista_collegata;
    std::weak_ptr<forms::Control> m_pulsante_collegato;
    std::weak_ptr<MediaZEL2001> m_media;
    std::weak_ptr<VekTextCtrl> m_dida;
    std::weak_ptr<controls::PulsanteZel2001> m_link;
};

}  // namespace vek
