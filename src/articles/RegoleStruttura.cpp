// The structure window's rules without the window.
#include "articles/RegoleStruttura.h"

#include <algorithm>

#include "common/VbFunctions.h"
#include "shell/TipiAmbiente.h"

namespace vek {

const std::array<VistaAtlanteStorico, 4> kVisteAtlanteStorico = {{
    {"Epoche storiche", 203, "CR203"},
    {"Aree geografiche", 205, "GE205"},
    {"Temi e Argomenti", 322, "TE322"},
    {"Approfondimenti", 303, "AL303"},
}};

PulsantiStruttura PulsantiPerSottoTipo(std::int32_t sottotipo) {
    return {sottotipo != kSottoTipoStrutturaSenzaPulsanti, sottotipo == kSottoTipoStrutturaAtlanteStorico};
}

LayoutStruttura CalcolaLayoutStruttura(std::int32_t sottotipo, const MisureStruttura& m) {
    LayoutStruttura l;
    const RettangoloStruttura& a = m.area;
    if (sottotipo == kSottoTipoStrutturaSenzaPulsanti) {
        l.pulsanti_nascosti = true;
        l.tlist = a;
        return l;
    }
    // A window shorter than the button keeps an empty tree rather than a negative one.
    l.tlist = {a.left, a.top, a.width, std::max(0, a.height - m.altezza_vai)};
    l.left_vai = a.left;
    l.top_vai = l.tlist.top + l.tlist.height;
    l.larghezza_vai_in_pixel = vb::IntDiv(a.width, m.twips_per_pixel_x);
    // Just left of the title-bar toolbar, 7 pixels from the top.
    l.left_viste = a.left + m.left_toolbar - m.larghezza_viste - m.twips_per_pixel_x;
    l.top_viste = 7 * m.twips_per_pixel_y;
    return l;
}

AzioneVaiA AzioneArticolo(bool articolo_caricato, double numero, const std::string& stringa,
                          const std::string& testo) {
    AzioneVaiA a;
    if (!articolo_caricato) {
        a.tipo = AzioneVaiA::Tipo::Messaggio;
        a.testo = "Selezionato " + testo;
        return a;
    }
    a.tipo = stringa.empty() ? AzioneVaiA::Tipo::ScorriTesto : AzioneVaiA::Tipo::SegnaMedia;
    a.numero = vb::CLng(numero);
    return a;
}

AzioneVaiA AzionePerVaiA(std::int32_t tipo_finestra, std::int32_t sottotipo, const FinestreCaricate& caricate,
                         double numero, const std::string& stringa, const std::string& testo) {
    if (tipo_finestra != kTipoFinestraStrutturaAtlanti) {
        return AzioneArticolo(caricate.articolo, numero, stringa, testo);
    }
    AzioneVaiA a;
    if (caricate.atlante_geografico) {
        a.ambiente = kAmbienteAtlanteGeopolitico;
    } else if (caricate.atlante_storico && numero != 0) {
        a.ambiente = sottotipo == kSottoTipoStrutturaAtlanteStorico ? kAmbienteAtlanteStoria : kAmbienteCarteTematiche;
    } else {
        return a;
    }
    a.tipo = AzioneVaiA::Tipo::ApriAmbiente;
    a.codice = vb::CStr(numero, vb::UserDecimalSeparator());
    return a;
}

}  // namespace vek
