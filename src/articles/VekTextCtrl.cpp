// The rich-text view: the engine it hosts, the media icons and the loads.
#include "articles/VekTextCtrl.h"

#include "platform/base/VbError.h"
#include "platform/forms/PictureBox.h"

namespace vek {

struct VekTextCtrl::Impl {
    richtext::RichTextEngine engine;
    std::vector<DatoMediaBookmark> icone;
    std::int32_t icona_segnata = -1;
    bool auto_refresh = false;
    std::weak_ptr<forms::PictureBox> pulsanti;
};

VekTextCtrl::VekTextCtrl() : forms::UserControl("VekTextCtrl"), m(std::make_unique<Impl>()) {
    RegisterProperty("TipoControllo", [this] { return forms::Variant{TipoControllo()}; });
    RegisterProperty(
        "PictureBoxContenentePulsanti",
        [this] {
            forms::PictureBox* p = PictureBoxContenentePulsanti();
            return p ? forms::Variant(p->shared_from_this()) : forms::Variant();
        },
        [this](const forms::Variant& v) {
            SetPictureBoxContenentePulsanti(
                forms::IsObject(v) ? std::dynamic_pointer_cast<forms::PictureBox>(forms::CObj(v)) : nullptr);
        });
}

VekTextCtrl::~VekTextCtrl() = default;

bool VekTextCtrl::AutoRefresh() const { return m->auto_refresh; }
void VekTextCtrl::SetAutoRefresh(bool on) { m->auto_refresh = on; }
forms::PictureBox* VekTextCtrl::PictureBoxContenentePulsanti() const { return m->pulsanti.lock().get(); }
void VekTextCtrl::SetPictureBoxContenentePulsanti(const std::shared_ptr<forms::PictureBox>& strip) {
    m->pulsanti = strip;
    if (m->auto_refresh) Refresh();
}

void VekTextCtrl::AddMediaBookmark(std::int32_t lBookmark, std::int32_t indice) {
    m->icone.push_back(DatoMediaBookmark{lBookmark, indice});
}

std::int32_t VekTextCtrl::MaxIndexMediaBookmark() const { return static_cast<std::int32_t>(m->icone.size()) - 1; }
const std::vector<DatoMediaBookmark>& VekTextCtrl::MediaBookmarks() const { return m->icone; }
std::int32_t VekTextCtrl::IconaSegnata() const { return m->icona_segnata; }

void VekTextCtrl::SelectMediaIcon(std::int32_t MediaClicked, bool bScatena) {
    if (MediaClicked < 0 || MediaClicked > MaxIndexMediaBookmark()) {
        throw VbError(vberr::kSubscriptOutOfRange, "VekTextCtrl", "Subscript out of range");
    }
    richtext::RichTextEngine& e = m->engine;
    if (m->icona_segnata >= 0) {
        e.SetSelStart(m->icona_segnata);
        e.SetSelLength(1);
        e.SetSelColor(gfx::Color(kColoreIconaMediaNormale));
    }
    const DatoMediaBookmark& icona = m->icone[static_cast<std::size_t>(MediaClicked)];
    e.SetSelStart(icona.lBookmark);
    e.SetSelLength(1);
    e.SetSelColor(gfx::Color(kColoreIconaMediaSegnata));
    m->icona_segnata = icona.lBookmark;
    Refresh();
    if (bScatena && ClickSuLink) ClickSuLink(icona.IndiceArrayStrutturaLemma, "M");
}

void VekTextCtrl::Refresh() { forms::UserControl::Refresh(); }
void VekTextCtrl::ForzaResize() { ResizeAtx(); }

void VekTextCtrl::LeggiFileRTF(const std::string& sNomeFile, bool bMerge) {
    richtext::RichTextEngine& e = m->engine;
    m->icona_segnata = -1;
    e.SetRedrawMode(2);
    if (!bMerge) e.Clear();
    e.LoadFile(sNomeFile, richtext::RichTextEngine::Stream::Yes);
    e.SetSelStart(0);
    e.SetWordWrap(true);
    e.SetRedrawMode(-1);
    m->icone.clear();
    Refresh();
}

void VekTextCtrl::FormattaTesto() {
    richtext::RichTextEngine& e = m->engine;
    const int modo = e.RedrawMode();
    e.SetRedrawMode(2);
    e.SetSelStart(0);
    e.SetSelLength(e.TextLength());
    e.SetSelAlignment(richtext::Alignment::Justify);
    e.SetSelLength(0);
    e.SetWordWrap(true);
    e.SetRedrawMode(modo);
}

void VekTextCtrl::SetTestoRTF(const std::string& rtf) {
    richtext::RichTextEngine& e = m->engine;
    m->icona_segnata = -1;
    e.SetRedrawMode(2);
    e.Clear();
    e.SetFText(rtf);
    e.SetSelStart(0);
    e.SetWordWrap(true);
    e.SetRedrawMode(-1);
    m->icone.clear();
    Refresh();
}

void VekTextCtrl::ResizeAtx(bool) { m->engine.Move(0, 0, Width(), Height()); }

richtext::RichTextEngine& VekTextCtrl::alltext() { return m->engine; }
const richtext::RichTextEngine& VekTextCtrl::alltext() const { return m->engine; }

void VekTextCtrl::ImpostaColoriCD(const TipoColoriCD&, bool) {}
ControlloDisegnato::RidisegnoCambioCD VekTextCtrl::RidisegnoDopoCambioCD() const {
    return RidisegnoCambioCD::Nessuno;
}

void VekTextCtrl::RaiseResize() {
    ResizeAtx();
    forms::UserControl::RaiseResize();
}

}  // namespace vek
