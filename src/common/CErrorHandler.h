// The catalogue of the program's numbered user messages. Each member composes the Italian
// text of a message number of its own family, and shows it in the program's message box or,
// for Raise, throws it as a VbError to the caller. The class keeps no state; gErrorHandler
// is the one instance every caller goes through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vek {

// The base of object-defined failure numbers (hex 80040000) and Raise's source.
inline constexpr std::int32_t kBaseErroriOggetto = -2147221504;
inline constexpr std::string_view kSorgenteErrorHandler = "PrjMoravent.CErrorHandler";

class CErrorHandler {
public:
    // An extra text that is not given; a message that needs one fails (type mismatch), and
    // the failure goes through the failure protocol under the member's name.
    using Testo = std::optional<std::string>;

    // Throws VbError(kBaseErroriOggetto + n, kSorgenteErrorHandler, text). A number without an
    // entry gives "Errore sconosciuto" and sets vErr to 0. With bWarning the text is shown as
    // warning 18 instead and nothing is thrown.
    void Raise(std::int32_t& vErr, const Testo& vInfo = std::nullopt, bool bWarning = false);
    // Title "Errore Critico"; the additional message follows the text.
    void DisplayCritic(std::int32_t& vCritic, const Testo& vInfo = std::nullopt,
                       std::string_view sMessaggioAggiuntivo = {});
    // Shows the description of the failure the caller is handling.
    void Display(std::string_view descrizione_errore, const Testo& vCaption = std::nullopt);
    // Title "Attenzione" unless a caption is given.
    void DisplayWarning(std::int32_t& vWarning, const Testo& vInfo = std::nullopt,
                        const Testo& vCaption = std::nullopt);
    void DisplayMessage(std::int32_t& vMessage, const Testo& vTxt = std::nullopt,
                        const Testo& vCaption = std::nullopt);
    // Shows the question with button set vButBit and answers the code of the button pressed,
    // 0 when none was pressed. The pointer is the arrow while the question is up.
    std::int32_t AskMessage(std::int32_t& vQuestion, std::int32_t vButBit,
                            const Testo& vInfo = std::nullopt, const Testo& vInfo2 = std::nullopt,
                            const Testo& vCaption = std::nullopt);

    // The texts of the five families. The empty text for a number without an entry, except
    // TestoRaise, which answers nothing then. Throw VbError 13 for a missing extra text.
    static std::optional<std::string> TestoRaise(std::int32_t n, const Testo& vInfo);
    static std::string TestoCritic(std::int32_t n, const Testo& vInfo);
    static std::string TestoWarning(std::int32_t n, const Testo& vInfo);
    static std::string TestoMessage(std::int32_t n, const Testo& vTxt);
    static std::string TestoQuestion(std::int32_t n, const Testo& vInfo, const Testo& vInfo2);
};

extern CErrorHandler gErrorHandler;

}  // namespace vek
