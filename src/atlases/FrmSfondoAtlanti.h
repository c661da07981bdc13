// The full-window background of the object atlases (environments 8, 13, 15, 17, 19),
// which opens the atlas page window inside it. The atlases themselves come later; until
// then it keeps which atlas and page it was asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/ModAmbientiFinestre.h"

namespace vek {

class FrmSfondoAtlanti : public FinestraAmbienteDaCompletare {
public:
    FrmSfondoAtlanti();

    // The one instance (created on first use, not loaded).
    static FrmSfondoAtlanti& Instance();

    // The atlas served, by window type: 13 human body, 15 music, 16 art, 17 poetry, 18 theatre.
    void SetTipoFinestra(std::int32_t tipo) { m_tipo_finestra = tipo; }
    std::int32_t TipoFinestra() const { return m_tipo_finestra; }
    // "ACOR", "AMUS", "AART", "APOE" or "ATEA".
    void SetPrefissoAtlanteAttuale(const std::string& prefisso) { m_prefisso = prefisso; }
    const std::string& PrefissoAtlanteAttuale() const { return m_prefisso; }
    // Opens the atlas of that environment inside the window at that page code.
    void ApriAtlante(std::int32_t tipo_ambiente, const std::string& codice);
    std::int32_t AmbienteAperto() const { return m_ambiente_aperto; }
    const std::string& CodiceAperto() const { return m_codice_aperto; }
    // Opens the item with that number of the atlas's structure window at once; an empty
    // text does nothing. Until the atlases come it keeps the codes it was given, in order.
    void SetCodiceDaAprire(const std::string& codice);
    const std::vector<std::string>& CodiciDaAprire() const { return m_codici_da_aprire; }

    // The human-body atlas's answers to its panorama: a click on a hot spot (255: none)
    // and the pointer over one. Until the atlases come they keep the hot spots, in order.
    void AtlanteCorpoUmano_RecuperaDescrizione(std::int32_t hotspot) { m_descrizioni_chieste.push_back(hotspot); }
    void AtlanteCorpoUmano_SetToolTip(std::int32_t hotspot) { m_tooltip_chiesti.push_back(hotspot); }
    const std::vector<std::int32_t>& DescrizioniChieste() const { return m_descrizioni_chieste; }
    const std::vector<std::int32_t>& TooltipChiesti() const { return m_tooltip_chiesti; }

private:
    std::int32_t m_tipo_finestra = 0;
    std::string m_prefisso;
    std::int32_t m_ambiente_aperto = 0;
    std::string m_codice_aperto;
    std::vector<std::string> m_codici_da_aprire;
    std::vector<std::int32_t> m_descrizioni_chieste;
    std::vector<std::int32_t> m_tooltip_chiesti;
};

}  // namespace vek
