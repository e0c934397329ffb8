// The score of one guess: how many of its pegs match the code in place, and how many more match a
// pattern the code holds elsewhere. A function of the two rows and nothing else.
#pragma once

#include <span>

namespace arvuri {

struct Score {
    int rightPlace = 0;  // right pattern in the right place
    int wrongPlace = 0;  // right pattern in another place, each code peg counted once

    bool operator==(const Score&) const = default;
};

// Scores guess against code, position by position over code's length (guess is at least as long).
Score score(std::span<const int> code, std::span<const int> guess);

}  // namespace arvuri
