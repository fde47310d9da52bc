// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/layout.h"

#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>

using namespace Layout;

namespace {

constexpr int kPanel = 3000;
constexpr int kWidth = 226;
constexpr int kShortest = 300;

OpeningInput placed(int width, int height, int x, int y)
{
    return OpeningInput{width, height, Position{x, y}, 1};
}

HouseInput houseOf(std::vector<FacadeInput> facades, int panel = kPanel, int shortest = kShortest)
{
    return HouseInput{std::move(facades), panel, kWidth, shortest};
}

std::vector<int> lengthsOf(const Plan &plan)
{
    std::vector<int> lengths;
    for (const StockPanel &panel : plan.panels) {
        for (const PlacedPiece &piece : panel.pieces)
            lengths.push_back(piece.length);
    }
    return lengths;
}

// The fewest panels these pieces can be cut from under the same rule, by
// dynamic programming over how many of each distinct length are left: a
// panel holds the longest piece left and as much more as it can (any plan
// can be made so, since fewer pieces always still fit a panel).
class Optimum
{
public:
    Optimum(const std::vector<int> &lengths, int panel, int shortest)
        : m_panel(panel)
        , m_shortest(shortest)
    {
        std::map<int, int, std::greater<>> counts;
        for (const int length : lengths)
            ++counts[length];
        for (const auto &[length, count] : counts) {
            m_lengths.push_back(length);
            m_counts.push_back(count);
        }
        m_radix.resize(m_counts.size());
        std::int64_t states = 1;
        for (std::size_t i = 0; i < m_counts.size(); ++i) {
            m_radix[i] = states;
            states *= m_counts[i] + 1;
        }
        m_states = states;
        m_memo.assign(std::size_t(states), -1);
    }

    std::int64_t states() const { return m_states; }

    int panels() { return solve(m_counts); }

private:
    std::int64_t key(const std::vector<int> &left) const
    {
        std::int64_t k = 0;
        for (std::size_t i = 0; i < left.size(); ++i)
            k += left[i] * m_radix[i];
        return k;
    }

    int solve(const std::vector<int> &left)
    {
        const auto first = std::find_if(left.begin(), left.end(), [](int n) { return n > 0; });
        if (first == left.end())
            return 0;
        const std::int64_t k = key(left);
        if (m_memo[std::size_t(k)] >= 0)
            return m_memo[std::size_t(k)];
        const std::size_t longest = std::size_t(first - left.begin());
        std::vector<int> rest = left;
        --rest[longest];
        std::vector<int> taken;
        int best = std::numeric_limits<int>::max();
        fill(rest, longest, m_lengths[longest], m_lengths[longest], best);
        m_memo[std::size_t(k)] = best;
        return best;
    }

    // Adds to a panel holding `sum` (its longest `longest`) pieces of index
    // `from` on, each choice that cannot take one more piece solved further.
    void fill(std::vector<int> &rest, std::size_t from, int sum, int longest, int &best)
    {
        bool extended = false;
        for (std::size_t i = from; i < rest.size(); ++i) {
            if (rest[i] == 0)
                continue;
            const int length = m_lengths[i];
            if (sum + length > m_panel || m_panel - sum + longest < m_shortest + length)
                continue;
            extended = true;
            --rest[i];
            fill(rest, i, sum + length, longest, best);
            ++rest[i];
        }
        if (!extended)
            best = std::min(best, 1 + solve(rest));
    }

    int m_panel;
    int m_shortest;
    std::vector<int> m_lengths; // longest first
    std::vector<int> m_counts;
    std::vector<std::int64_t> m_radix;
    std::int64_t m_states = 0;
    std::vector<int> m_memo;
};

// A fixed sequence, the same on every run and every machine.
class Sequence
{
public:
    explicit Sequence(std::uint32_t seed)
        : m_state(seed)
    {}
    int next(int from, int to) // inclusive
    {
        m_state = m_state * 1664525u + 1013904223u;
        return from + int((m_state >> 8) % std::uint32_t(to - from + 1));
    }

private:
    std::uint32_t m_state;
};

} // namespace

struct Expected
{
    int courses = 0;
    std::vector<int> lines;
    std::vector<int> strips;
    std::vector<PieceCount> pieces;
    int panels = 0;
    int bound = 0;
    int fresh = 0;
    Joints joints = Joints::FromLeft;
};
Q_DECLARE_METATYPE(FacadeInput)
Q_DECLARE_METATYPE(Expected)

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void handWorked_data();
    void handWorked();
    void coursesTileTheOutline();
    void unplacedOpeningsRunThroughAsAnUpperBound();
    void panelRuleOfTheShortestPiece_data();
    void panelRuleOfTheShortestPiece();
    void sampleHouseBeatsFreshPanels();
    void planAgainstTheOptimum();
    void noFacadeBetterWithOtherJoints();
    void neverMoreThanFreshPanels();
    void tooManyPiecesIsRefused();
};

