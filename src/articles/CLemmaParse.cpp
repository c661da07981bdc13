// The article's tag pass: finds every tag of the loaded text in one scan, replaces each by
// what it stands for, and fills the structure and link tables.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "articles/CLemma.h"
#include "articles/ModLemma.h"
#include "articles/ModLemmaHelpers.h"
#include "articles/RegoleTag.h"
#include "articles/ScansioneTag.h"
#include "articles/VekTextCtrl.h"
#include "common/FailureProtocol.h"
#include "common/FrmAttendere.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "common/Mod2000.h"
#include "platform/richtext/RichTextEngine.h"
#include "platform/system/Drives.h"
#include "startup/CfgSettings.h"

namespace vek {

namespace {

// Files above this size get the progress bar (and the count of "@" it needs).
constexpr std::uintmax_t kSogliaBarraAvanzamento = 20000;

std::vector<std::string> DividiCampi(const std::string& contenuto) {
    std::vector<std::string> campi;
    std::size_t da = 0;
    for (;;) {
        const std::size_t a = contenuto.find('#', da);
        campi.push_back(contenuto.substr(da, a == std::string::npos ? std::string::npos : a - da));
        if (a == std::string::npos) return campi;
        da = a + 1;
    }
}

std::string TrimSpazi(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool FinisceCon(const std::string& s, std::string_view coda) {
    return s.size() >= coda.size() && s.compare(s.size() - coda.size(), coda.size(), coda) == 0;
}

// The bullet of a heading level as an RTF fragment.
std::string BulletDelLivello(std::int16_t livello) {
    switch (livello) {
        case 2: return "u";
        case 3: return "v";
        default: return "\\'b2";
    }
}

// The whole tag, its marks included.
void SelezionaTag(richtext::RichTextEngine& e, std::int32_t offset1, std::int32_t offset2) {
    e.SetSelStart(offset1 - 3);
    e.SetSelLength(offset2 - offset1 + 6);
}

void CancellaTag(richtext::RichTextEngine& e, std::int32_t offset1, std::int32_t offset2) {
    SelezionaTag(e, offset1, offset2);
    e.SetSelText("");
}

void RegistraTagIncompleto(const std::string& tipo, const std::string& contenuto) {
    ScriviLogFile("Tag " + tipo + " con campi mancanti: " + contenuto);
}

}  // namespace

std::int16_t CLemma::LivelloDaCodiceLemma(const std::string& sCodiceLemma) const {
    const std::string ridotto = TrimSpazi(sCodiceLemma);
    std::string codice = sCodiceLemma;
    if (ridotto.size() < 15) {
        codice = std::string(15 - ridotto.size(), '0') + ridotto;
    } else if (ridotto.size() > 15) {
        // A code this long is damaged data; the tag is taken as the article's own.
        Presenter().MsgBox("Errato codice lemma", vbOKOnly, "");
        return 1;
    }
    if (FinisceCon(codice, "000000000")) return 1;
    if (FinisceCon(codice, "000000")) return 2;
    if (FinisceCon(codice, "000")) return 3;
    return 4;
}

void CLemma::AddItemStuttura() { m_struttura.emplace_back(); }

void CLemma::AzzeraVariabiliGlobaliLemmaERinizializzale() {
    m_struttura.clear();
    m_links.clear();
}

bool CLemma::ParseLemma(VekTextCtrl& VekText, const std::string& sNomeFileLemma, bool bMergeConFilePrecedente) {
    bool grande = false;
    bool manca = false;
    std::string file = sNomeFileLemma;
    RunSteps("ParseLemma", {
        [&] {
            manca = true;
            // The name is in the program's Windows form; the view is given the file itself.
            file = system::ResolvePath(sNomeFileLemma).string();
            std::error_code ec;
            const std::uintmax_t n = std::filesystem::file_size(file, ec);
            if (ec) throw VbError(vberr::kFileNotFound, "ParseLemma", "File non trovato: " + sNomeFileLemma);
            grande = n > kSogliaBarraAvanzamento;
            manca = false;
        },
        [&] {
            if (!manca) {
                VekText.LeggiFileRTF(file, bMergeConFilePrecedente);
                return;
            }
            // Reported once, above. What was on show goes, so that no earlier article stands
            // under the title of the one that could not be read.
            if (!bMergeConFilePrecedente) VekText.SetTestoRTF("");
            m_codice.clear();
        },
        [&] { InterpretaTag(VekText, grande); },
    });
    return true;
}

void CLemma::InterpretaTag(VekTextCtrl& VekText, bool bBarraAvanzamento) {
    richtext::RichTextEngine& e = VekText.alltext();
    bool barra = false;
    std::int32_t avanzamento = 0;
    // The text is read once: the tags are found in it, and the progress bar counts its
    // "@" (the RTF holds the same "@" as the text: no control word or table has one).
    // The scan copies the characters before the first edit.
    std::optional<ScansioneTag> scansione;
    std::int32_t chiocciole = 0;
    RunSteps("ParseLemma", {
        [&] {
            const std::u32string_view testo = e.Characters();
            chiocciole = static_cast<std::int32_t>(std::count(testo.begin(), testo.end(), U'@'));
            scansione.emplace(testo);
        },
        [&] { AzzeraVariabiliGlobaliLemmaERinizializzale(); },
        [&] {
            // Nothing is drawn while the tags are rewritten one by one.
            e.SetRedrawMode(2);
            e.SetSelStart(0);
        },
        [&] {
            if (!bBarraAvanzamento) return;
            const double massimo = chiocciole / 2;
            if (FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded()) {
                FrmAttendere::Instance().SetMaxValoreFloodFill(massimo);
            } else {
                Attendere(true, m_genitore, massimo, false);
            }
            FrmAttendere::Instance().SetValoreFloodFill(0);
            barra = true;
        },
        [&] {
            std::int32_t spostamento = 0;
            for (;;) {
                std::string tipo;
                std::int32_t offset1 = 0;
                std::int32_t offset2 = 0;
                if (SearchATX(*scansione, spostamento, tipo, offset1, offset2) < 0) return;
                const std::int32_t prima = e.TextLength();
                ParseTag(VekText, tipo, offset1, offset2);
                spostamento += e.TextLength() - prima;
                if (barra) FrmAttendere::Instance().SetValoreFloodFill(++avanzamento);
            }
        },
        [&] {
            e.SetSelStart(0);
            e.SetRedrawMode(0);
        },
    });
}

std::int32_t CLemma::SearchATX(ScansioneTag& scansione, std::int32_t spostamento, std::string& TagFound,
                               std::int32_t& TagOffset1, std::int32_t& TagOffset2) {
    TagTrovato t;
    switch (scansione.Prossimo(t)) {
        case ScansioneTag::Esito::Fine:
            return -1;
        case ScansioneTag::Esito::ChiusuraMancante:
            // The parse stops here: the tags before it are done, the text from it on stays.
            Presenter().MsgBox("Errore Tag di chiusura @-" + t.tipo + " non trovato dopo offset " +
                                   std::to_string(t.offset1 + spostamento),
                               vbOKOnly, "");
            return -1;
        case ScansioneTag::Esito::Fermata:
            break;
    }
    TagFound = t.tipo;
    TagOffset1 = t.offset2 != 0 ? t.offset1 + spostamento : 0;
    TagOffset2 = t.offset2 != 0 ? t.offset2 + spostamento : 0;
    return t.posizione + spostamento;
}

void CLemma::ParseTag(VekTextCtrl& VekText, const std::string& TagFound, std::int32_t& TagOffset1,
                      std::int32_t& TagOffset2) {
    if (TagOffset2 == 0) return;
    richtext::RichTextEngine& e = VekText.alltext();
    RunSteps("ParseTag", {
        [&] {
            e.SetSelStart(TagOffset1);
            e.SetSelLength(TagOffset2 - TagOffset1);
            const std::string contenuto = e.SelText();
            const std::string tipo = TrimSpazi(TagFound);
            if (tipo != "1" && tipo != "2") return;  // not ours: the tag stays in the text
            const std::vector<std::string> campi = DividiCampi(contenuto);
            if (tipo == "1") {
                const std::int16_t livello = LivelloDaCodiceLemma(campi[0]);
                if (livello == 1) {
                    m_codice = campi[0];
                    CancellaTag(e, TagOffset1, TagOffset2);
                    return;
                }
                CancellaTag(e, TagOffset1, TagOffset2);
                if (campi.size() < 5) {
                    RegistraTagIncompleto(tipo, contenuto);
                    return;
                }
                ScriviIntestazione(VekText, campi, livello);
                return;
            }
            const std::string& prefisso = campi[0];
            const bool link = prefisso == "L" || (!prefisso.empty() && prefisso.front() == 'A');
            if ((prefisso == "M" || link) && campi.size() < 3) {
                CancellaTag(e, TagOffset1, TagOffset2);
                RegistraTagIncompleto(tipo, contenuto);
                return;
            }
            if (link) {
                // The link text takes the tag's place in one edit.
                SelezionaTag(e, TagOffset1, TagOffset2);
                ScriviLink(VekText, campi);
                return;
            }
            CancellaTag(e, TagOffset1, TagOffset2);
            if (prefisso == "M") {
                const std::int32_t b = e.SelStart();
                e.SetSelLength(4);
                if (e.SelText() == "\r\n\r\n") {
                    e.SetSelText("\r\n");
                } else {
                    e.SetSelStart(b);
                    e.SetSelLength(2);
                    if (e.SelText() != "\r\n") {
                        e.SetSelStart(b);
                        e.SetSelText("\r\n");
                    }
                }
                e.SetSelStart(b);
                TrovatoTagMedia(VekText, contenuto, campi, TagOffset1, TagOffset2);
            } else if (prefisso == "F2" || prefisso == "F1") {
                // Formulas are not shown: the tag just goes.
            } else {
                ScriviLogDebug("Trovato link a prefisso " + prefisso);
            }
        },
    });
}

void CLemma::ScriviIntestazione(VekTextCtrl& VekText, const std::vector<std::string>& campi, std::int16_t livello) {
    richtext::RichTextEngine& e = VekText.alltext();
    SistemaCrLfPrimaEDopoITag(VekText);
    const std::int32_t pos = e.SelStart();
    // The heading stands at the size of the text where it goes; only its bullet is smaller.
    const double punti = e.SelFontSize();
    AddItemStuttura();
    m_struttura.back().Testo = campi[4];
    // Italics end where the heading goes.
    e.SetSelItalic(false);
    e.SetSelRTF(BulletDelLivello(livello));
    e.SetSelFontName("Wingdings");
    e.SetSelFontSize(Lem_GetFontScale(DimensioneTestoArticolo(gDimensioneTesto), -1) / 2);
    e.SetSelStart(pos + 1);
    e.SetSelRTF(" " + TestoPianoInRTF(campi[4]));
    e.SetSelFontName("Arial");
    e.SetSelBold(true);
    e.SetSelFontSize(punti);

    ArticleStructureEntry& voce = m_struttura.back();
    voce.Posizione = pos;
    m_livello = static_cast<std::int16_t>(livello - 1);
    voce.Livello = m_livello;
    voce.TipoVoce = std::string(1, " CSP"[livello - 1]);
    if (m_struttura.size() > 1) {
        const ArticleStructureEntry& prima = m_struttura[m_struttura.size() - 2];
        if (voce.Livello > prima.Livello + 1) voce.Livello = static_cast<std::int16_t>(prima.Livello + 1);
        if (prima.TipoVoce == voce.TipoVoce) voce.Livello = prima.Livello;
    }
}

void CLemma::ScriviLink(VekTextCtrl& VekText, const std::vector<std::string>& campi) {
    richtext::RichTextEngine& e = VekText.alltext();
    e.SetSelText(campi[2]);
    const auto numero = static_cast<std::int16_t>(e.NextFreeLink());
    e.SetSelLink(numero);
    e.SetSelColor(gfx::Rgb(0, 0, 255));
    e.SetSelUnderline(richtext::RichTextEngine::MAKE_UNDERLINE(1, 0, 9));
    m_links.push_back(ArticleLinkEntry{2, campi[0], campi[1]});
}

}  // namespace vek
