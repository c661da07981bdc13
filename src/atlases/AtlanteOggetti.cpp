// The object atlases' page rules.
#include "atlases/AtlanteOggetti.h"

#include <array>
#include <cctype>

#include "platform/base/VbError.h"
#include "platform/base/VbFunctions.h"

namespace vek {

namespace {

// Turns window sub-types, page codes, level texts and links into atlas prefixes, page numbers and
// tree items. One table pairs each sub-type with its prefix and serves both to find a window's
// prefix and to recognise one at the head of a code. The tree is a flat list in page order: depth
// comes from the level text, and whether a page has children is inferred from the page after it.
struct AtlanteDiSottoTipo {
    std::int32_t sotto_tipo;
    const char* prefisso;
};

constexpr std::array<AtlanteDiSottoTipo, 4> kAtlanti{{
    {15, "AMUS"},
    {16, "AART"},
    {17, "APOE"},
    {18, "ATEA"},
}};

std::string Maiuscolo(std::string_view testo) {
    std::string s(testo);
    // The cast keeps bytes above 127 from reaching toupper as negative values, which is undefined
    // behaviour.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string PrefissoAtlanteDaSottoTipo(std::int32_t sotto_tipo) {
    for (const AtlanteDiSottoTipo& a : kAtlanti) {
        if (a.sotto_tipo == sotto_tipo) return a.prefisso;
    }
    return {};
}

std::string CodiceSenzaPrefissoAtlante(const std::string& codice) {
    const std::string testa = Maiuscolo(std::string_view(codice).substr(0, 4));
    for (const AtlanteDiSottoTipo& a : kAtlanti) {
        // A match means the code has at least four characters, so substr(4) cannot throw; a bare
        // "AMUS" gives an empty string.
        if (testa == a.prefisso) return codice.substr(4);
    }
    return codice;
}

std::int32_t NumeroPaginaDaCodice(const std::string& codice) {
    return vb::CLng(std::string_view(CodiceSenzaPrefissoAtlante(codice)));
}

std::string CodicePaginaTabelle(std::int32_t numero) { return vb::Format(static_cast<double>(numero), "0000"); }

std::int16_t CalcolaLivelloDaStringaLivello(std::string_view livello) {
    std::int16_t livelli = 0;
    for (std::size_t i = 0; i < livello.size(); i += 2) {
        // "010200" splits into 01, 02 and 00, and the two groups above 0 make level 2.
        if (vb::Val(livello.substr(i, 2)) > 0) ++livelli;
    }
    return livelli;
}

std::vector<lists::DatoItemTlist> VociAlberoAtlante(const std::vector<PaginaAtlante>& pagine) {
    std::vector<lists::DatoItemTlist> voci;
    voci.reserve(pagine.size());
    for (std::size_t i = 0; i < pagine.size(); ++i) {
        lists::DatoItemTlist v;
        v.Livello = CalcolaLivelloDaStringaLivello(pagine[i].livello);
        const bool padre =
            i + 1 < pagine.size() && CalcolaLivelloDaStringaLivello(pagine[i + 1].livello) > v.Livello;
        v.StatoSottolivello = padre ? 2 : 0;
        v.Visible = v.Livello == 1;
        v.stato = 0;
        v.testo = pagine[i].titolo;
        v.IndiceIconaAggiuntiva = 0;
        v.CDCollegati.clear();
        const std::optional<double> numero = vb::ParseNumber(pagine[i].codice);
        v.ItemDataNumerico = numero ? *numero : 0;
        voci.push_back(std::move(v));
    }
    return voci;
}

std::int32_t NumeroPaginaDaLink(const std::string& codice_puntato) {
    const std::string_view s(codice_puntato);
    const std::string_view coda = s.size() > 4 ? s.substr(s.size() - 4) : s;
    const double valore = vb::Val(coda);
    // A value that would not round into a 32-bit integer becomes 0 before CLng can fail on it; the
    // negated test sends a NaN the same way.
    if (!(valore > -2147483648.5 && valore < 2147483647.5)) return 0;
    return vb::CLng(valore);
}

}  // namespace vek
