#pragma once
// The places of one board's best scores, best first, ties to who reached the
// score first: a counted order on (score, arrival order). Where a score stands,
// and which player stands at a place, each cost O(log range) plus a search in
// that score's run of ties, never a walk over the board. The database keeps the
// scores; this index is rebuilt from it at start and follows every committed
// change, so rank queries stay fast at a million scores.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zorvik::server {

struct RankEntry {
    long long score = 0;
    long long seq = 0;         // arrival order on the board: lower reached the score first
    std::int64_t account = 0;
};

class RankIndex {
public:
    static constexpr long long kMaxScore = 1'000'000;

    RankIndex();
    // Scores outside [0, kMaxScore] are ignored. Entries usually arrive in
    // rising `seq`, which appends; an older one is put in its place.
    void Insert(long long score, long long seq, std::int64_t account);
    // False when no such entry is held.
    bool Erase(long long score, long long seq);

    long long total() const { return total_; }
    // Entries with a score strictly greater than `score`.
    long long CountAbove(long long score) const;
    // The place (1-based) of the entry (score, seq): where it stands when held,
    // else where it would stand once inserted.
    long long PlaceOf(long long score, long long seq) const;
    // The entry at `place` (1-based, best first), or nullopt past either end.
    std::optional<RankEntry> At(long long place) const;

private:
    struct Tie {
        long long seq;
        std::int64_t account;
    };
    // Fenwick tree of counts over slots ordered best first: slot i holds score kMaxScore - i + 1.
    std::vector<std::int32_t> tree_;
    // Each held score's entries in arrival order.
    std::unordered_map<long long, std::vector<Tie>> ties_;
    long long total_ = 0;

    void Count(long long score, int delta);
    std::optional<long long> ScoreAtPlace(long long place) const;
};

}  // namespace zorvik::server
