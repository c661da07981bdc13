// A text field on the stage (DefineEditText, or one a script makes with
// createTextField): what it holds as styled lines, bound to its variable when it has
// one, plain or HTML; and in Flash 6 movies a script object with `text`, `htmlText`,
// `html`, `variable`, `textColor`, `scroll` and `maxscroll`.
//
// An HTML field takes whatever it is given (its variable's value, `htmlText`) as HTML
// and shows it formatted; its markup is never shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/player/SwfHtmlText.h"
#include "platform/player/SwfScriptedObject.h"
#include "platform/player/detail/SwfHeld.h"

namespace vek::player {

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

    // Placed in `clip`: takes its variable's value, or gives the variable its text.
    void Bind(SwfClip& clip);
    // Shows its variable's value as it stands now.
    void Sync(SwfClip& clip);

private:
    // Sets what the field holds: HTML in an HTML field when `as_html`, else plain text.
    // Its lines count against the movie's memory bound; what would pass it is cut.
    void Hold(const std::string& content, bool as_html);
    // Writes the field's text to its variable, when it has one.
    void WriteVariable(const std::string& value);
    int MaxScroll();
    SwfTextStyle BaseStyle() const;

    SwfEditText m_field;
    std::string m_content;  // as last given: HTML in an HTML field
    bool m_content_html = false;
    std::vector<SwfTextLine> m_lines;
    detail::SwfHeld m_held;  // the content, its lines and its text
    int m_scroll = 1;
};

}  // namespace vek::player
