#pragma once
// Counts of best scores by value, for one board: how many players are ahead of
// a score, and which score sits at a given place, each in O(log range). The
// database keeps the scores; this index is rebuilt from it at start and follows
// every committed change, so rank queries never scan a million rows.

#include <cstdint>
#include <optional>
#include <vector>

namespace zorvik::server {

class RankIndex {
public:
    static constexpr long long kMaxScore = 1'000'000;

    RankIndex();
    void Add(long long score, int delta);
    // Players with a score strictly greater than `score`.
    long long CountAbove(long long score) const;
    long long total() const { return total_; }
    // The score held by the player at `place` (1-based, best first), or nullopt past the end.
    std::optional<long long> ScoreAtPlace(long long place) const;

private:
    // Fenwick tree over slots ordered best first: slot i holds score kMaxScore - i.
    std::vector<std::int32_t> tree_;
    long long total_ = 0;
};

}  // namespace zorvik::server
