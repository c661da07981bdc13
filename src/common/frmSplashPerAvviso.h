// The article-loading notice: a borderless window showing one picture that keeps the user
// away from every other window while it is loaded. Loading it disables every other enabled
// top-level window and records their names; unloading it enables exactly those again.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace vek {

class frmSplashPerAvviso : public forms::Form {
public:
    frmSplashPerAvviso();

    // The one instance of the program (created on first use, not loaded).
    static frmSplashPerAvviso& Instance();

    // The picture to show: a bare data-file name or a full path; set before loading. It is
    // read as every picture of the program is: a missing one asks for its disc or offers
    // to leave the program.
    std::string pBitmap;
    // The windows the notice disabled, each as "<name>", one after another.
    std::string mForms;

    forms::PictureBox& picSplash() { return *m_pic; }

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Unload();

    std::shared_ptr<forms::PictureBox> m_pic;
};

}  // namespace vek
