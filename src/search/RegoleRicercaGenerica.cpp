// The generic search window's rows, atlas pages and layout.
#include "search/RegoleRicercaGenerica.h"

#include <algorithm>

#include "common/FailureProtocol.h"
#include "platform/base/VbError.h"
#include "platform/jet/Recordset.h"
#include "startup/CfgDatabase.h"

namespace vek {

namespace {

// Turns an empty holder into VbError 91 before anything is read through it.
jet::Recordset& Residente(std::unique_ptr<jet::Recordset>& rs) {
    if (!rs) throw VbError(91, "RegoleRicercaGenerica", "Variabile oggetto o variabile del blocco With non impostata");
    return *rs;
}

}  // namespace

// Walks back from the end in groups of two and clears only the last group in use: "010203" gives
// "010200", and "010200" gives "010000". The test n > 1 stops before the unsigned n could wrap,
// and with an odd length leaves the first character alone.
std::optional<std::string> LivelloPadre(std::string_view livello) {
    std::string padre(livello);
    for (std::size_t n = padre.size(); n > 1; n -= 2) {
        if (padre.compare(n - 2, 2, "00") != 0) {
            padre.replace(n - 2, 2, "00");
            return padre;
        }
    }
    return std::nullopt;
}

std::optional<std::string> TitoloPaginaPadre(jet::Recordset& rs) {
    std::optional<std::string> prefisso;
    // A recordset without the field leaves prefisso unset, and the row then counts as no atlas
    // page.
    IgnoraErrori([&] { prefisso = rs.GetField("Prefisso").AsString(); });
    if (!prefisso || !prefisso->starts_with('A')) return std::nullopt;

    std::string titolo;
    const jet::Value codice = rs.GetField("Codice");
    jet::Recordset& pagine = Residente(gRsAtlaStrutturaPagina);
    pagine.SetIndex("CodiceConPrefisso");
    pagine.Seek("=", {jet::Value(*prefisso), codice});
    if (pagine.NoMatch()) return titolo;
    const std::optional<std::string> livello = LivelloPadre(pagine.GetField("Livello").AsString());
    if (!livello) return titolo;
    bool indice = false;
    // The flag tells whether SetIndex went through; the Seek below uses a level as its key, which
    // does not fit the CodiceConPrefisso index.
    IgnoraErrori([&] {
        pagine.SetIndex("Livello");
        indice = true;
    });
    if (!indice) return titolo;
    pagine.Seek("=", {jet::Value(*prefisso), jet::Value(*livello)});
    if (pagine.NoMatch()) return titolo;
    const jet::Value codice_padre = pagine.GetField("Codice");
    jet::Recordset& catalogo = Residente(gRsOggeTabellaPivot);
    catalogo.SetIndex("CodiceConPrefisso");
    catalogo.Seek("=", {jet::Value(*prefisso), codice_padre});
    if (!catalogo.NoMatch()) titolo = catalogo.GetField("Titolo").AsString();
    return titolo;
}

std::string TestoRigaRicercaGenerica(jet::Recordset& rs, const std::string& campo, std::int32_t sottotipo) {
    std::string testo = rs.GetField(campo).AsString();
    if (IsSottoTipoPagineAtlante(sottotipo)) {
        // The separator stays even when no parent title was found.
        if (const std::optional<std::string> padre = TitoloPaginaPadre(rs)) testo += " - " + *padre;
    }
    return testo;
}

LayoutRicercaGenerica CalcolaLayoutRicercaGenerica(const MisureRicercaGenerica& m) {
    LayoutRicercaGenerica l;
    l.sinistra_pulsante = m.sl + m.sinistra_toolbar - m.larghezza_pulsante - m.pixel;
    // The border is added as it stands, a number of twips.
    l.alto_pulsante = 7 * m.pixel + m.bordo_px;
    l.banda = {m.sl, m.st, m.sw, m.altezza_banda};
    // The box is centred in height: a band of 600 and a box of 300 leave 150 above it. At 15 twips
    // a pixel it starts 30 in and is 75 narrower than the band, so 45 remain on the right.
    l.casella = {l.banda.left + 2 * m.pixel, l.banda.top + (l.banda.height - m.altezza_casella) / 2,
                 l.banda.width - 5 * m.pixel, m.altezza_casella};
    const std::int32_t y = l.banda.top + l.banda.height;
    // A band taller than the frame would give a negative height, so the list gets 0.
    l.lista = {m.sl, y, m.sw, std::max(0, m.st + m.sh - y)};
    return l;
}

}  // namespace vek
