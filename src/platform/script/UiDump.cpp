#include "platform/script/UiDump.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

#include "platform/core/FileIO.h"
#include "platform/core/Screen.h"
#include "platform/script/WidgetQuery.h"

namespace zorvik {

namespace {
// Layout arithmetic leaves float dust (99.99999); a hundredth of a pixel is plenty.
double Hundredths(float v) { return std::round(static_cast<double>(v) * 100) / 100; }
}  // namespace

std::string UiDumpJson(std::int64_t frame) {
    std::vector<WidgetInfo> widgets;
    WidgetQuery::Collect(widgets);
    // One widget a line, so a dump reads and diffs well.
    std::string out = "{\"frame\": " + std::to_string(frame) + ", \"screen\": [" + std::to_string(Screen::width()) +
                      ", " + std::to_string(Screen::height()) + "], \"widgets\": [";
    bool first = true;
    for (const WidgetInfo& w : widgets) {
        nlohmann::ordered_json item;
        item["path"] = w.path;
        item["kind"] = WidgetQuery::KindName(w.kind);
        // A container's text is its labels': the labels are listed themselves.
        item["text"] = WidgetQuery::ShowsOwnText(w.kind) ? w.text : std::string();
        item["rect"] = {Hundredths(w.rect.x), Hundredths(w.rect.y), Hundredths(w.rect.width), Hundredths(w.rect.height)};
        item["interactable"] = w.interactable;
        out += first ? "\n  " : ",\n  ";
        first = false;
        // Replacement characters instead of a throw: a text is shown, never trusted.
        out += item.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    out += "\n]}\n";
    return out;
}

bool WriteUiDump(const std::string& path, std::int64_t frame, std::string& error) {
    return WriteFileAtomically(path, UiDumpJson(frame), error);
}

}  // namespace zorvik