void TestLayout::handWorked_data()
{
    QTest::addColumn<FacadeInput>("facade");
    QTest::addColumn<Expected>("expected");

    // 14 courses of 3000, 3000, 3000, 1500: two remainders to a panel. The
    // right's mirror ties and the left stays.
    QTest::newRow("plain wall 10,5 × 3")
        << FacadeInput{10500, 3000, 0, 1, {}}
        << Expected{14, {3000, 6000, 9000}, {3000, 3000, 3000}, {{3000, 42}, {1500, 14}}, 49, 49,
                    56, Joints::FromLeft};
    // No line; two courses to a panel, the offcut of the first serving the next.
    QTest::newRow("narrower than a panel")
        << FacadeInput{1400, 1000, 0, 1, {}}
        << Expected{5, {}, {}, {{1400, 5}}, 3, 3, 5, Joints::FromLeft};
    // The three kinds are one line at 3000.
    QTest::newRow("exactly two panels")
        << FacadeInput{6000, 2000, 0, 1, {}}
        << Expected{9, {3000}, {2000}, {{3000, 18}}, 18, 18, 18, Joints::FromLeft};
    // Courses 5–8 start at 1130, 1356, 1582, 1808 over the eaves at 1000 and
    // run 260–3740, 712–3288, 1164–2836, 1616–2384; equal parts would take 13.
    QTest::newRow("gable 4 × 1 + 1")
        << FacadeInput{4000, 1000, 1000, 1, {}}
        << Expected{
               9,
               {3000},
               {1500},
               {{3000, 5}, {2740, 1}, {2288, 1}, {1672, 1}, {1000, 5}, {768, 1}, {740, 1}, {288, 1}},
               10,
               10,
               15,
               Joints::FromLeft};
    // The door takes courses 0–8 out at 500–1400, the window courses 4–8 at
    // 2400–3600 (course 3 and 9 are only notched); the line at 3000 crosses
    // the window, so its strip is 2600 − 1200.
    QTest::newRow("placed window and door")
        << FacadeInput{6000, 2600, 0, 1, {placed(900, 2100, 500, 0), placed(1200, 1200, 2400, 900)}}
        << Expected{12, {3000}, {1400}, {{3000, 10}, {2400, 5}, {1600, 4}, {1000, 5}, {500, 9}},
                    20, 20,     24,     Joints::FromLeft};
}

void TestLayout::handWorked()
{
    QFETCH(FacadeInput, facade);
    QFETCH(Expected, expected);

    const HouseLayout house = lay(houseOf({facade}));
    QCOMPARE(house.status, Status::Done);
    QCOMPARE(house.facades.size(), std::size_t(1));
    const FacadeLayout &layout = house.facades.front();
    QCOMPARE(int(layout.courses.size()), expected.courses);
    QCOMPARE(layout.joints, expected.joints);
    QCOMPARE(layout.lines, expected.lines);
    QCOMPARE(layout.stripLengths, expected.strips);
    QCOMPARE(layout.pieces, expected.pieces);
    QCOMPARE(layout.upperBound, false);
    QCOMPARE(layout.freshPanels, expected.fresh);
    QCOMPARE(house.plan.count(), expected.panels);
    QCOMPARE(house.plan.bound, expected.bound);
    QCOMPARE(house.plan.freshPanels, expected.fresh);

    // Every piece is in the plan once, and every panel obeys the rule.
    std::vector<int> planned = lengthsOf(house.plan);
    std::vector<int> laid;
    for (const PieceCount &piece : layout.pieces)
        laid.insert(laid.end(), std::size_t(piece.count), piece.length);
    std::sort(planned.begin(), planned.end(), std::greater<>());
    QCOMPARE(planned, laid);
    for (const StockPanel &panel : house.plan.panels) {
        std::vector<int> lengths;
        int previous = 0;
        for (const PlacedPiece &piece : panel.pieces) {
            QVERIFY(piece.length >= previous); // the order to cut them in
            previous = piece.length;
            lengths.push_back(piece.length);
        }
        QVERIFY(fitsOnePanel(lengths, kPanel, kShortest));
        QCOMPARE(panel.offcut, kPanel - std::accumulate(lengths.begin(), lengths.end(), 0));
    }
    // The waste: the stock less the wall it clads.
    double clad = double(facade.width) * facade.eaves + double(facade.width) * facade.gable / 2;
    for (const OpeningInput &opening : facade.openings)
        clad -= double(opening.width) * opening.height;
    const double stock = double(expected.panels) * kPanel * kWidth;
    QCOMPARE(house.plan.wasteArea, (stock - clad) / 1e6);
    QCOMPARE(house.plan.wastePercent, (stock - clad) / stock * 100);
}

