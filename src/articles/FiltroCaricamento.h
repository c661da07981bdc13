// The load filter of the text views: while an RTF text streams into a view it scales
// every font size to the reader's text size and shows small-capital runs as capitals one
// size smaller. The filter reads the RTF by tokens and keeps its state across buffers, so
// the result does not depend on where the buffers are cut.
//
// What it does to the tokens after the skipped header:
// - \fsN becomes \fs(N x size / 20, to the nearest); a bare \fs becomes \fs<size>. Each
//   word is scaled once; \fswiss and other words that merely begin with "fs" are left.
// - \scaps (or \scapsN, N not 0) opens a run: it becomes \fs<one ladder step below the
//   size per open run>; \scaps0 closes the innermost run and becomes the \fs of the size in
//   force before it. \plain and the end of the group the run opened in end it silently.
//   A \scaps0 with no run open is left as it stands.
// - \plain gets \fs<size> after it: it resets the engine to 12 points, and a text that
//   names no size after it would stay there whatever the reader chose.
// - Inside a run the visible text (literal bytes and \'hh escapes) becomes Windows-1252
//   capitals; control words, braces and escaped symbols stay as they are.
// Numbers of more than nine digits are left as they stand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

class FiltroCaricamento {
public:
    // Starts a new text at text size `dimensione`; the first `salta` bytes (the article
    // header) pass unchanged.
    void Azzera(std::int32_t dimensione, std::size_t salta);
    // One buffer in; answers what can be given out now (the rest is held for the next).
    std::string Filtra(std::string_view buffer);
    // The end of the text: answers what is still held and starts afresh (same size and
    // header length).
    std::string Fine();

private:
    // An open small-capital run: the \fs in force before it and the run it opened inside
    // (-1: none). Runs live in one pool, so saving a group's runs costs nothing.
    struct Run {
        std::int32_t dimensione_prima;
        std::int32_t sotto;
    };
    // The formatting the filter follows, saved at "{" and restored at "}".
    struct Gruppo {
        std::int32_t dimensione_corrente = 24;  // the \fs in force (as written out)
        std::int32_t run = -1;                  // the innermost open run
        std::int32_t profondita = 0;            // how many runs are open
    };

    // Works through `testo`; at the end of the text (`fine`) nothing is held back.
    void Scorri(std::string_view testo, bool fine, std::string& out);
    void ApriGruppo();
    void ChiudiGruppo();
    // \\fs and \\scaps, written out as the text size and the open runs make them.
    void ParolaDiDimensione(std::string_view nome, std::string_view parametro, std::string_view delimitatore,
                            std::string_view originale, std::string& out);
    // Text inside a small-capital run, as Windows-1252 capitals.
    void Maiuscole(std::string_view testo, std::string& out);
    void Ricomincia();

    std::string m_trattenuto;  // an unfinished token from the end of the last buffer
    std::int32_t m_dimensione = 20;
    std::size_t m_salta = 0;
    std::size_t m_ancora_da_saltare = 0;
    std::vector<Gruppo> m_gruppi;  // never empty: the bottom is the text's own level
    std::vector<Run> m_runs;
};

// The whole text through the filter at once.
std::string FiltraTestoRTF(std::string_view rtf, std::int32_t dimensione, std::size_t salta);

}  // namespace vek
