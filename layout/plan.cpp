// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/layout.h"
#include "layout/packing.h"

#include <algorithm>
#include <numeric>

namespace {

using Layout::LengthCount;

// First fit over the open panels: a tree of the longest piece each panel
// could still take, so that the first panel to take a piece is found in
// log n steps rather than by a walk over all of them.
class FirstFitTree
{
public:
    int size() const { return m_bins; }

    // The first panel that takes a piece this long; -1 when none does.
    int first(int length) const
    {
        if (m_bins == 0 || m_tree[1] < length)
            return -1;
        std::size_t node = 1;
        while (node < m_leaves)
            node = m_tree[2 * node] >= length ? 2 * node : 2 * node + 1;
        return int(node - m_leaves);
    }

    int add(int capacity)
    {
        if (std::size_t(m_bins) == m_leaves)
            grow();
        set(m_bins, capacity);
        return m_bins++;
    }

    void set(int bin, int capacity)
    {
        std::size_t node = m_leaves + std::size_t(bin);
        m_tree[node] = capacity;
        for (node /= 2; node >= 1; node /= 2) {
            const int larger = std::max(m_tree[2 * node], m_tree[2 * node + 1]);
            if (m_tree[node] == larger)
                break; // nor does anything above it change
            m_tree[node] = larger;
        }
    }

private:
    void grow()
    {
        const std::size_t leaves = std::max<std::size_t>(64, 2 * m_leaves);
        std::vector<int> tree(2 * leaves, -1);
        for (std::size_t i = 0; i < std::size_t(m_bins); ++i)
            tree[leaves + i] = m_tree[m_leaves + i];
        for (std::size_t node = leaves - 1; node >= 1; --node)
            tree[node] = std::max(tree[2 * node], tree[2 * node + 1]);
        m_tree = std::move(tree);
        m_leaves = leaves;
    }

    std::vector<int> m_tree;
    std::size_t m_leaves = 0;
    int m_bins = 0;
};

struct Bin
{
    int left = 0;    // what is left of the stock panel
    int longest = 0; // its first piece, the longest since they come longest first
};

// The longest piece a panel can still take: one that fits in what is left
// and leaves, with the panel's longest piece cut last, an offcut to cut
// that longest from of at least the shortest usable piece.
int capacity(const Bin &bin, int shortestPiece)
{
    if (bin.longest == 0)
        return bin.left;
    return std::max(-1, std::min(bin.left, bin.left + bin.longest - shortestPiece));
}

// Where first fit put some copies of a length: in this panel, so many.
struct Placement
{
    int bin = 0;
    int length = 0;
    std::int64_t copies = 0;
};

// First fit decreasing over lengths in decreasing order, each with its
// count. Copies of one length go to the first panel that takes them for as
// long as it does, which is first fit one piece at a time, in a step per
// panel rather than per piece. A panel that can take not even the shortest
// length stays out of the search.
std::vector<Bin> firstFitDecreasing(const std::vector<LengthCount> &lengths, int panelLength,
                                    int shortestPiece, std::vector<Placement> *placements)
{
    std::vector<Bin> bins;
    if (lengths.empty())
        return bins;
    const int shortestLength = lengths.back().length;
    FirstFitTree tree;
    std::vector<std::size_t> binOfSlot; // the searched panels, in the order they were opened
    for (const LengthCount &entry : lengths) {
        const int length = entry.length;
        std::int64_t left = entry.count;
        // A piece longer than half the panel goes after one at least as long,
        // beside which it never fits: a panel of its own, unsought.
        const bool alone = 2 * std::int64_t(length) > panelLength;
        if (alone && capacity(Bin{panelLength - length, length}, shortestPiece) < shortestLength) {
            // Nothing will join them either: all of them at once.
            for (; left > 0; --left) {
                if (placements)
                    placements->push_back(Placement{int(bins.size()), length, 1});
                bins.push_back(Bin{panelLength - length, length});
            }
            continue;
        }
        while (left > 0) {
            const int slot = alone ? -1 : tree.first(length);
            const std::size_t at = slot < 0 ? bins.size() : binOfSlot[std::size_t(slot)];
            if (slot < 0)
                bins.push_back(Bin{panelLength, 0});
            Bin &bin = bins[at];
            std::int64_t copies = 0;
            if (bin.longest == 0) {
                bin.longest = length;
                bin.left -= length;
                copies = 1;
            }
            const int room = capacity(bin, shortestPiece);
            const std::int64_t more = std::min<std::int64_t>(left - copies,
                                                             room >= length ? room / length : 0);
            bin.left -= int(more * length);
            copies += more;
            left -= copies;
            const int now = capacity(bin, shortestPiece);
            if (slot >= 0) {
                tree.set(slot, now >= shortestLength ? now : -1);
            } else if (now >= shortestLength) {
                tree.add(now);
                binOfSlot.push_back(at);
            }
            if (placements)
                placements->push_back(Placement{int(at), length, copies});
        }
    }
    return bins;
}

std::vector<LengthCount> merged(std::vector<LengthCount> lengths)
{
    std::sort(lengths.begin(), lengths.end(),
              [](const LengthCount &a, const LengthCount &b) { return a.length > b.length; });
    std::vector<LengthCount> runs;
    for (const LengthCount &entry : lengths) {
        if (entry.count <= 0)
            continue;
        if (!runs.empty() && runs.back().length == entry.length)
            runs.back().count += entry.count;
        else
            runs.push_back(entry);
    }
    return runs;
}

} // namespace

