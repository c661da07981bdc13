// The control-placing tool.
#include "update/OCXPosizionaControlli.h"

#include "common/FailureProtocol.h"
#include "platform/base/VbFunctions.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowApi.h"

namespace vek {
namespace {

// The form's controls as its Controls collection holds them: every control on it, those
// inside frames and picture boxes included, but not the parts a user control is made of.
void AggiungiControlli(const forms::Control& contenitore, std::vector<forms::Control*>& out) {
    // A container is listed just before its own contents, so the order follows the nesting.
    for (const auto& figlio : contenitore.Children()) {
        if (dynamic_cast<forms::Form*>(figlio.get())) continue;
        out.push_back(figlio.get());
        // A user control is listed but not entered. This tool is one itself, so it can appear in
        // its own list while its frame and buttons do not.
        if (!dynamic_cast<forms::UserControl*>(figlio.get())) AggiungiControlli(*figlio, out);
    }
}

// The control's Index, or -1 outside a control array.
int IndiceInArray(forms::Control& c) {
    try {
        // Reading Index from a control outside an array raises a VbError, which is turned into -1.
        // Real indexes start at 0, so callers test for >= 0.
        return static_cast<int>(forms::CLng(c.GetMember("Index")));
    } catch (const VbError&) {
        return -1;
    }
}

}  // namespace

OCXPosizionaControlli::OCXPosizionaControlli() : forms::UserControl("OCXPosizionaControlli") {
    Move(0, 0, 2190, 2310);

    m_frame1 = Add<forms::Frame>("Frame1");
    m_frame1->SetCaption("Posizionamento controlli");
    m_frame1->Move(0, 0, 2145, 1965);

    m_cbo = m_frame1->Add<forms::ComboBox>("CboSceltaOggetto");
    m_cbo->Move(90, 210, 2025, 315);

    struct Freccia {
        const char* caption;
        int left, top, width;
    };
    // The position in this table is the button's index, and CmdSposta_Click relies on it: 0 up, 1
    // right, 2 down, 3 left. Reordering the rows means changing the switch there.
    static constexpr std::array<Freccia, 4> kFrecce = {{
        {"Up", 810, 540, 465},
        {"Right", 1290, 690, 525},
        {"Dn", 810, 840, 465},
        {"Left", 270, 690, 525},
    }};
    m_cmd_sposta.Design(*m_frame1, "CmdSposta");
    for (int i = 0; i < 4; ++i) {
        // Design has already made element 0; only 1 to 3 are loaded.
        auto cmd = i == 0 ? m_cmd_sposta.Item(0) : m_cmd_sposta.Load(i);
        cmd->SetCaption(kFrecce[i].caption);
        cmd->Move(kFrecce[i].left, kFrecce[i].top, kFrecce[i].width, 225);
        // In a VB control array a loaded element starts out hidden, so each button is shown
        // explicitly.
        cmd->SetVisible(true);
    }
    m_cmd_sposta.SetWiring([this](forms::CommandButton& cmd, int index) {
        // The index is captured by value, so each button keeps its own number after the wiring
        // call has returned.
        cmd.Click = [this, index] { CmdSposta_Click(index); };
    });

    m_txt_posiz = m_frame1->Add<forms::TextBox>("TxtPosiz");
    m_txt_posiz->SetMultiLine(true);
    m_txt_posiz->Move(90, 1110, 1965, 735);
    m_txt_posiz->SetText("Text1");

    m_cmd_leggi = Add<forms::CommandButton>("CmdLeggiOggetti");
    m_cmd_leggi->SetCaption("Inizializza elenco oggetti");
    m_cmd_leggi->Move(0, 1980, 2175, 315);
    m_cmd_leggi->Click = [this] { RunStep("CmdLeggiOggetti_Click", [&] { LeggiElencoOggetti(); }); };

    // The frame serves as the handle: dragging it moves the whole tool across the form.
    m_frame1->MouseDown = [this](int button, int, double, double) { Frame1_MouseDown(button); };
    m_frame1->MouseMove = [this](int, int, double, double) { Frame1_MouseMove(); };
    m_frame1->MouseUp = [this](int button, int, double, double) { Frame1_MouseUp(button); };
    Resize = [this] { UserControl_Resize(); };

    RegisterProperty("TipoControllo", [this] { return forms::Variant{TipoControllo()}; });
    RegisterMethod("LeggiElencoOggetti", [this](forms::VariantList&) {
        LeggiElencoOggetti();
        return forms::Variant{};
    });
}

forms::Control* OCXPosizionaControlli::FormContenitore() const { return ParentForm(); }

int OCXPosizionaControlli::ScaleModeDelForm() const {
    forms::Control* form = FormContenitore();
    // Without a form there is no scale to read; error 91 is VB's own for an object variable that
    // is not set.
    if (!form) throw VbError(91, "OCXPosizionaControlli", "Object variable or With block variable not set");
    return static_cast<int>(forms::CLng(form->GetMember("ScaleMode")));
}

void OCXPosizionaControlli::LeggiElencoOggetti() {
    std::vector<forms::Control*> controlli;
    RunSteps("LeggiElencoOggetti", {
        [&] {
            forms::Control* form = FormContenitore();
            if (!form) throw VbError(91, "OCXPosizionaControlli", "Object variable or With block variable not set");
            AggiungiControlli(*form, controlli);
        },
        // A new listing replaces the old one, however many controls the form holds.
        [&] {
            // The combo box and m_controlli are emptied together because a row's number is also
            // the slot of its control.
            m_cbo->Clear();
            m_controlli.clear();
        },
        [&] {
            for (forms::Control* c : controlli) {
                // Only a weak reference is kept, so the list does not prolong a control's life;
                // CmdSposta_Click checks whether it still exists. Each pass adds one slot and one
                // row, which keeps the two in step.
                m_controlli.push_back(c->weak_from_this());
                std::string voce = c->Name();
                const int indice = IndiceInArray(*c);
                // Members of an array share a name, so the index tells them apart, as in
                // "CmdSposta (2)".
                if (indice >= 0) voce += " (" + std::to_string(indice) + ")";
                m_cbo->AddItem(voce);
            }
        },
    });
}

void OCXPosizionaControlli::CmdSposta_Click(int index) {
    int passo_x = 0, passo_y = 0;
    RunSteps("CmdSposta_Click", {
        [&] {
            // A press moves the control by one screen pixel, expressed in the form's units: 1 on a
            // form in pixels, otherwise the twips in a pixel, for example 15.
            if (ScaleModeDelForm() == forms::vbPixels) {
                passo_x = 1;
                passo_y = 1;
            } else {
                const auto& app = forms::Application::Get();
                passo_x = vb::CInt(app.TwipsPerPixel());
                passo_y = vb::CInt(app.TwipsPerPixel());
            }
        },
        [&] { return m_cbo->ListIndex() == -1 ? Flow::Exit : Flow::Next; },
        [&] {
            const std::size_t slot = static_cast<std::size_t>(m_cbo->ListIndex());
            // The row number is no longer -1 here, as the step before has left in that case. A
            // control destroyed since the listing gives null, and nothing is moved.
            std::shared_ptr<forms::Control> c = slot < m_controlli.size() ? m_controlli[slot].lock() : nullptr;
            // From here on a control that cannot be moved is passed over without a word.
            IgnoraErrori([&] {
                if (!c) return;
                // Top and Left are reached by name, so one switch serves controls of different
                // types. Top grows downwards: with a step of 15, "Up" takes 1200 to 1185.
                switch (index) {
                    case 0: c->SetMember("Top", forms::CDbl(c->GetMember("Top")) - passo_y); break;
                    case 1: c->SetMember("Left", forms::CDbl(c->GetMember("Left")) + passo_x); break;
                    case 2: c->SetMember("Top", forms::CDbl(c->GetMember("Top")) + passo_y); break;
                    case 3: c->SetMember("Left", forms::CDbl(c->GetMember("Left")) - passo_x); break;
                    default: break;
                }
                // The position is read back from the control after the move, so the text shows
                // what it holds and not what was asked for. The index follows the name without a
                // space, as VB code writes it: "CmdSposta(2).Top = 840".
                std::string nome = c->Name();
                const int indice = IndiceInArray(*c);
                if (indice >= 0) nome += "(" + std::to_string(indice) + ")";
                std::string testo = nome + ".Top = " + forms::CStr(c->GetMember("Top"));
                testo += "\r\n" + nome + ".Left = " + forms::CStr(c->GetMember("Left"));
                m_txt_posiz->SetText(testo);
            });
        },
    });
}

void OCXPosizionaControlli::Frame1_MouseDown(int button) {
    RunStep("Frame1_MouseDown", [&] {
        // The button is tested as a bit, so other bits set in the value do not matter.
        if ((button & forms::vbLeftButton) == 0) return;
        // The cursor is taken from the screen and not from the event, whose coordinates are
        // relative to a frame that moves during the drag.
        const gfx::Point p = forms::win::GetCursorPos();
        m_ultimo_x = p.x;
        m_ultimo_y = p.y;
        m_trascinamento = true;
    });
}

void OCXPosizionaControlli::Frame1_MouseMove() {
    RunStep("Frame1_MouseMove", [&] {
        const gfx::Point p = forms::win::GetCursorPos();
        if (!m_trascinamento) return;
        // The drag counts twips only for a form in twips; any other scale takes the
        // pixels as they are.
        const int scala = ScaleModeDelForm();
        const auto& app = forms::Application::Get();
        const double fattore_x = scala == forms::vbTwips ? app.TwipsPerPixel() : 1;
        const double fattore_y = scala == forms::vbTwips ? app.TwipsPerPixel() : 1;
        // Only the distance since the last event is added: 4 pixels at 15 twips move the tool by
        // 60 on a form in twips.
        SetLeft(Left() + fattore_x * (p.x - m_ultimo_x));
        SetTop(Top() + fattore_y * (p.y - m_ultimo_y));
        ZOrder(forms::vbBringToFront);
        // The reference point moves along with the cursor; otherwise each event would add the
        // whole distance again.
        m_ultimo_x = p.x;
        m_ultimo_y = p.y;
    });
}

void OCXPosizionaControlli::Frame1_MouseUp(int button) {
    RunStep("Frame1_MouseUp", [&] {
        // Releasing another button leaves the drag running.
        if (button & forms::vbLeftButton) m_trascinamento = false;
    });
}

void OCXPosizionaControlli::UserControl_Resize() {
    // Until the tool sits on a form there is no scale to ask for, and ScaleModeDelForm would
    // throw.
    if (!FormContenitore()) return;
    RunStep("UserControl_Resize", [&] {
        const auto& app = forms::Application::Get();
        // A resize is answered by setting the fixed size again, so the tool cannot be stretched.
        // On a form in pixels the twips are divided by the factor and the fraction is dropped.
        if (ScaleModeDelForm() == forms::vbPixels) {
            SetWidth(static_cast<int>(kLarghezza / app.TwipsPerPixel()));
            SetHeight(static_cast<int>(kAltezza / app.TwipsPerPixel()));
        } else {
            SetWidth(kLarghezza);
            SetHeight(kAltezza);
        }
    });
}

}  // namespace vek