void TestLayout::coursesTileTheOutline()
{
    // A gable, two placed openings on it and the line crossing one: the
    // courses stack from the base to the apex, each at the outline's width at
    // its lower edge, its pieces between the lines and outside the openings.
    const FacadeInput facade{
        7300, 2700, 1900, 1, {placed(1000, 1300, 800, 900), placed(1200, 1100, 2500, 2800)}};
    const FacadeLayout layout = layFacade(facade, Joints::FromRight, kPanel, kWidth, kShortest);
    QCOMPARE(layout.lines, (std::vector<int>{1300, 4300}));
    QCOMPARE(int(layout.courses.size()), (4600 + kWidth - 1) / kWidth);
    int bottom = 0;
    for (const Course &course : layout.courses) {
        QCOMPARE(course.bottom, bottom);
        bottom += kWidth;
        QCOMPARE(course.height, std::min(kWidth, 4600 - course.bottom));
        // The run at the lower edge: x where the slope is at that height.
        const double inset = course.bottom <= 2700 ? 0 : 7300.0 * (course.bottom - 2700) / 3800;
        QVERIFY(course.left <= inset && inset < course.left + 1);
        QCOMPARE(course.right, 7300 - course.left);
        int at = course.left;
        for (const Cut &piece : course.pieces) {
            QVERIFY(piece.length > 0 && piece.length <= kPanel);
            QVERIFY(piece.x >= at);
            at = piece.x + piece.length;
            QVERIFY(at <= course.right);
        }
    }
    // Course 4 (904–1130) is wholly beside the first opening; course 3 (678–904) only notched.
    QCOMPARE(layout.courses[3].pieces, (std::vector<Cut>{{0, 1300}, {1300, 3000}, {4300, 3000}}));
    QCOMPARE(layout.courses[4].pieces, (std::vector<Cut>{{0, 800}, {1800, 2500}, {4300, 3000}}));
    // The strips: the height at the line, less the opening the line crosses.
    const int at1300 = 2700 + int((1900LL * 2600 + 3650) / 7300);
    QCOMPARE(layout.stripLengths,
             (std::vector<int>{at1300 - 1300, 2700 + int((1900LL * 6000 + 3650) / 7300)}));
}

void TestLayout::unplacedOpeningsRunThroughAsAnUpperBound()
{
    FacadeInput plain{5000, 2000, 0, 2, {}};
    FacadeInput withWindows = plain;
    withWindows.openings.push_back(OpeningInput{1200, 1400, std::nullopt, 3});
    const HouseLayout a = lay(houseOf({plain}));
    const HouseLayout b = lay(houseOf({withWindows}));
    QCOMPARE(a.facades[0].upperBound, false);
    QCOMPARE(b.facades[0].upperBound, true);
    QCOMPARE(b.facades[0].pieces, a.facades[0].pieces);
    QCOMPARE(b.plan.count(), a.plan.count());
    // The openings are cut out on site: what they take is waste.
    QCOMPARE(b.plan.wasteArea - a.plan.wasteArea, 2 * 3 * 1.2 * 1.4);
}

void TestLayout::panelRuleOfTheShortestPiece_data()
{
    QTest::addColumn<std::vector<int>>("lengths");
    QTest::addColumn<int>("shortest");
    QTest::addColumn<bool>("fits");
    QTest::newRow("one piece") << std::vector<int>{3000} << 300 << true;
    QTest::newRow("too long") << std::vector<int>{2000, 1001} << 300 << false;
    QTest::newRow("exactly the panel") << std::vector<int>{2000, 1000} << 300 << true;
    // Cut 100 and 150 first, then 200 from an offcut of 2750.
    QTest::newRow("short ones, the longest last") << std::vector<int>{100, 200, 150} << 300 << true;
    // 2800 of short pieces: the last is cut from an offcut of 3000 − 2600 = 400.
    QTest::newRow("offcut just long enough")
        << std::vector<int>{200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200}
        << 400 << true;
    QTest::newRow("offcut just too short")
        << std::vector<int>{200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200}
        << 401 << false;
}

