// An article view and document over a small made-up catalogue and media table, with a
// helper that writes a body as an article file and parses it.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "../../shell/lista/CatalogoFixture.h"
#include "articles/CLemma.h"
#include "articles/VekTextCtrl.h"
#include "platform/richtext/RichTextEngine.h"
#include "startup/CfgSettings.h"

namespace vek::test {

inline constexpr const char* kIntestazioneProva =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}\\f0\\fs20 ";

class TagFixture : public CatalogoFixture {
protected:
    void SetUp() override {
        CatalogoFixture::SetUp();
        gDimensioneTesto = 20;
        vista->Move(0, 0, 6000, 4000);
    }

    // The body (RTF without header) written as a whole article file.
    std::string ScriviArticolo(const std::string& corpo, const std::string& nome = "articolo.rtf") {
        const std::string file = (dir / nome).string();
        std::ofstream(file, std::ios::binary) << kIntestazioneProva << corpo << "}";
        return file;
    }
    bool Parse(const std::string& corpo) { return lemma.ParseLemma(*vista, ScriviArticolo(corpo), false); }
    richtext::RichTextEngine& E() { return vista->alltext(); }
    std::string Testo() { return E().Text(); }
    // The text from character `pos`, as long (in characters) as `come`.
    std::string TestoDa(int pos, const std::string& come) {
        int n = 0;
        for (unsigned char ch : come) n += (ch & 0xC0) != 0x80;
        E().SetSelStart(pos);
        E().SetSelLength(n);
        return E().SelText();
    }
    // The first position of `s` in the plain text (bytes are characters for ASCII texts).
    int Pos(const std::string& s) { return static_cast<int>(Testo().find(s)); }

    std::shared_ptr<VekTextCtrl> vista = std::make_shared<VekTextCtrl>();
    CLemma lemma;
};

}  // namespace vek::test
