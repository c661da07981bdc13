// The load filter: one pass over the RTF tokens, state carried from buffer to buffer.
#include "articles/FiltroCaricamento.h"

#include <array>
#include <charconv>
#include <cstdlib>

#include "articles/Maiuscole1252.h"
#include "articles/ModLemma.h"

namespace vek {

namespace {

// The text size the engine falls back to after \plain.
constexpr std::int32_t kDimensioneDopoPlain = 24;
// Longer numbers are left as they stand.
constexpr std::size_t kCifreMassime = 9;

bool Lettera(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Cifra(char c) { return c >= '0' && c <= '9'; }
bool Esadecimale(char c) { return Cifra(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int ValoreEsadecimale(char c) {
    if (Cifra(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// n x size / 20 to the nearest integer, halves away from zero.
std::int64_t Scala(std::int64_t n, std::int32_t dimensione) {
    const std::int64_t m = std::llabs(n) * dimensione;
    const std::int64_t r = (m + 10) / 20;
    return n < 0 ? -r : r;
}

}  // namespace

void FiltroCaricamento::Azzera(std::int32_t dimensione, std::size_t salta) {
    m_dimensione = dimensione;
    m_salta = salta;
    Ricomincia();
}

void FiltroCaricamento::Ricomincia() {
    m_trattenuto.clear();
    m_ancora_da_saltare = m_salta;
    m_gruppi.assign(1, Gruppo{m_dimensione, {}});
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
    const std::size_t n = s.size();
    std::size_t i = 0;
    const auto trattieni = [&](std::size_t da) {
        m_trattenuto.assign(s.substr(da));
        i = n;
    };
    while (i < n) {
        const char c = s[i];
        if (c == '{') {
            m_gruppi.push_back(m_gruppi.back());
            out.push_back(c);
            ++i;
        } else if (c == '}') {
            if (m_gruppi.size() > 1) {
                m_gruppi.pop_back();
            } else {
                // The text's own group closes: nothing it opened stays in force.
                m_gruppi.back().runs.clear();
            }
            out.push_back(c);
            ++i;
        } else if (c != '\\') {
            std::size_t j = i;
            while (j < n && s[j] != '\\' && s[j] != '{' && s[j] != '}') ++j;
            Testo(s.substr(i, j - i), out);
            i = j;
        } else if (i + 1 >= n) {
            if (!fine) {
                trattieni(i);
            } else {
                out.push_back(c);
                ++i;
            }
        } else if (Lettera(s[i + 1])) {
            // A control word: letters, an optional signed number, an optional blank.
            std::size_t j = i + 1;
            while (j < n && Lettera(s[j])) ++j;
            const std::size_t fine_nome = j;
            if (j < n && s[j] == '-' && (j + 1 >= n || Cifra(s[j + 1]))) {
                if (j + 1 >= n && !fine) {
                    trattieni(i);
                    continue;
                }
                if (j + 1 < n) ++j;
            }
            while (j < n && Cifra(s[j])) ++j;
            if (j >= n && !fine) {
                trattieni(i);
                continue;
            }
            const std::size_t fine_parametro = j;
            if (j < n && s[j] == ' ') ++j;
            ParolaDiControllo(s.substr(i + 1, fine_nome - i - 1), s.substr(fine_nome, fine_parametro - fine_nome),
                              s.substr(fine_parametro, j - fine_parametro), s.substr(i, j - i), out);
            i = j;
        } else if (s[i + 1] == '\'') {
            if (i + 4 > n && !fine) {
                trattieni(i);
                continue;
            }
            if (i + 4 <= n && Esadecimale(s[i + 2]) && Esadecimale(s[i + 3])) {
                const unsigned char byte =
                    static_cast<unsigned char>(ValoreEsadecimale(s[i + 2]) * 16 + ValoreEsadecimale(s[i + 3]));
                const unsigned char maiuscola = m_gruppi.back().runs.empty() ? byte : Maiuscola1252(byte);
                if (maiuscola == byte) {
                    out.append(s.substr(i, 4));
                } else {
                    static constexpr char kCifre[] = "0123456789abcdef";
                    out += "\\'";
                    out.push_back(kCifre[maiuscola >> 4]);
                    out.push_back(kCifre[maiuscola & 15]);
                }
                i += 4;
            } else {
                out.append(s.substr(i, 2));
                i += 2;
            }
        } else {
            // A control symbol (\\, \{, \}, \~, \*, ...): it stays as it is.
            out.append(s.substr(i, 2));
            i += 2;
        }
    }
}

void FiltroCaricamento::ParolaDiControllo(std::string_view nome, std::string_view parametro,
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
    if (nome == "scaps" && !troppo_lungo) {
        std::int64_t v = 1;
        if (!parametro.empty()) std::from_chars(parametro.data(), parametro.data() + parametro.size(), v);
        if (v != 0) {
            g.runs.push_back(g.dimensione_corrente);
            const std::int32_t z = Lem_GetFontScale(m_dimensione, -static_cast<std::int32_t>(g.runs.size()));
            g.dimensione_corrente = z;
            scrivi_fs(z);
        } else if (!g.runs.empty()) {
            g.dimensione_corrente = g.runs.back();
            g.runs.pop_back();
            scrivi_fs(g.dimensione_corrente);
        } else {
            out.append(originale);
        }
        return;
    }
    if (nome == "plain") {
        g.runs.clear();
        g.dimensione_corrente = kDimensioneDopoPlain;
    }
    out.append(originale);
}

void FiltroCaricamento::Testo(std::string_view testo, std::string& out) {
    if (m_gruppi.back().runs.empty()) {
        out.append(testo);
        return;
    }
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
