// The evaluation of a guess: worked examples, and the counting rule over many random codes.
#include <QtTest>

#include <random>

#include "fake_host.h"

using namespace arvuri;
using arvuri::testing::codes;

namespace {

GameState stateWith(const std::vector<int>& code, const std::vector<int>& guess, int row = 0) {
    GameState state;
    state.lastSlot = static_cast<std::int16_t>(code.size() - 1);
    state.currentRow = static_cast<std::int16_t>(row);
    for (std::size_t k = 0; k < code.size(); ++k) {
        state.secretCode[k] = static_cast<std::int16_t>(code[k]);
        state.guessBoard[row * kSlotsPerRow + k] = static_cast<std::int16_t>(guess[k]);
    }
    return state;
}

}  // namespace

class GuessCheckTest : public QObject {
    Q_OBJECT
private slots:
    void examples_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("guess");
        QTest::addColumn<int>("score");
        QTest::newRow("5 5 / 5 0") << "5 5"
                                   << "5 0" << 10;
        QTest::newRow("5 5 / 0 5") << "5 5"
                                   << "0 5" << 10;
        QTest::newRow("5 5 / 3 5") << "5 5"
                                   << "3 5" << 10;
        QTest::newRow("5 5 / 5 5 solves") << "5 5"
                                          << "5 5" << 20;
        QTest::newRow("all misplaced") << "1 2 3"
                                       << "3 1 2" << 3;
        QTest::newRow("surplus guess pattern") << "1 1 2 3"
                                               << "1 2 1 1" << 12;
        QTest::newRow("no stray wrong places") << "4 4 4 4"
                                               << "4 4 1 1" << 20;
        QTest::newRow("one of many repeats") << "0 1 2 3 4 5 6 7"
                                             << "7 7 7 7 7 7 7 0" << 2;
    }
    void examples() {
        QFETCH(QString, code);
        QFETCH(QString, guess);
        QFETCH(int, score);
        // Row 3, so the row offset into the board is exercised too.
        const auto state = stateWith(codes(code.toStdString()), codes(guess.toStdString()), 3);
        QCOMPARE(int(evaluateGuess(state)), score);
    }

    void unusedSlotsDoNotCount() {
        auto state = stateWith(codes("2 6"), codes("6 2"));
        state.secretCode[2] = 6;  // drawn but beyond the code length
        state.guessBoard[2] = 6;
        QCOMPARE(int(evaluateGuess(state)), 2);
    }

    // 10 x R + W, where W counts the pattern matches beyond the right places.
    void matchesCountingRule() {
        std::mt19937 random(20261212);
        std::uniform_int_distribution<int> pattern(0, 7);
        for (int length = 2; length <= 8; ++length) {
            for (int round = 0; round < 2000; ++round) {
                std::vector<int> code(length), guess(length);
                for (int k = 0; k < length; ++k) {
                    code[k] = pattern(random);
                    guess[k] = pattern(random);
                }
                int right = 0, common = 0;
                for (int k = 0; k < length; ++k) right += code[k] == guess[k];
                for (int p = 0; p < 8; ++p) {
                    common += std::min(std::count(code.begin(), code.end(), p),
                                       std::count(guess.begin(), guess.end(), p));
                }
                const int expected = 10 * right + (common - right);
                const int row = round % 8;
                const int actual = evaluateGuess(stateWith(code, guess, row));
                if (actual != expected) {
                    QFAIL(qPrintable(QStringLiteral("length %1, round %2: %3 instead of %4")
                                         .arg(length)
                                         .arg(round)
                                         .arg(actual)
                                         .arg(expected)));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(GuessCheckTest)
#include "tst_guess_check.moc"