void TestLayout::panelRuleOfTheShortestPiece()
{
    QFETCH(std::vector<int>, lengths);
    QFETCH(int, shortest);
    QFETCH(bool, fits);
    QCOMPARE(fitsOnePanel(lengths, kPanel, shortest), fits);
    // The plan agrees: one panel exactly when the rule says so.
    std::vector<PlacedPiece> pieces;
    for (const int length : lengths)
        pieces.push_back(PlacedPiece{length, 0, 0, 0, 0});
    QCOMPARE(cut(pieces, kPanel, shortest).count() == 1, fits);
}

void TestLayout::sampleHouseBeatsFreshPanels()
{
    // Two 10,5 × 3 walls and two 8 m gable walls, 3 m to the eaves and a 2,5 m
    // gable: 238 panels laid fresh for every course, 194 by the area.
    const HouseLayout house = lay(
        houseOf({FacadeInput{10500, 3000, 0, 2, {}}, FacadeInput{8000, 3000, 2500, 2, {}}}));
    QCOMPARE(house.plan.freshPanels, 238);
    QCOMPARE(int(house.facades[1].courses.size()), 25);
    QVERIFY(house.plan.count() >= house.plan.bound);
    QVERIFY(house.plan.count() < 238);
    qInfo("the sample house: %d panels, bound %d, fresh %d, waste %.2f m² (%.1f %%)",
          house.plan.count(), house.plan.bound, house.plan.freshPanels, house.plan.wasteArea,
          house.plan.wastePercent);
}

void TestLayout::planAgainstTheOptimum()
{
    // Small houses from a fixed sequence, of up to a few dozen pieces and
    // few enough distinct lengths for the optimum to be found outright.
    Sequence sequence(20270105);
    int houses = 0;
    int worst = 0;
    int above = 0; // houses whose optimum is above the bound
    for (int attempt = 0; attempt < 4000 && houses < 150; ++attempt) {
        const int panel = std::vector<int>{2000, 2500, 3000, 3500,
                                           6000}[std::size_t(sequence.next(0, 4))];
        const int shortest = sequence.next(0, 3) * 200;
        std::vector<FacadeInput> facades;
        const int walls = sequence.next(1, 3);
        for (int f = 0; f < walls; ++f) {
            FacadeInput facade;
            facade.width = sequence.next(5, 90) * 100;
            facade.eaves = sequence.next(3, 12) * 100;
            facade.gable = sequence.next(0, 2) == 0 ? sequence.next(2, 8) * 100 : 0;
            facade.count = sequence.next(1, 2);
            if (sequence.next(0, 2) == 0 && facade.width > 1500) {
                facade.openings.push_back(placed(sequence.next(6, 12) * 100, facade.eaves / 2,
                                                 sequence.next(1, facade.width / 100 - 13) * 100, 0));
            }
            facades.push_back(facade);
        }
        const HouseLayout house = lay(houseOf(facades, panel, shortest));
        const std::vector<int> lengths = lengthsOf(house.plan);
        if (lengths.size() > 48)
            continue;
        Optimum optimum(lengths, panel, shortest);
        if (optimum.states() > 300000)
            continue;
        ++houses;
        const int best = optimum.panels();
        const Plan &plan = house.plan;
        const QByteArray where = "house " + QByteArray::number(attempt) + ", panel "
                                 + QByteArray::number(panel) + ", shortest "
                                 + QByteArray::number(shortest);
        QVERIFY2(best >= plan.bound, where);
        QVERIFY2(plan.count() >= best, where);
        QVERIFY2(plan.count() <= plan.freshPanels, where);
        QVERIFY2(plan.count() <= best + 1, where);
        worst = std::max(worst, plan.count() - best);
        above += best > plan.bound;
    }
    QVERIFY(houses >= 100);
    qInfo("%d houses, %d with the optimum above the bound; the worst gap: %d panel(s)", houses,
          above, worst);
}

