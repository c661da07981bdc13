// The tag handlers of the article document: the line breaks round a heading, the media
// line in place of a media tag, and the formula in place of a formula tag.

#include "articles/CLemma.h"
#include "articles/ModLemma.h"
#include "articles/ModLemmaHelpers.h"
#include "articles/RegoleTag.h"
#include "articles/VekTextCtrl.h"
#include "common/FailureProtocol.h"
#include "common/LogFile.h"
#include "common/PathHelpers.h"
#include "platform/base/WholeFile.h"
#include "platform/gfx/SymbolFonts.h"
#include "platform/jet/Recordset.h"
#include "platform/richtext/RichTextEngine.h"
#include "platform/system/Drives.h"
#include "startup/BitmapDaFile.h"
#include "startup/CfgDatabase.h"
#include "startup/CfgSettings.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"

namespace vek {

namespace {

constexpr const char* kIndiceCodiceConPrefisso = "CodiceConPrefisso";
constexpr const char* kCrLf = "\r\n";
constexpr const char* kDueCrLf = "\r\n\r\n";
// Takes the place of an empty PresenzaCD before the exclusion test; if the medium is then shown,
// this is also what its structure entry keeps.
constexpr const char* kPresenzaNessunDisco = "NNNNNNNNN";
// The largest formula file read: a formula's RTF, its picture written in hexadecimal
// included, holds some kilobytes.
constexpr std::size_t kMaxByteFormula = 4u << 20;

// A null recordset becomes VbError 91 here, before the steps below can dereference it.
jet::Recordset& Residente(std::unique_ptr<jet::Recordset>& rs, const char* routine) {
    if (!rs) throw VbError(91, routine, "Variabile oggetto o variabile del blocco With non impostata");
    return *rs;
}

// The `n` characters from `da` (clamped to the text).
std::string Caratteri(richtext::RichTextEngine& e, std::int32_t da, std::int32_t n) {
    // Reading moves the selection, so callers must set SelStart again before they insert at a
    // position or return.
    e.SetSelStart(std::max(da, 0));
    e.SetSelLength(n);
    return e.SelText();
}

// With `n` 0 nothing is replaced and `testo` is inserted at `da`.
void Sostituisci(richtext::RichTextEngine& e, std::int32_t da, std::int32_t n, const char* testo) {
    e.SetSelStart(da);
    e.SetSelLength(n);
    e.SetSelText(testo);
}

std::int32_t LunghezzaInCaratteri(const std::string& utf8) {
    std::int32_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "è" is C3 A8, of which C3
    // counts and A8 does not, giving 1.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// The font of the media lines' icons: its letters are pictures of the kinds of media, with
// no text of their own, so a copy's plain text leaves them out (a picture's "1" would read
// as a stray digit).
const char* FontIconeMedia() {
    // The static initializer runs once, so the font is registered at the first call and not again
    // for later media lines.
    static const char* const kFont = [] {
        constexpr const char* kNome = "Vuvoro2001";
        gfx::RegisterPictureFont(kNome);
        return kNome;
    }();
    return kFont;
}

}  // namespace

// Works outward from SelStart, first backwards and then forwards, folding runs of CR LF into one
// and adding one where the four neighbouring characters hold none. It leaves SelStart at the
// adjusted position, which ScriviIntestazione reads back as the place of the heading. The result
// is true in every case.
bool CLemma::SistemaCrLfPrimaEDopoITag(VekTextCtrl& VekText) {
    richtext::RichTextEngine& e = VekText.alltext();
    RunSteps("SistemaCrLfPrimaEDopoITag", {
        [&] {
            std::int32_t p = e.SelStart();
            // Each fold removes two characters before p, so p moves back by two. With "abc" and
            // three CR LF before it, p goes 9, 7, 5 and stops, as "bc" CR LF holds a single break.
            // At p of 4 or less the text before is left as it is.
            while (p > 4) {
                const std::string prima = Caratteri(e, p - 4, 4);
                if (prima == kDueCrLf) {
                    Sostituisci(e, p - 4, 4, kCrLf);
                    p -= 2;
                    continue;
                }
                if (prima.find(kCrLf) == std::string::npos) {
                    Sostituisci(e, p, 0, kCrLf);
                    p += 2;
                }
                break;
            }
            // These edits happen at or after p, so p itself stays valid. At the end of the text
            // the piece read is short or empty, and a CR LF is added.
            for (;;) {
                const std::string dopo = Caratteri(e, p, 4);
                if (dopo == kDueCrLf) {
                    Sostituisci(e, p, 4, kCrLf);
                    continue;
                }
                if (dopo.find(kCrLf) == std::string::npos) Sostituisci(e, p, 0, kCrLf);
                break;
            }
            e.SetSelStart(p);
        },
    });
    return true;
}

// Expects the tag already deleted, SelStart at its place and a CR LF after it, as ParseTag leaves
// them. The fields are prefix, code and shown text. Returns false when the medium is left out,
// true when its line was written.
bool CLemma::TrovatoTagMedia(VekTextCtrl& VekText, const std::string&, const std::vector<std::string>& campi,
                             std::int32_t&, std::int32_t&) {
    richtext::RichTextEngine& e = VekText.alltext();
    const std::int32_t b = e.SelStart();
    // Throws when there are fewer than three fields; ParseTag drops such tags before calling.
    const std::string& testo = campi.at(2);
    bool trovato = false;
    std::string tipo_media;
    std::string presenza;
    // Starts as true so that a medium not found in the media table, which ends the steps early, is
    // left out of the text.
    bool escluso = true;
    RunSteps("TrovatoTagMedia", {
        [&] {
            jet::Recordset& media = Residente(gRsMediMediateca, "TrovatoTagMedia");
            media.SetIndex(kIndiceCodiceConPrefisso);
            media.Seek("=", {jet::Value(campi[0]), jet::Value(campi[1])});
            trovato = !media.NoMatch();
            if (trovato) tipo_media = media["TipoLivello1"].AsString();
        },
        [&] {
            if (!trovato) return Flow::Exit;
            jet::Recordset& catalogo = Residente(gRsOggeTabellaPivot, "TrovatoTagMedia");
            catalogo.SetIndex(kIndiceCodiceConPrefisso);
            catalogo.Seek("=", {jet::Value(campi[0]), jet::Value(campi[1])});
            // A medium the catalogue lacks counts as one without a presence.
            if (!catalogo.NoMatch()) presenza = catalogo["PresenzaCD"].AsString();
            return Flow::Next;
        },
        [&] {
            // Reached both when the catalogue has no such record and when its field is empty;
            // either way the medium goes on to the exclusion test with the substitute value.
            if (!presenza.empty()) return;
            presenza = kPresenzaNessunDisco;
            ScriviLogFile("Campo PresenzaCd Nullo: tipoMedia, ogg1, ogg2 = " + tipo_media + "," + campi[0] + "," +
                          campi[1]);
        },
        [&] { escluso = MediaEsclusoDalDisco(gNumeroCDCorrente, presenza); },
    });
    if (escluso) {
        RunSteps("TrovatoTagMedia", {
            [&] {
                // With the tag gone, a CR LF before b and the one after it would show as an empty
                // line. In "abc" CR LF, CR LF "def" with b at 5, the four characters from 3 become
                // one CR LF and b then stands on "def".
                const std::int32_t da = std::max(b - 2, 0);
                if (Caratteri(e, da, 4) == kDueCrLf) Sostituisci(e, da, 4, kCrLf);
                e.SetSelStart(b);
            },
        });
        return false;
    }

    RunSteps("TrovatoTagMedia", {
        [&] {
            // The entry is added first because the later steps fill it through back() and take its
            // index from UltimaVoceStruttura().
            AddItemStuttura();
            m_struttura.back().Testo = testo;
        },
        [&] {
            e.SetSelStart(b);
            // Read before the icon changes the font, so that the text after the icon can be given
            // the article's own font again.
            const std::string font = e.SelFontName();
            e.SetSelRTF(std::string(1, GlifoTipoMedia(tipo_media)));
            e.SetSelFontName(FontIconeMedia());
            e.SetSelFontSize(11);
            e.SetSelVerticalOffset(-2);
            const std::int32_t base = DimensioneTestoArticolo(gDimensioneTesto);
            e.SetSelStart(b + 1);
            // The first blank only ends the \fs control word; the second is the visible gap
            // between icon and text. \fs counts in half points, and the last one returns to the
            // article's size.
            e.SetSelRTF("\\fs" + std::to_string(Lem_GetFontScale(base, -1)) + "  " + TestoPianoInRTF(testo) +
                        "\\fs" + std::to_string(base));
            e.SetSelFontName(font);
            e.SetSelVerticalOffset(0);
        },
        [&] {
            // The selection marker: white until the reader picks this medium.
            e.SetSelStart(b);
            // Inserted last at b, the marker pushes icon, gap and text one place to the right.
            e.SetSelRTF("\\cf15 \\'a7\\f0");
            e.SetSelFontName("Wingdings");
            e.SetSelColor(gfx::Color(kColoreIconaMediaNormale));
        },
        [&] {
            // The bookmark must exist before the next steps, which take both the link number and
            // IndiceBookmark from MaxIndexMediaBookmark().
            VekText.AddMediaBookmark(b, UltimaVoceStruttura());
            m_struttura.back().Posizione = b;
        },
        [&] {
            e.SetSelStart(b);
            // The 3 covers marker, icon and gap: for the text "Roma" the link spans 4 + 3 = 7
            // characters. Bytes would give too long a span for accented text.
            e.SetSelLength(LunghezzaInCaratteri(testo) + 3);
            e.SetSelLink(kPrimoLinkMedia + VekText.MaxIndexMediaBookmark());
        },
        [&] {
            // The first entry gets level 1. A medium after a heading goes one level below it, up
            // to 4, and a medium after another medium keeps m_livello: after a heading that set it
            // to 1, two media in a row both get 2.
            if (UltimaVoceStruttura() < 1) {
                m_livello = 1;
            } else if (m_struttura[m_struttura.size() - 2].TipoVoce != "M") {
                m_livello = m_struttura[m_struttura.size() - 2].Livello < 4 ? static_cast<std::int16_t>(m_livello + 1)
                                                                             : std::int16_t{4};
            }
            ArticleStructureEntry& voce = m_struttura.back();
            voce.Livello = m_livello;
            voce.IndiceBookmark = VekText.MaxIndexMediaBookmark();
            voce.TipoVoce = "M";
            voce.TipoMedia = tipo_media;
            voce.CodiceMedia = campi[1];
            voce.PresenzaCD = presenza;
        },
    });
    return true;
}

// Puts the formula at SelStart, F1 from a picture file and other prefixes from an RTF file.
// Returns false only for fewer than two fields; a formula file that is absent or refused still
// gives true.
bool CLemma::TrovatoTagFormula(VekTextCtrl& VekText, const std::string&, const std::vector<std::string>& campi,
                               std::int32_t&, std::int32_t&) {
    richtext::RichTextEngine& e = VekText.alltext();
    const std::int32_t b = e.SelStart();
    if (campi.size() < 2) return false;
    RunSteps("TrovatoTagFormula", {
        [&] {
            // A selected blank holds the place: the formula replaces it, and if none can be loaded
            // the blank stays.
            e.SetSelText(" ");
            e.SetSelStart(b);
            e.SetSelLength(1);
        },
        [&] {
            if (campi[0] == "F1") {
                const std::string bmp =
                    DaJpgABmp(RitornaPathNameCompletoDaNomeFile("FORM" + campi[1] + ".jpg"));
                if (bmp.empty()) return;
                // The first callback selects the blank again; the second singles out
                // kRichTextRefused from other errors.
                InserisciConClassiOggetto(
                    e, system::ResolvePath(bmp).string(),
                    [&] {
                        e.SetSelStart(b);
                        e.SetSelLength(1);
                    },
                    [](std::int32_t errore) { return errore == vberr::kRichTextRefused; });
                return;
            }
            const std::string nome = RitornaPathNameCompletoDaNomeFile("FORM" + campi[1] + ".obj");
            if (nome.empty() || !IsFile(nome)) return;
            std::string contenuto;
            // Both the size limit and the content check must pass before the RTF reaches the
            // engine; otherwise the formula is logged and the blank remains.
            const bool letto = ReadWholeFile(system::ResolvePath(nome), contenuto, kMaxByteFormula) == WholeFile::Read;
            if (!letto || !FormulaRTFAccettabile(contenuto)) {
                ScriviLogFile("Formula non valida: FORM" + campi[1] + ".obj");
                return;
            }
            e.SetSelRTF(" " + contenuto + " ");
        },
        [&] {
            // This step also runs when the previous one returned early, so the line is centred
            // even around a bare blank.
            e.SetSelAlignment(richtext::Alignment::Center);
            e.SetSelLength(0);
            e.SetSelStart(b + 1);
        },
    });
    return true;
}

}  // namespace vek
