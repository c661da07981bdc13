// Reading map codes and the structure types' table.
#include "atlases/AtlanteStoricoCodice.h"

#include <array>

#include "common/TextHelpers.h"
#include "common/VbFunctions.h"

namespace vek {

namespace {

// Splits map codes into an optional type and a number, and finds types in one constant table of
// titles, entry maps and query names. LeggiCodiceCarta does not check the letters it reads;
// TipologiaDa does, answering null for a type outside the table. The rows handed out by span or
// pointer have static storage, so callers may keep them.
constexpr std::array<TipologiaAtlanteStorico, 4> kTipologie = {{
    {"GE", "Aree geografiche", "GE205", "   ATLANTE STORICO - Aree Geografiche", "   STORIA - Aree Geografiche",
     "StrutturaApertaGeograficoFinoPrimoLayer", "StrutturaApertaGeografico"},
    {"TE", "Temi e Argomenti", "TE322", "   ATLANTE STORICO - Temi e Argomenti", "   STORIA - Temi e Argomenti",
     "StrutturaApertaTematicoFinoPrimoLayer", "StrutturaApertaTematico"},
    {"CR", "Epoche storiche", "CR203", "   ATLANTE STORICO - Epoche Storiche", "   STORIA - Epoche Storiche",
     "StrutturaApertaCronologicoFinoPrimoLayer", "StrutturaApertaCronologico"},
    {"AL", "Approfondimenti", "AL303", "   ATLANTE STORICO - Approfondimenti", "   STORIA - Approfondimenti",
     "StrutturaApertaAltroFinoPrimoLayer", "StrutturaApertaAltro"},
}};

}  // namespace

CodiceCartaLetto LeggiCodiceCarta(const std::string& codice) {
    CodiceCartaLetto letto;
    const std::string testa = codice.substr(0, 2);
    // The head of "CR203" is worth 0, so it becomes the type and 203 the number; the head of "205"
    // is worth 20, so the whole code is read.
    if (vb::Val(testa) == 0) {
        letto.con_lettere = true;
        letto.tipo = testa;
        // The length test matters for a one-character code, where substr(2) would throw; with
        // nothing after the head the number is 0.
        letto.numero = vb::CLng(vb::Val(codice.size() > 2 ? std::string_view(codice).substr(2) : std::string_view()));
    } else {
        letto.numero = vb::CLng(vb::Val(codice));
    }
    return letto;
}

std::span<const TipologiaAtlanteStorico> TipologieAtlanteStorico() { return kTipologie; }

const TipologiaAtlanteStorico* TipologiaDa(const std::string& tipo) {
    const std::string maiuscolo = UCase(tipo);
    for (const TipologiaAtlanteStorico& t : kTipologie) {
        if (maiuscolo == t.tipo) return &t;
    }
    return nullptr;
}

std::string TitoloTipologia(const TipologiaAtlanteStorico& t, std::int32_t larghezza_px) {
    return larghezza_px == 800 ? t.titolo_800 : t.titolo;
}

}  // namespace vek
