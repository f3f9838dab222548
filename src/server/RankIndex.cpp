#include "server/RankIndex.h"

namespace zorvik::server {
namespace {
constexpr std::size_t kSlots = static_cast<std::size_t>(RankIndex::kMaxScore) + 1;
std::size_t SlotOf(long long score) { return static_cast<std::size_t>(RankIndex::kMaxScore - score) + 1; }
}  // namespace

RankIndex::RankIndex() : tree_(kSlots + 1, 0) {}

void RankIndex::Add(long long score, int delta) {
    if (score < 0 || score > kMaxScore) return;
    for (std::size_t i = SlotOf(score); i <= kSlots; i += i & (~i + 1)) tree_[i] += delta;
    total_ += delta;
}

long long RankIndex::CountAbove(long long score) const {
    if (score >= kMaxScore) return 0;
    if (score < 0) return total_;
    long long sum = 0;
    for (std::size_t i = SlotOf(score) - 1; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
}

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

}  // namespace zorvik::server
