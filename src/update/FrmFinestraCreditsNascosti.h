// The hidden credits: a borderless window the size of its background picture, centred on
// the screen, through which the eighteen phrases of a dedication pass from right to left
// in large coloured letters, one phrase after the other and without end. The phrases take
// turns between two animations: in-and-out (the letters run along the middle, growing and
// shrinking) and bounce (they drop in from above and bounce on a floor near the bottom).
// Any mouse button or key closes the window: it waits for the reader as a question does.
//
// Two picture boxes take turns as the visible surface: each frame is drawn on the hidden
// one, which is then shown; a third, never shown, holds the background picture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/Avanti.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "update/ClsLettera.h"

namespace vek {

class FrmFinestraCreditsNascosti final : public forms::QuestionForm {
public:
    static constexpr int kNumeroFrasi = 18;
    static constexpr int kNumeroLettere = 81;
    // Animations.
    static constexpr std::int32_t kRimbalzo = 0;
    static constexpr std::int32_t kInEOut = 1;

    FrmFinestraCreditsNascosti();

    // The default instance (created on first use, not loaded).
    static FrmFinestraCreditsNascosti& Instance();
    static bool HasInstance();

    // The principal colour of disc `IndiceColore` + 1; 9 is reported for a disc outside
    // the table, and the answer is then black.
    double ColoreBase(std::int16_t IndiceColore);

    // The phrases and the background picture of each.
    static const std::array<std::string, kNumeroFrasi>& Frasi();
    static const std::array<std::string, kNumeroFrasi>& Sfondi();

    // What the window is showing (for its owner's checks and the tests).
    std::int16_t IndiceFrase() const { return m_indice_frase; }
    std::int32_t TipoAnimazione() const { return m_tipo_animazione; }
    std::int16_t PicCorrente() const { return m_pic_corrente; }
    // The letters of the current phrase: its length in characters, and letter i (null
    // before its slot is first used).
    int LunghezzaFrase() const { return static_cast<int>(m_caratteri.size()); }
    ClsLettera* Lettera(int i) const { return m_lettere.at(i).get(); }
    forms::PictureBox& Pic(int i) const { return m_pic[i]; }
    forms::Timer& Timer1() const { return *m_timer1; }
    // The full path of the background last loaded.
    const std::string& PercorsoSfondo() const { return m_percorso_sfondo; }

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Resize();
    void InizializzaFrase();
    void InizializzaPosizioniLettere();
    void InizializzaPosizioniPerRimbalzo();
    void InizializzaPosizioniPerInEOut();
    // Runs a pass of the loop: the answer says whether the caller may go on.
    Avanti CaricaSfondo();
    void Timer1_Timer();
    void MnuEsci_Click();
    void Chiudi(std::string_view routine);

    forms::ControlArray<forms::PictureBox> m_pic;
    std::shared_ptr<forms::Timer> m_timer1;
    std::array<std::shared_ptr<BersaglioLettera>, 3> m_bersagli;
    bool m_controlli_pronti = false;

    std::int16_t m_pic_corrente = 0;
    std::array<std::string, kNumeroFrasi> m_frasi;
    std::array<std::string, kNumeroFrasi> m_sfondi;
    std::int16_t m_ultima_frase = 0;
    std::array<std::shared_ptr<ClsLettera>, kNumeroLettere> m_lettere;
    std::int16_t m_indice_frase = 0;
    std::int32_t m_tipo_animazione = 0;
    // The characters of the current phrase, one UTF-8 sequence each.
    std::vector<std::string> m_caratteri;
    std::string m_percorso_sfondo;
};

}  // namespace vek
