// The small modal window that asks the user to put a disc of the set into a drive and waits
// until one of the wanted discs is there. It shows the wanted disc's picture (or a generic
// one with the icons of the acceptable discs) and one button. At start-up the button ends
// the program; during a disc change it gives the change up, asking for the previous disc
// back first when that is in no drive ("TERMINA IL PROGRAMMA" then ends the program).
//
// The caller sets mDestCD, pOriginalPath and bEsciSubitoSuAnnulla, in that order, and shows
// the window modally; the modal display returns when the window has unloaded itself. The
// caller then looks at the drives to learn which disc arrived.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Avanti.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

namespace vek {

class CCDRom;
class FinestraZEL2001;
namespace controls {
class PulsanteZel2001;
}

// The wanted discs of the last assignment to FrmInsCD::mDestCD.
extern std::vector<std::int32_t> GmDestCD;

inline constexpr const char* kCaptionAnnulla = "ANNULLA";
inline constexpr const char* kCaptionTermina = "TERMINA IL PROGRAMMA";

// The left edge, in twips inside the wanted disc's picture, of the icon of list element
// `indice` when the list's upper bound is `limite_superiore`: 90 pixels less half the
// upper bound's width of icons (19 pixels each), plus 19 pixels per element, the start
// rounded to the nearest twip with halves to the even one.
std::int32_t LeftIconaCD(std::size_t indice, std::size_t limite_superiore, int twips_per_pixel);

class FrmInsCD final : public forms::Form {
public:
    FrmInsCD();

    // The default instance (created on first use, not loaded).
    static FrmInsCD& Instance();
    static bool HasInstance();

    // The wanted discs: 1 to 9, or 99 for any disc of the set. A single disc is stored as a
    // list of one.
    void SetmDestCD(std::vector<std::int32_t> cd_voluti);
    void SetmDestCD(std::int32_t cd) { SetmDestCD(std::vector<std::int32_t>{cd}); }
    const std::vector<std::int32_t>& mDestCD() const { return GmDestCD; }
    // The root under which the previous disc is looked for (both callers leave it empty).
    std::string pOriginalPath;
    // True: the button leaves the program while no disc has been found.
    bool bEsciSubitoSuAnnulla = false;

    // One wait for a disc of `lista`; called by the window itself. Answers false when the
    // program's end began during the wait: nothing of the window is touched after it.
    Avanti RichiediCD(const std::string& path, const std::vector<std::int32_t>& lista);
    // The cancel action (the button, a frame button, Esc before the first press). Its wait
    // for the previous disc runs the loop: false when the program's end began meanwhile.
    Avanti Annulla();
    void PulsanteZelAnnulla_Click();

    bool CDTrovato() const { return m_cd_trovato; }
    bool Annullato() const { return m_annullato; }

    FinestraZEL2001& FinestraZEL() { return *m_frame; }
    controls::PulsanteZel2001& PulsanteZelAnnulla() { return *m_pulsante; }
    forms::PictureBox& PicCdDaInserire() { return *m_pic_da_inserire; }
    forms::PictureBox& PicOriginal() { return *m_pic_originale; }

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Resize();
    void Form_Activate();
    void Form_KeyDown(int& key_code);
    void Form_Unload();
    void DisegnaIconeCD();

    std::shared_ptr<FinestraZEL2001> m_frame;
    std::shared_ptr<forms::Shape> m_sfondo;
    std::shared_ptr<forms::PictureBox> m_pic_originale;
    std::shared_ptr<forms::PictureBox> m_pic_da_inserire;
    std::shared_ptr<controls::PulsanteZel2001> m_pulsante;

    std::shared_ptr<CCDRom> m_cd_rom;
    std::weak_ptr<forms::Control> m_attiva_precedente;
    bool m_annullato = false;
    bool m_cd_trovato = false;
    bool m_cd_originale_ritrovato = false;
    bool m_attesa_avviata = false;
};

// Installs the window as the disc request of the start-up and of the disc change.
void InstallaFinestraInserisciCD();

}  // namespace vek
