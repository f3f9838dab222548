/*
 * Keeps one process-wide list of callable methods and calls them by name. Add fills the list, and
 * Invoke scans it in registration order, checks name, argument count, object type and argument
 * types, then runs the first entry that fits.
 */
#include "foundation/MemberMethods.h"

#include <algorithm>

namespace zorvik {

std::vector<MemberMethods::Entry>& MemberMethods::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

void MemberMethods::Add(Entry entry) {
    auto& list = Entries();
    // Registering the same method again (say, from every instance's Awake) is harmless.
    for (const Entry& e : list)
        if (e.name == entry.name && e.type == entry.type && e.params == entry.params && e.output == entry.output) return;
    list.push_back(std::move(entry));
}

namespace {
MemberValue DefaultOf(std::size_t index) {
    // The numbers are the positions of the alternatives in MemberValue and must match IndexOf, so
    // reordering the variant means changing both.
    switch (index) {
        case 1: return false;
        case 2: return 0;
        case 3: return 0.0f;
        case 4: return 0.0;
        case 5: return std::string();
        default: return {};
    }
}
}  // namespace

std::optional<MemberValue> MemberMethods::Invoke(Object& target, std::string_view name, std::span<MemberValue> args,
                                                 std::span<const bool> isOut) {
    for (const Entry& e : Entries()) {
        if (e.name != name || e.params.size() != args.size() || !e.accepts(target)) continue;
        bool match = true;
        for (std::size_t i = 0; i < args.size() && match; ++i) {
            const bool out = i < isOut.size() && isOut[i];
            const bool untyped = out && std::holds_alternative<std::monostate>(args[i]);
            // Types must match exactly, with no conversion: an int argument (index 2) does not fit
            // a float parameter (index 3).
            match = e.output[i] == out && (untyped || args[i].index() == e.params[i]);
        }
        if (!match) continue;
        // Filled in only once the whole entry matches, so a rejected overload leaves the arguments
        // untouched. The wrapper reads each argument with std::get, which throws on a monostate.
        for (std::size_t i = 0; i < args.size(); ++i)
            if (std::holds_alternative<std::monostate>(args[i])) args[i] = DefaultOf(e.params[i]);
        return e.call(target, args);
    }
    return std::nullopt;
}

}  // namespace zorvik
