// The score of a guess: worked examples, the row in play on the board, and the counting rule
// over many random codes.
#include <QtTest>

#include <random>

#include "core/score.h"
#include "fake_host.h"

using namespace arvuri;
using arvuri::testing::codes;

namespace {

// Builds a state with the code in secretCode and the guess in the given row of guessBoard;
// lastSlot is the last index of the code, so a two-slot code gives lastSlot 1. The guess must be
// at least as long as the code.
GameState stateWith(const std::vector<int>& code, const std::vector<int>& guess, int row = 0) {
    GameState state;
    state.lastSlot = static_cast<std::int16_t>(code.size() - 1);
    state.currentRow = static_cast<std::int16_t>(row);
    for (std::size_t k = 0; k < code.size(); ++k) {
        state.secretCode[k] = static_cast<std::int16_t>(code[k]);
        // The row's slots start at row times kSlotsPerRow, so row 3 puts the guess at 3 *
        // kSlotsPerRow onward.
        state.guessBoard[row * kSlotsPerRow + k] = static_cast<std::int16_t>(guess[k]);
    }
    return state;
}

}  // namespace

namespace arvuri {
// How QCOMPARE prints a score.
char* toString(const Score& s) {
    // QCOMPARE on two Scores uses this to print the values that differ, e.g. {1, 2} for one right
    // place and two wrong ones.
    return QTest::toString(QStringLiteral("{%1, %2}").arg(s.rightPlace).arg(s.wrongPlace));
}
}  // namespace arvuri

class GuessCheckTest : public QObject {
    Q_OBJECT
private slots:
    void scoresTwoRows() {
        QCOMPARE(score(codes("1 1 2 3"), codes("1 2 1 1")), (Score{.rightPlace = 1, .wrongPlace = 2}));
    }

    void examples_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("guess");
        QTest::addColumn<int>("rightPlace");
        QTest::addColumn<int>("wrongPlace");
        QTest::newRow("5 5 / 5 0") << "5 5"
                                   << "5 0" << 1 << 0;
        QTest::newRow("5 5 / 0 5") << "5 5"
                                   << "0 5" << 1 << 0;
        QTest::newRow("5 5 / 3 5") << "5 5"
                                   << "3 5" << 1 << 0;
        QTest::newRow("5 5 / 5 5 solves") << "5 5"
                                          << "5 5" << 2 << 0;
        QTest::newRow("all misplaced") << "1 2 3"
                                       << "3 1 2" << 0 << 3;
        // 1 1 2 3 against 1 2 1 1: only slot 0 matches in place; the shared patterns are two 1s
        // and one 2, three in all, so the wrong places are 3 - 1 = 2, not one for each surplus 1
        // in the guess.
        QTest::newRow("surplus guess pattern") << "1 1 2 3"
                                               << "1 2 1 1" << 1 << 2;
        QTest::newRow("no stray wrong places") << "4 4 4 4"
                                               << "4 4 1 1" << 2 << 0;
        // Only the 7 and the 0 of the code appear in the guess, one each and neither in place, so
        // the seven 7s count once.
        QTest::newRow("one of many repeats") << "0 1 2 3 4 5 6 7"
                                             << "7 7 7 7 7 7 7 0" << 0 << 2;
    }
    void examples() {
        QFETCH(QString, code);
        QFETCH(QString, guess);
        QFETCH(int, rightPlace);
        QFETCH(int, wrongPlace);
        const Score counts = score(codes(code.toStdString()), codes(guess.toStdString()));
        QCOMPARE(counts.rightPlace, rightPlace);
        QCOMPARE(counts.wrongPlace, wrongPlace);
    }

    // The row in play is read at its offset into the board, and only as far as the code is long.
    void evaluatesTheRowInPlay() {
        auto state = stateWith(codes("1 1 2 3"), codes("1 2 1 1"), 3);
        // Row 3 holding 1 2 1 1 against the code 1 1 2 3 scores 10 x 1 + 2 = 12.
        QCOMPARE(int(evaluateGuess(state)), 12);
        state = stateWith(codes("2 6"), codes("6 2"));
        state.secretCode[2] = 6;  // drawn but beyond the code length
        state.guessBoard[2] = 6;
        // 6 2 against 2 6 is 0 right and 2 wrong, so 2; reading slot 2 as well would add a right
        // place and give 12.
        QCOMPARE(int(evaluateGuess(state)), 2);
    }

    // R right places and W further pattern matches: the score is {R, W}, and the row checked on
    // the board scores 10 x R + W.
    void matchesCountingRule() {
        // A fixed seed replays the same codes on every run, so a failure names the same length and
        // round again.
        std::mt19937 random(20261212);
        std::uniform_int_distribution<int> pattern(0, 7);
        for (int length = 2; length <= 8; ++length) {
            for (int round = 0; round < 2000; ++round) {
                std::vector<int> code(length), guess(length);
                for (int k = 0; k < length; ++k) {
                    code[k] = pattern(random);
                    guess[k] = pattern(random);
                }
                // Common counts matches regardless of place: for each pattern, the smaller of its
                // counts in code and guess, so 1 1 2 3 and 1 2 1 1 share 2 + 1 = 3, and the wrong
                // places are common minus right.
                int right = 0, common = 0;
                for (int k = 0; k < length; ++k) right += code[k] == guess[k];
                for (int p = 0; p < 8; ++p) {
                    common += std::min(std::count(code.begin(), code.end(), p),
                                       std::count(guess.begin(), guess.end(), p));
                }
                const Score counts = score(code, guess);
                // The checked row cycles through 0 to 7 with the round, so each of those rows is
                // read at its own offset.
                const int row = round % 8;
                const int evaluated = evaluateGuess(stateWith(code, guess, row));
                if (counts != Score{right, common - right} || evaluated != 10 * right + (common - right)) {
                    QFAIL(qPrintable(QStringLiteral("length %1, round %2: {%3, %4} and %5 instead of {%6, %7}")
                                         .arg(length)
                                         .arg(round)
                                         .arg(counts.rightPlace)
                                         .arg(counts.wrongPlace)
                                         .arg(evaluated)
                                         .arg(right)
                                         .arg(common - right)));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(GuessCheckTest)
#include "tst_guess_check.moc"
