// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>

// The paths a signal's (or a console event's) handler removes, in fixed
// storage: the handler reads nothing half-changed and allocates nothing.
// `Char` is the system's character of paths, `Length` its longest path.
template<typename Char, std::size_t Length>
class CleanupSlots
{
public:
    // The slot taken, or -1 when the path is too long or all are taken.
    int add(const Char *path, std::size_t length, bool folder)
    {
        if (length >= Length)
            return -1;
        for (int i = 0; i < int(std::size(m_slots)); ++i) {
            int expected = Free;
            if (!m_slots[i].state.compare_exchange_strong(expected, Filling))
                continue;
            std::copy(path, path + length, m_slots[i].path);
            m_slots[i].path[length] = Char(0);
            m_slots[i].state.store(folder ? Folder : File);
            return i;
        }
        return -1;
    }

    void release(int slot)
    {
        if (slot >= 0)
            m_slots[slot].state.store(Free);
    }

    // The files first, then the folders, which are empty only then.
    template<typename RemoveFile, typename RemoveFolder>
    void removeAll(RemoveFile removeFile, RemoveFolder removeFolder)
    {
        for (Slot &slot : m_slots) {
            if (slot.state.load() == File)
                removeFile(slot.path);
        }
        for (Slot &slot : m_slots) {
            if (slot.state.load() == Folder)
                removeFolder(slot.path);
        }
    }

private:
    enum State { Free, Filling, File, Folder };
    struct Slot
    {
        std::atomic<int> state{Free};
        Char path[Length]{};
    };
    Slot m_slots[32];
};
