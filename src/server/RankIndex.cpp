/*
 * Keeps a Fenwick tree of counts per score beside the runs of tied entries, and answers rank
 * questions from the two together. The tree tells how many entries beat a score and which score
 * covers a place; the run then settles the position among equals. Insert and Erase must change
 * both by the same entry, or places drift away from the entries they name.
 */
#include "server/RankIndex.h"

#include <algorithm>

namespace zorvik::server {
namespace {
constexpr std::size_t kSlots = static_cast<std::size_t>(RankIndex::kMaxScore) + 1;
// Best first and 1-based: score 1000000 is slot 1 and score 0 is slot 1000001, which equals
// kSlots.
std::size_t SlotOf(long long score) { return static_cast<std::size_t>(RankIndex::kMaxScore - score) + 1; }
bool InRange(long long score) { return score >= 0 && score <= RankIndex::kMaxScore; }
}  // namespace

RankIndex::RankIndex() : tree_(kSlots + 1, 0) {}

// Needs a score in range. Insert checks that, and Erase gets here only for an entry it found. `i &
// (~i + 1)` is the lowest set bit of i, so 12 steps by 4 to 16.
void RankIndex::Count(long long score, int delta) {
    for (std::size_t i = SlotOf(score); i <= kSlots; i += i & (~i + 1)) tree_[i] += delta;
    total_ += delta;
}

void RankIndex::Insert(long long score, long long seq, std::int64_t account) {
    if (!InRange(score)) return;
    std::vector<Tie>& run = ties_[score];
    if (run.empty() || run.back().seq < seq) {
        run.push_back({seq, account});
    } else {
        auto at = std::lower_bound(run.begin(), run.end(), seq, [](const Tie& t, long long s) { return t.seq < s; });
        run.insert(at, {seq, account});
    }
    Count(score, 1);
}

bool RankIndex::Erase(long long score, long long seq) {
    auto found = ties_.find(score);
    if (found == ties_.end()) return false;
    std::vector<Tie>& run = found->second;
    auto at = std::lower_bound(run.begin(), run.end(), seq, [](const Tie& t, long long s) { return t.seq < s; });
    if (at == run.end() || at->seq != seq) return false;
    run.erase(at);
    if (run.empty()) ties_.erase(found);
    Count(score, -1);
    return true;
}

long long RankIndex::CountAbove(long long score) const {
    if (score >= kMaxScore) return 0;
    if (score < 0) return total_;
    long long sum = 0;
    // Stops one slot before the score's own, so ties are left out.
    for (std::size_t i = SlotOf(score) - 1; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
}

long long RankIndex::PlaceOf(long long score, long long seq) const {
    long long ahead = CountAbove(score);
    if (auto found = ties_.find(score); found != ties_.end()) {
        const std::vector<Tie>& run = found->second;
        ahead += std::lower_bound(run.begin(), run.end(), seq, [](const Tie& t, long long s) { return t.seq < s; }) -
                 run.begin();
    }
    return ahead + 1;
}

// Walks down the tree to the last slot whose running count is still below `place`. With scores
// 1000000 and 999998 held, place 2 ends at pos 2, which gives 999998.
std::optional<long long> RankIndex::ScoreAtPlace(long long place) const {
    if (place < 1 || place > total_) return std::nullopt;
    std::size_t pos = 0;
    long long remaining = place;
    std::size_t step = 1;
    while (step * 2 <= kSlots) step *= 2;
    for (; step > 0; step /= 2) {
        if (pos + step <= kSlots && tree_[pos + step] < remaining) {
            pos += step;
            remaining -= tree_[pos];
        }
    }
    // pos + 1 is the first slot whose prefix reaches `place`.
    return kMaxScore - static_cast<long long>(pos);
}

std::optional<RankEntry> RankIndex::At(long long place) const {
    const auto score = ScoreAtPlace(place);
    if (!score) return std::nullopt;
    const auto found = ties_.find(*score);
    const auto offset = static_cast<std::size_t>(place - CountAbove(*score) - 1);
    if (found == ties_.end() || offset >= found->second.size()) return std::nullopt;  // counts and runs disagree: never
    const Tie& tie = found->second[offset];
    return RankEntry{*score, tie.seq, tie.account};
}

}  // namespace zorvik::server