bool Layout::fitsOnePanel(const std::vector<int> &lengths, int panelLength, int shortestPiece)
{
    if (lengths.empty())
        return true;
    const std::int64_t sum = std::accumulate(lengths.begin(), lengths.end(), std::int64_t(0));
    const int longest = *std::max_element(lengths.begin(), lengths.end());
    if (sum > panelLength)
        return false;
    return lengths.size() == 1 || panelLength - (sum - longest) >= shortestPiece;
}

int Layout::panelsNeeded(std::vector<LengthCount> lengths, int panelLength, int shortestPiece)
{
    return Packing::panelsNeeded(merged(std::move(lengths)), panelLength, shortestPiece);
}

int Layout::Packing::panelsNeeded(const std::vector<LengthCount> &runs, int panelLength,
                                  int shortestPiece)
{
    return int(firstFitDecreasing(runs, panelLength, shortestPiece, nullptr).size());
}

std::vector<LengthCount> Layout::Packing::combined(const std::vector<LengthCount> &a,
                                                   const std::vector<LengthCount> &b,
                                                   std::int64_t factor)
{
    std::vector<LengthCount> sum;
    sum.reserve(a.size() + b.size());
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        LengthCount next;
        if (j == b.size() || (i < a.size() && a[i].length > b[j].length)) {
            next = a[i++];
        } else if (i == a.size() || b[j].length > a[i].length) {
            next = LengthCount{b[j].length, b[j].count * factor};
            ++j;
        } else {
            next = LengthCount{a[i].length, a[i].count + b[j].count * factor};
            ++i;
            ++j;
        }
        if (next.count > 0)
            sum.push_back(next);
    }
    return sum;
}

Layout::Plan Layout::cut(const std::vector<PlacedPiece> &pieces, int panelLength, int shortestPiece)
{
    // Longest first, ties in the order given.
    std::vector<std::size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return pieces[a].length > pieces[b].length;
    });
    std::vector<LengthCount> lengths;
    for (const std::size_t index : order) {
        if (!lengths.empty() && lengths.back().length == pieces[index].length)
            ++lengths.back().count;
        else
            lengths.push_back(LengthCount{pieces[index].length, 1});
    }
    std::vector<Placement> placements;
    const std::vector<Bin> bins = firstFitDecreasing(lengths, panelLength, shortestPiece, &placements);

    Plan plan;
    plan.panels.resize(bins.size());
    // The placements of a length follow each other, as do its pieces in `order`.
    std::size_t next = 0;
    for (const Placement &placement : placements) {
        std::vector<PlacedPiece> &into = plan.panels[std::size_t(placement.bin)].pieces;
        for (std::int64_t i = 0; i < placement.copies; ++i)
            into.push_back(pieces[order[next++]]);
    }
    for (std::size_t i = 0; i < bins.size(); ++i) {
        StockPanel &panel = plan.panels[i];
        std::stable_sort(
            panel.pieces.begin(), panel.pieces.end(),
            [](const PlacedPiece &a, const PlacedPiece &b) { return a.length < b.length; });
        panel.offcut = bins[i].left;
    }
    for (const PlacedPiece &piece : pieces)
        plan.pieceLength += piece.length;
    plan.bound = int((plan.pieceLength + panelLength - 1) / panelLength);
    return plan;
}
