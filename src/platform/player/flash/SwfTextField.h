// A text field on the stage (DefineEditText, or one a script makes with
// createTextField): what it holds as styled lines, bound to its variable when it has
// one, plain or HTML; and in Flash 6 movies a script object with `text`, `htmlText`,
// `html`, `variable`, `textColor`, `scroll`, `maxscroll`, `autoSize`, `border`,
// `background`, `borderColor` and `backgroundColor`, whose TextFormat methods restyle
// ranges of its text.
//
// An HTML field takes whatever it is given (its variable's value, `htmlText`) as HTML
// and shows it formatted; its markup is never shown.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/player/flash/SwfHtmlText.h"
#include "platform/player/flash/SwfScriptedObject.h"
#include "platform/player/flash/detail/SwfHeld.h"

namespace vek::player {

enum class SwfFieldHolders;

// What a TextFormat sets, of what the fields draw: each member left out sets nothing.
// Sizes and margins are in twips; `align` 0 left, 1 right, 2 centre, 3 justify.
struct SwfTextFormat {
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<std::uint32_t> rgb;
    std::optional<bool> bold, italic, underline;
    std::optional<int> align;
    std::optional<double> left_margin, right_margin, indent, leading;
};

class SwfTextField : public SwfScriptedObject {
public:
    SwfTextField(SwfClipHost& host, const SwfEditText& field);

    SwfScriptKind Kind() override { return SwfScriptKind::TextField; }
    std::optional<SwfValue> OwnMember(const std::string& name) override;
    bool SetOwnMember(const std::string& name, const SwfValue& value) override;
    std::optional<SwfRect> OwnBounds() const override;

    const SwfEditText& Definition() const { return m_field; }
    const std::vector<SwfTextLine>& Lines() const { return m_lines; }
    // The first row shown, from 1.
    int Scroll() const { return m_scroll; }

    // Placed in `clip` (or given a variable): takes its variable's value, or gives a
    // variable that is not there its text, when it has any.
    void Bind(SwfClip& clip);
    // Shows its variable's value as it stands now, as the display does after each
    // frame's and each event's scripts: a variable of a clip, or a plain object's member.
    void Sync(SwfClip& clip);

    // TextFormat's methods: the characters [begin, end) of the text restyled; the style
    // they share (members that differ left out); the style of text set from now on.
    void SetTextFormat(const SwfTextFormat& format, std::size_t begin, std::size_t end);
    SwfTextFormat GetTextFormat(std::size_t begin, std::size_t end) const;
    void SetNewTextFormat(const SwfTextFormat& format);
    SwfTextFormat NewTextFormat() const;
    // The count of characters, line ends counted, that the format methods index.
    std::size_t Length() const;
    // The background and border drawn behind and around the text, when shown.
    std::optional<std::uint32_t> Background() const;
    std::optional<std::uint32_t> Border() const;
    // Whether a script made the field (createTextField): only such a field removes itself,
    // and it has no defined text to show again when given a variable.
    bool made_by_script = false;

private:
    // Sets what the field holds: HTML in an HTML field when `as_html`, else plain text.
    // Its lines count against the movie's memory bound; what would pass it is cut.
    void Hold(const std::string& content, bool as_html);
    // The text the field was made with (DefineEditText's, HTML or not): a field a movie
    // defined shows it again when given a variable.
    const std::string& MadeWith() const;
    // Writes the field's text to its variable, when it has one.
    void WriteVariable(const std::string& value);
    // Shows its variable's value as it stands now, when its path leads to one of
    // `holders`; binds anew where the path leads somewhere new.
    void Show(SwfClip& clip, SwfFieldHolders holders);
    int MaxScroll();
    SwfTextStyle BaseStyle() const;
    // The field-wide part of a format: alignment, margins, indent and leading.
    void SetParagraph(const SwfTextFormat& format);
    // Fits the box to the text, as autoSize asks.
    void FitBox();

    enum class AutoSize { None, Left, Centre, Right };
    AutoSize m_auto_size = AutoSize::None;
    bool m_background = false;
    std::uint32_t m_border_rgb = 0x000000, m_background_rgb = 0xFFFFFF;
    SwfTextFormat m_new_format;  // over the field's own style, for text set from now on

    SwfEditText m_field;  // its text and HTML source stay as the definition gave them
    const bool m_made_html;  // whether the definition's text is HTML
    std::string m_content;  // as last given: HTML in an HTML field
    bool m_content_html = false;
    std::vector<SwfTextLine> m_lines;
    detail::SwfHeld m_held;  // the content, its lines and its text
    int m_scroll = 1;
    // Whether its variable's path led somewhere when last looked at, and the clip it led to.
    bool m_bound = false;
    std::weak_ptr<SwfScriptClip> m_holder;
};

}  // namespace vek::player
