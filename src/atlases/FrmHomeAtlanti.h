// The picture-menu home page of an atlas (environments 4, 5, 7, 9, 12, 14, 16, 18, 20).
// The page's pictures and items come with the atlases; until then it keeps which atlas
// home it is.
#pragma once

#include <cstdint>

#include "shell/ModAmbientiFinestre.h"

namespace vek {

class FrmHomeAtlanti : public FinestraAmbienteDaCompletare {
public:
    FrmHomeAtlanti();

    // The one instance (created on first use, not loaded).
    static FrmHomeAtlanti& Instance();

    // Unloads the page, remembers which atlas home it is and shows it again for that atlas.
    void SetCodiceAtlante(std::int32_t tipo_ambiente);
    std::int32_t CodiceAtlante() const { return m_codice_atlante; }

private:
    std::int32_t m_codice_atlante = 0;
};

}  // namespace vek
