/*
 * Turns marked-up text into a flat list of styled spans. The parser walks the source once, passes
 * the text between '<' and '>' to the tag reader, and keeps accepted opening tags on a stack. The
 * style of a piece of text is that stack applied from outermost to innermost, so an inner colour
 * or size overrides an outer one. Stripping runs the same parse and joins the span texts, so both
 * agree on what counts as a tag.
 */
#include "platform/ui/RichText.h"

#include <cstdlib>

namespace zorvik {

namespace {

struct NamedColor {
    const char* name;
    std::uint32_t rgba;
};
// The colour names of the markup, as the mainstream engines define them.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},     {"blue", 0x0000ffff},   {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},  {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},      {"gray", 0x808080ff},      {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff},   {"maroon", 0x800000ff},    {"navy", 0x000080ff},   {"olive", 0x808000ff},
    {"orange", 0xffa500ff},    {"purple", 0x800080ff},    {"red", 0xff0000ff},    {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},      {"white", 0xffffffff},     {"yellow", 0xffff00ff},
};

// Red is the top byte and alpha the lowest: 0xffa500ff gives 1, 165/255 (about 0.65), 0 and 1.
Color FromRgba(std::uint32_t v) {
    return {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Removes one matching pair of quotes. The length check keeps a lone quote character from counting
// as both ends; mismatched quotes stay in the value.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

enum class TagKind { Color, Size, Bold, Italic };

struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    float size = 0;
};

// Reads the tag body between '<' and '>'; false when it is not a tag we know.
bool ReadTag(std::string_view body, Tag& tag) {
    // After the slash the name must match exactly, so "/color=red" is no closing tag.
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
        if (body == "color") tag.kind = TagKind::Color;
        else if (body == "size") tag.kind = TagKind::Size;
        else if (body == "b") tag.kind = TagKind::Bold;
        else if (body == "i") tag.kind = TagKind::Italic;
        else return false;
        return true;
    }
    if (body == "b") { tag.kind = TagKind::Bold; return true; }
    if (body == "i") { tag.kind = TagKind::Italic; return true; }
    std::size_t eq = body.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view name = body.substr(0, eq);
    std::string_view value = Unquote(body.substr(eq + 1));
    if (name == "color") {
        tag.kind = TagKind::Color;
        return ParseRichTextColor(value, tag.color);
    }
    if (name == "size") {
        // The length limit is checked before the value is copied; the copy exists because strtof
        // needs a terminated string, which a view does not promise.
        if (value.empty() || value.size() > 16) return false;
        std::string v(value);
        char* end = nullptr;
        float s = std::strtof(v.c_str(), &end);
        // The whole value must be a number, so "12px" fails. Writing !(s > 0) also turns away NaN,
        // and the upper bound turns away infinity.
        if (end != v.c_str() + v.size() || !(s > 0) || s > 1000) return false;
        tag.kind = TagKind::Size;
        tag.size = s;
        return true;
    }
    return false;
}

}  // namespace

// Names and hex digits are the two forms; `out` is written only on success. Names match
// case-sensitively, so "Red" is not found.
bool ParseRichTextColor(std::string_view value, Color& out) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        // At most eight digits of four bits each reach the loop, so the shifts below fill 32 bits
        // without losing any.
        if (hex.size() != 6 && hex.size() != 8) return false;
        std::uint32_t v = 0;
        for (char c : hex) {
            int d = HexDigit(c);
            if (d < 0) return false;
            v = (v << 4) | static_cast<std::uint32_t>(d);
        }
        // Six digits carry no alpha, so an opaque one is added: #FF0000 becomes 0xFF0000FF.
        if (hex.size() == 6) v = (v << 8) | 0xFF;
        out = FromRgba(v);
        return true;
    }
    for (const NamedColor& n : kNamedColors)
        if (value == n.name) {
            out = FromRgba(n.rgba);
            return true;
        }
    return false;
}

void ParseRichText(std::string_view source, bool richText, std::vector<TextSpan>& out) {
    out.clear();
    std::vector<Tag> open;
    auto current = [&] {
        TextSpan s;
        for (const Tag& t : open) {
            switch (t.kind) {
                case TagKind::Color: s.hasColor = true; s.color = t.color; break;
                case TagKind::Size: s.size = t.size; break;
                case TagKind::Bold: s.bold = true; break;
                case TagKind::Italic: s.italic = true; break;
            }
        }
        return s;
    };
    // Adds text in the style of the tags open now. Empty text is dropped, and text in the last
    // span's style joins that span: "a<b></b>c" yields the single span "ac".
    auto append = [&](std::string_view text) {
        if (text.empty()) return;
        TextSpan style = current();
        if (!out.empty() && out.back().SameStyle(style)) {
            out.back().text.append(text);
            return;
        }
        style.text.assign(text);
        out.push_back(std::move(style));
    };

    if (!richText) {
        append(source);
        return;
    }
    std::size_t i = 0, plainStart = 0;
    while (i < source.size()) {
        if (source[i] != '<') { ++i; continue; }
        std::size_t close = source.find('>', i + 1);
        // With no '>' after this '<', no later '<' can have one either, so the rest is plain text
        // for the final append.
        if (close == std::string_view::npos) break;
        Tag tag;
        bool known = ReadTag(source.substr(i + 1, close - i - 1), tag);
        // In "<b><i>x</b>" the innermost open tag is <i>, so </b> stays as text.
        if (known && tag.closing) known = !open.empty() && open.back().kind == tag.kind;
        // Stepping over just the '<' lets a real tag inside the failed body be found: in "a < b
        // <b>c" the second '<' still opens bold.
        if (!known) { ++i; continue; }  // shown as text
        // The text before the tag must be added before the stack changes, or it would take the new
        // style.
        append(source.substr(plainStart, i - plainStart));
        if (tag.closing) open.pop_back();
        else open.push_back(tag);
        i = close + 1;
        plainStart = i;
    }
    append(source.substr(plainStart));
}

std::string StripRichText(std::string_view source) {
    std::vector<TextSpan> spans;
    ParseRichText(source, true, spans);
    std::string s;
    for (const TextSpan& span : spans) s += span.text;
    return s;
}

}  // namespace zorvik
