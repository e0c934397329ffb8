// The score of one guess against the code, counted as the game has always counted it.
#include "score.h"

#include <vector>

namespace arvuri {

namespace {
constexpr int kCountedGuess = -1;  // a guess position already counted
constexpr int kCountedCode = -2;   // a code position already counted
}  // namespace

Score score(std::span<const int> code, std::span<const int> guess) {
    const std::size_t length = code.size();
    std::vector<int> c(code.begin(), code.end());
    std::vector<int> g(guess.begin(), guess.begin() + static_cast<std::ptrdiff_t>(length));
    Score result;
    // Exact matches are removed first, so they can never be counted again as misplaced.
    for (std::size_t i = 0; i < length; ++i) {
        if (c[i] == g[i]) {
            g[i] = kCountedGuess;
            c[i] = kCountedCode;
            ++result.rightPlace;
        }
    }
    // Each remaining guess position takes the first unmatched code position of its pattern.
    for (std::size_t i = 0; i < length; ++i) {
        for (std::size_t j = 0; j < length; ++j) {
            if (i != j && c[j] == g[i]) {
                g[i] = kCountedGuess;
                c[j] = kCountedCode;
                ++result.wrongPlace;
            }
        }
    }
    return result;
}

}  // namespace arvuri
