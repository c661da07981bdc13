// Switching a host's controls off and on around a drag.
#include "windows/ControlliDurantePresa.h"

#include "common/FailureProtocol.h"
#include "platform/forms/Application.h"
#include "platform/forms/WindowApi.h"

namespace vek {
namespace {

// Switches the host form's windowed controls off for the length of a drag and then gives each its
// former state back, matching the recorded entries to the controls by window handle. Disabilita
// must run first, since Ripristina only touches controls that have a record. The drag loops call
// EseguiPassoTrascinamento on each pass, which runs the hook held in the function-local static
// below, if one is set.
std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}

// The windowed controls of the host that take part, in the host's order.
std::vector<forms::Control*> Partecipanti(forms::Form& host, const forms::Control& self) {
    std::vector<forms::Control*> out;
    for (forms::Control* c : host.Controls()) {
        if (!c->IsWindowed() || c->hWnd() == 0) continue;
        // Two control objects are told apart by handle, so the running control stays enabled and
        // keeps receiving the drag.
        if (c->hWnd() == self.hWnd()) continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace

void ControlliDisabilitati::Disabilita(forms::Form& host, const forms::Control& self) {
    m_registro.clear();
    const std::vector<forms::Control*> controlli = Partecipanti(host, self);
    // Every control is recorded before the first one is switched off.
    for (forms::Control* c : controlli) m_registro.push_back({c->hWnd(), c->Enabled()});
    for (forms::Control* c : controlli) {
        RunStep("AbilitaODisabilitaOggettiSullaForm", [&] { c->SetEnabled(false); });
    }
}

void ControlliDisabilitati::Ripristina(forms::Form& host, const forms::Control& self) {
    constexpr int kMaxPassate = 3;
    for (int passata = 0; passata < kMaxPassate; ++passata) {
        bool ripeti = false;
        // The controls are listed afresh on each pass: one that went away during the drag is not
        // met, and one that appeared since has no record and is left as it is.
        for (forms::Control* c : Partecipanti(host, self)) {
            for (const Voce& v : m_registro) {
                if (v.hwnd != c->hWnd()) continue;
                RunStep("AbilitaODisabilitaOggettiSullaForm", [&] {
                    c->SetEnabled(v.enabled);
                    // The value is read back because a control may not take it. One refusal sends
                    // all the controls through another pass, three in all.
                    if (c->Enabled() != v.enabled) ripeti = true;
                });
                break;
            }
        }
        if (!ripeti) return;
    }
}

void AbilitaHilightSuTutteLeForm(bool abilita) {
    RunStep("AbilitaoDisabilitaTuttiGliHilightSuMouseMove", [&] {
        const auto forms_caricate = forms::Application::Get().Forms();
        for (const auto& form : forms_caricate) {
            for (forms::Control* c : form->Controls()) {
                // Each control is tried on its own, so one that fails does not keep the rest from
                // being set.
                IgnoraErrori([&] {
                    if (c->HasMember("AbilitaHilightSuMouseMove")) {
                        c->SetMember("AbilitaHilightSuMouseMove", forms::Variant(abilita));
                    }
                });
            }
        }
    });
}

bool TastoSinistroGiu() { return (forms::win::GetKeyState(1) & 0x8000) != 0; }

void SetPassoTrascinamento(std::function<void()> hook) { Hook() = std::move(hook); }

void EseguiPassoTrascinamento() {
    if (Hook()) Hook()();
}

}  // namespace vek
