// The media window: one medium (picture, sound with its picture, video, animation, table or
// panorama) in its media view, with an optional caption under it and a drag bar between
// them, inside the standard window frame. The shared instance is the standalone window
// (environment 2, an article's media, the historical atlas, the human-body atlas's
// panoramas); the media libraries, the thematic paths and the object atlases each hold an
// instance of their own inside their picture box `PicSfondoMedia`. The window keeps the
// sequence its previous and next buttons walk (or a list they drive instead), the code on
// show and the calling window's button; its title-bar buttons switch the caption, step
// through the sequence, zoom, copy, print and, in an embedded window, take it out of its
// host and put it back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/FinestraConMedia.h"
#include "common/OspiteDelMedia.h"
#include "platform/forms/Form.h"
#include "platform/forms/Variant.h"

namespace vek {

class FinestraZEL2001;
class MediaZEL2001;
class SplitterZEL2001;
class VekTextCtrl;
namespace controls {
class PulsanteZel2001;
}

class FrmFinestraMedia : public forms::Form, public FinestraConMedia {
public:
    FrmFinestraMedia();

    // The one shared instance (created on first use, not loaded). A host window makes an
    // instance of its own with std::make_shared.
    static FrmFinestraMedia& Instance();

    // ---- Controls; null while the window is not loaded.
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    MediaZEL2001* MediaZEL() const { return m_media.lock().get(); }
    SplitterZEL2001* SplitterZEL() const { return m_splitter.lock().get(); }
    VekTextCtrl* VekTextDida() const { return m_dida.lock().get(); }
    controls::PulsanteZel2001* PulsanteLink() const { return m_link.lock().get(); }

    // Stops what the window's media control plays (`chiudi_file`: closes the file too). The
    // stop may run the loop: the answer says whether the caller may go on (this window
    // still there, the program not ending), here and in the two members below.
    Avanti SpegniMediaAttivoSulCD(bool chiudi_file = true);
    // A read of a medium that a road showing media here starts now: once it returns, the
    // road goes on only while the window is still loaded (in the same load) and no other
    // road has shown a medium here since (see OspiteDelMedia).
    OspiteDelMedia::Lettura IniziaLettura() { return m_ospite.Inizia(*this); }
    // A watch on the medium on show, for a road that closes the window (marks no read).
    OspiteDelMedia::Lettura OsservaMedio() override { return m_ospite.Osserva(*this); }

    // ---- What other windows tell the window (also reachable by name).
    // The calling window's button tied to this window: shown pressed from now on when it
    // stood normal, released at unload and by the close button. Null forgets it. Not owned.
    void SetPulsanteCollegato(controls::PulsanteZel2001* pulsante);
    controls::PulsanteZel2001* PulsanteCollegato() const;
    // The position of the medium on show in the sequence (stored only).
    void SetIndiceArrayDeiMedia(std::int32_t indice) { m_indice = indice; }
    std::int32_t IndiceArrayDeiMedia() const { return m_indice; }
    // The code of the medium just shown: finds it in the sequence (the last match; a code
    // not there leaves a sequence of one empty code) and sets the previous, next, zoom,
    // copy and print buttons for it. With a linked list only zoom, copy and print change.
    void SetCodiceDelMediaCorrente(const std::string& codice);
    const std::string& CodiceDelMediaCorrente() const { return m_codice_corrente; }
    // A list whose current item the previous and next buttons move instead of the
    // sequence; null for none. Not owned.
    void SetOggettoListaCollegato(forms::Control* lista);
    forms::Control* OggettoListaCollegato() const { return m_lista_collegata.lock().get(); }
    // The sequence (a copy; positions from 0). Codes: goes to position 1 and forgets a
    // linked list; the sequence windows (sub-types 21 and 11) show position 0 at once,
    // the others only hide the Link button. An empty list or none leaves one empty code
    // at position 0 (none also disables the previous button).
    Avanti SetArrayDiMedia(const std::optional<std::vector<std::string>>& codici);
    // The sequence; empty until one is given.
    const std::vector<std::string>& ArrayDiMedia() const { return m_array; }
    bool HaArrayDiMedia() const { return m_array_impostato; }
    // Shows or hides the caption under the medium and presses or releases the caption
    // button, then lays the window out. The human-body atlas's window (sub-type 13) never
    // shows it; a frame without a caption button changes nothing.
    void SetAbilitazioneDidascalia(bool abilita);
    bool AbilitazioneDidascalia() const { return m_didascalia; }
    // Shows the medium at `indice` of the sequence (through the sequence road), sets the
    // Link button for it and keeps the sequence as it was.
    Avanti MostraMediaDaArray(std::int32_t indice);
    // Whether the zoom level drives the zoom buttons (a picture on show).
    bool ZoomImmagine() const { return m_zoom_immagine; }

    // The size (twips) the window had before an animation's upright shape replaced it; none
    // while it has its own. The next medium that is no animation gives it back, and the
    // window's remembered place keeps it rather than the animation's shape.
    struct Dimensioni {
        std::int32_t larghezza = 0;
        std::int32_t altezza = 0;
    };
    const std::optional<Dimensioni>& DimensioniPrimaDelFlash() const { return m_prima_del_flash; }
    void SetDimensioniPrimaDelFlash(std::optional<Dimensioni> dimensioni) { m_prima_del_flash = dimensioni; }

    // The layout pass (the frame, the medium, the caption, the splitter, the Link button).
    void Ridisegna();

    // ---- The handlers, as the controls raise them (public for scripted events).
    void FinestraZEL_ClickPulsante(std::int16_t& Index);
    void SplitterZEL_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t NewPosY);
    void VekTextDida_DoppioClick(const std::string& TestoSelezionato);
    void PulsanteLink_Click();
    void MediaZEL_QTVREvent(std::int32_t EventType, std::int32_t Param1, std::int32_t Param2, float Param3);

protected:
    void Design() override;
    void Wire() override;

private:
    // MostraMediaDaArray and SpegniMediaAttivoSulCD reached by name (their arguments in
    // `args`).
    Avanti MostraPerNome(forms::VariantList& args);
    Avanti SpegniPerNome(forms::VariantList& args);
    void Form_Load();
    void Form_Deactivate();
    void Form_Unload();
    void SalvaPosizione();
    void MostraLivelloDiZoom();
    void SettaStatoVisibilitaPulsanteLink(const std::string& prefisso, const std::string& codice, bool visibile);
    // Shows the previous or next medium, which runs the loop: the answer says whether the
    // caller may go on.
    Avanti PrecedenteOSeguente(bool seguente);
    Avanti AgganciaOSgancia();
    std::int32_t SottoTipo() const;
    void SetStatoPulsante(int indice, std::int32_t stato);

    bool m_didascalia = false;
    bool m_zoom_immagine = true;
    std::vector<std::string> m_array;
    bool m_array_impostato = false;
    std::int32_t m_indice = 0;
    std::string m_codice_corrente;
    std::optional<Dimensioni> m_prima_del_flash;
    std::weak_ptr<forms::Control> m_lista_collegata;
    std::weak_ptr<forms::Control> m_pulsante_collegato;
    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::weak_ptr<MediaZEL2001> m_media;
    std::weak_ptr<SplitterZEL2001> m_splitter;
    std::weak_ptr<VekTextCtrl> m_dida;
    std::weak_ptr<controls::PulsanteZel2001> m_link;
    OspiteDelMedia m_ospite;
};

}  // namespace vek