void TestLayout::noFacadeBetterWithOtherJoints()
{
    // Each house's panels with the joints of one facade changed, worked out
    // from the parts: none needs fewer than the chosen ones, nor as many
    // with shorter joint strips.
    Sequence sequence(4242);
    int changedKinds = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        const int panel = sequence.next(0, 1) == 0 ? 3000 : 4000;
        std::vector<FacadeInput> facades;
        const int walls = sequence.next(2, 4);
        for (int f = 0; f < walls; ++f) {
            FacadeInput facade{
                sequence.next(20, 140) * 100, sequence.next(10, 30) * 100, 0, sequence.next(1, 2), {}};
            if (sequence.next(0, 1) == 0)
                facade.gable = sequence.next(5, 30) * 100;
            for (int k = sequence.next(0, 2); k > 0; --k) {
                const int w = sequence.next(5, 15) * 100;
                facade.openings.push_back(placed(w, facade.eaves / 2,
                                                 sequence.next(0, (facade.width - w) / 100) * 100,
                                                 k == 1 ? 0 : facade.eaves / 3));
            }
            // Two openings that overlap would be refused before the layout.
            if (facade.openings.size() == 2) {
                const OpeningInput &a = facade.openings[0];
                const OpeningInput &b = facade.openings[1];
                if (a.at->x < b.at->x + b.width && b.at->x < a.at->x + a.width)
                    facade.openings.pop_back();
            }
            facades.push_back(facade);
        }
        const HouseInput input = houseOf(facades, panel);
        const HouseLayout house = lay(input);
        const auto panelsWith = [&](const std::vector<Joints> &joints, std::int64_t *strips) {
            std::vector<PlacedPiece> pieces;
            int fresh = 0;
            *strips = 0;
            for (std::size_t f = 0; f < facades.size(); ++f) {
                const FacadeLayout layout = layFacade(facades[f], joints[f], panel, kWidth, kShortest);
                fresh += layout.freshPanels * facades[f].count;
                for (const int strip : layout.stripLengths)
                    *strips += std::int64_t(strip) * facades[f].count;
                for (const PieceCount &piece : layout.pieces) {
                    for (int i = 0; i < piece.count * facades[f].count; ++i)
                        pieces.push_back(PlacedPiece{piece.length, int(f), 0, 0, 0});
                }
            }
            return std::min(cut(pieces, panel, kShortest).count(), fresh);
        };
        std::vector<Joints> chosen;
        for (const FacadeLayout &layout : house.facades) {
            chosen.push_back(layout.joints);
            changedKinds += layout.joints != Joints::FromLeft;
        }
        std::int64_t chosenStrips = 0;
        QCOMPARE(panelsWith(chosen, &chosenStrips), house.plan.count());
        for (std::size_t f = 0; f < facades.size(); ++f) {
            for (const Joints other : {Joints::FromLeft, Joints::FromRight, Joints::Equal}) {
                if (jointLines(facades[f].width, panel, other) == house.facades[f].lines)
                    continue;
                std::vector<Joints> joints = chosen;
                joints[f] = other;
                std::int64_t strips = 0;
                const int panels = panelsWith(joints, &strips);
                QVERIFY2(panels > house.plan.count()
                             || (panels == house.plan.count() && strips >= chosenStrips),
                         QByteArray::number(attempt));
            }
        }
    }
    // Not every house keeps full panels from the left.
    QVERIFY(changedKinds > 0);
}

void TestLayout::neverMoreThanFreshPanels()
{
    // Two walls 11,7 × 0,8 with openings in the first course, in equal
    // parts of 3900 for panels of 4600: the first course's pieces 1500,
    // 1000, 2100, 600 and 3900 take two panels of their own, the three 3900
    // of each other course three: 11 a wall. First fit over both walls puts
    // the two 2100 in one panel, the 1500 and a 1000 in another and needs a
    // third for the last 1000: 23. lay() would not choose these joints; the
    // plan of them still takes no more than 22.
    const FacadeInput facade{
        11700, 800, 0, 2, {placed(1400, 400, 1500, 0), placed(1200, 400, 6000, 0)}};
    const HouseInput house = houseOf({facade}, 4600, 100);
    const FacadeLayout equal = layFacade(facade, Joints::Equal, 4600, kWidth, 100);
    QCOMPARE(equal.freshPanels, 11);
    std::vector<PlacedPiece> pieces;
    for (const PieceCount &piece : equal.pieces)
        pieces.insert(pieces.end(), std::size_t(2 * piece.count),
                      PlacedPiece{piece.length, 0, 0, 0, 0});
    QCOMPARE(cut(pieces, 4600, 100).count(), 23);
    const Plan plan = planOf(house, {equal});
    QCOMPARE(plan.count(), 22);
    QCOMPARE(plan.freshPanels, 22);
    // Each panel's pieces from one course of one wall.
    for (const StockPanel &panel : plan.panels) {
        for (const PlacedPiece &piece : panel.pieces) {
            QCOMPARE(piece.course, panel.pieces.front().course);
            QCOMPARE(piece.wall, panel.pieces.front().wall);
        }
    }
    QVERIFY(lay(house).plan.count() < 22);
}

void TestLayout::tooManyPiecesIsRefused()
{
    const HouseLayout house = lay(houseOf({FacadeInput{100000, 100000, 0, 1, {}}}, 1));
    QCOMPARE(house.status, Status::TooManyPieces);
    QVERIFY(house.facades.empty());
    QVERIFY(house.plan.panels.empty());
}

QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
