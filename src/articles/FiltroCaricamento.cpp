// The load filter: one pass over the RTF tokens, state carried from buffer to buffer.
#include "articles/FiltroCaricamento.h"

#include <charconv>
#include <cstdlib>
#include <utility>

#include "articles/Maiuscole1252.h"
#include "articles/ModLemma.h"
#include "articles/TokenRtf.h"
#include "platform/base/HexDigit.h"

namespace vek {

namespace {

// The normal text size, in half-points.
constexpr std::int32_t kDimensioneNormale = 20;
// Longer numbers are left as they stand.
constexpr std::size_t kCifreMassime = 9;

// n x size / 20 to the nearest integer, halves away from zero.
std::int64_t Scala(std::int64_t n, std::int32_t dimensione) {
    const std::int64_t m = std::llabs(n) * dimensione;
    const std::int64_t r = (m + 10) / 20;
    return n < 0 ? -r : r;
}

}  // namespace

void FiltroCaricamento::Azzera(std::int32_t dimensione, std::size_t salta) {
    // An unset text size (0) reads as the normal one rather than scaling every size to 0.
    m_dimensione = dimensione > 0 ? dimensione : kDimensioneNormale;
    m_salta = salta;
    Ricomincia();
}

void FiltroCaricamento::Ricomincia() {
    m_trattenuto.clear();
    m_ancora_da_saltare = m_salta;
    m_gruppi.assign(1, Gruppo{m_dimensione, -1, 0});
    m_runs.clear();
}

std::string FiltroCaricamento::Filtra(std::string_view buffer) {
    if (m_gruppi.empty()) Ricomincia();
    std::string out;
    out.reserve(buffer.size() + buffer.size() / 8 + 16);
    if (m_ancora_da_saltare > 0) {
        const std::size_t n = std::min(m_ancora_da_saltare, buffer.size());
        out.append(buffer.substr(0, n));
        buffer.remove_prefix(n);
        m_ancora_da_saltare -= n;
    }
    if (m_trattenuto.empty()) {
        Scorri(buffer, false, out);
    } else {
        std::string testo = std::move(m_trattenuto);
        m_trattenuto.clear();
        testo.append(buffer);
        Scorri(testo, false, out);
    }
    return out;
}

std::string FiltroCaricamento::Fine() {
    std::string out;
    if (!m_trattenuto.empty()) {
        const std::string testo = std::move(m_trattenuto);
        m_trattenuto.clear();
        if (m_gruppi.empty()) Ricomincia();
        Scorri(testo, true, out);
    }
    Ricomincia();
    return out;
}

void FiltroCaricamento::Scorri(std::string_view s, bool fine, std::string& out) {
    // Most of a text goes out as it came: it is copied in spans, [da_copiare, i) being
    // what is still to go out as it stands, and only the tokens the filter rewrites are
    // written one by one.
    std::size_t i = 0;
    std::size_t da_copiare = 0;
    const auto copia_fin_qui = [&] { out.append(s.substr(da_copiare, i - da_copiare)); };
    const auto riscrivi = [&](std::size_t lunghezza, auto scrivi) {
        copia_fin_qui();
        scrivi();
        i += lunghezza;
        da_copiare = i;
    };
    while (i < s.size()) {
        if (m_gruppi.back().profondita == 0) {
            // Outside small-capital runs, text, escapes and braces stay as they are: the
            // bulk of a body, passed over without building tokens.
            const char c = s[i];
            if (c != '\\' && c != '{' && c != '}') {
                i = FineTestoRtf(s, i);
                continue;
            }
            if (c == '\\' && i + 4 <= s.size() && s[i + 1] == '\'' && text::HexDigitValue(s[i + 2]) >= 0 &&
                text::HexDigitValue(s[i + 3]) >= 0) {
                i += 4;
                continue;
            }
            if (c == '{') {
                ApriGruppo();
                ++i;
                continue;
            }
            if (c == '}') {
                ChiudiGruppo();
                ++i;
                continue;
            }
        }
        const TokenRtf t = LeggiTokenRtf(s, i, fine);
        const std::string_view testo = s.substr(i, t.lunghezza);
        switch (t.tipo) {
            case TipoTokenRtf::Incompleto:
                copia_fin_qui();
                m_trattenuto.assign(testo);
                return;
            case TipoTokenRtf::ApriGruppo:
                ApriGruppo();
                break;
            case TipoTokenRtf::ChiudiGruppo:
                ChiudiGruppo();
                break;
            case TipoTokenRtf::Testo:
                if (m_gruppi.back().profondita > 0) {
                    riscrivi(t.lunghezza, [&] { Maiuscole(testo, out); });
                    continue;
                }
                break;
            case TipoTokenRtf::ParolaDiControllo:
                if (t.nome == "fs" || t.nome == "scaps") {
                    riscrivi(t.lunghezza, [&] { ParolaDiDimensione(t.nome, t.parametro, t.delimitatore, testo, out); });
                    continue;
                }
                if (t.nome == "plain") {
                    // \plain puts the engine back to its own 12 points: the reader's size
                    // follows it, or a text that never names a size after it would keep that.
                    Gruppo& g = m_gruppi.back();
                    g.run = -1;
                    g.profondita = 0;
                    g.dimensione_corrente = m_dimensione;
                    riscrivi(t.lunghezza, [&] {
                        out.append(testo.substr(0, testo.size() - t.delimitatore.size()));
                        out += "\\fs";
                        out += std::to_string(m_dimensione);
                        out.append(t.delimitatore);
                    });
                    continue;
                }
                break;
            case TipoTokenRtf::Esadecimale: {
                const unsigned char maiuscola = m_gruppi.back().profondita == 0 ? t.byte : Maiuscola1252(t.byte);
                if (maiuscola != t.byte) {
                    riscrivi(t.lunghezza, [&] {
                        static constexpr char kCifre[] = "0123456789abcdef";
                        out += "\\'";
                        out.push_back(kCifre[maiuscola >> 4]);
                        out.push_back(kCifre[maiuscola & 15]);
                    });
                    continue;
                }
                break;
            }
            case TipoTokenRtf::Simbolo:
                // \\, \{, \}, \~, \* ...: they stay as they are.
                break;
        }
        i += t.lunghezza;
    }
    copia_fin_qui();
}

void FiltroCaricamento::ApriGruppo() { m_gruppi.push_back(m_gruppi.back()); }

void FiltroCaricamento::ChiudiGruppo() {
    if (m_gruppi.size() > 1) {
        m_gruppi.pop_back();
    } else {
        // The text's own group closes: nothing it opened stays in force.
        m_gruppi.back().run = -1;
        m_gruppi.back().profondita = 0;
    }
}

void FiltroCaricamento::ParolaDiDimensione(std::string_view nome, std::string_view parametro,
                                           std::string_view delimitatore, std::string_view originale,
                                           std::string& out) {
    Gruppo& g = m_gruppi.back();
    const auto scrivi_fs = [&](std::int64_t valore) {
        out += "\\fs";
        out += std::to_string(valore);
        out.append(delimitatore);
    };
    const std::size_t cifre = parametro.size() - (parametro.starts_with('-') ? 1 : 0);
    const bool troppo_lungo = cifre > kCifreMassime;
    if (nome == "fs") {
        if (parametro.empty()) {
            g.dimensione_corrente = m_dimensione;
            scrivi_fs(m_dimensione);
            return;
        }
        if (troppo_lungo) {
            out.append(originale);
            return;
        }
        std::int64_t v = 0;
        std::from_chars(parametro.data(), parametro.data() + parametro.size(), v);
        const std::int64_t scalato = Scala(v, m_dimensione);
        g.dimensione_corrente = static_cast<std::int32_t>(scalato);
        scrivi_fs(scalato);
        return;
    }
    // \scaps
    std::int64_t v = 1;
    if (troppo_lungo) {
        out.append(originale);
        return;
    }
    if (!parametro.empty()) std::from_chars(parametro.data(), parametro.data() + parametro.size(), v);
    if (v != 0) {
        m_runs.push_back(Run{g.dimensione_corrente, g.run});
        g.run = static_cast<std::int32_t>(m_runs.size() - 1);
        ++g.profondita;
        const std::int32_t z = Lem_GetFontScale(m_dimensione, -g.profondita);
        g.dimensione_corrente = z;
        scrivi_fs(z);
    } else if (g.profondita > 0) {
        const Run& r = m_runs[static_cast<std::size_t>(g.run)];
        g.dimensione_corrente = r.dimensione_prima;
        g.run = r.sotto;
        --g.profondita;
        scrivi_fs(g.dimensione_corrente);
    } else {
        out.append(originale);
    }
}

void FiltroCaricamento::Maiuscole(std::string_view testo, std::string& out) {
    for (const char c : testo) out.push_back(static_cast<char>(Maiuscola1252(static_cast<unsigned char>(c))));
}

std::string FiltraTestoRTF(std::string_view rtf, std::int32_t dimensione, std::size_t salta) {
    FiltroCaricamento f;
    f.Azzera(dimensione, salta);
    std::string out = f.Filtra(rtf);
    out += f.Fine();
    return out;
}

}  // namespace vek
