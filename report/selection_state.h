#pragma once
// What the sonographer has ticked and picked: per examination region a
// ticked flag and the codes of the picked diseases, in the order they were
// marked, each code at most once.

#include <QString>

#include <array>

namespace report {

struct RegionState {
    bool ticked = false; // examined; with empty codes it means normal
    QString codes;       // disease codes of the region's list
};

struct SelectionState {
    // Regions 1..34 and a spare slot 35 that no region uses; index 0 is unused.
    static constexpr int SlotCount = 35;

    std::array<RegionState, SlotCount + 1> slots{};

    RegionState& operator[](int number) { return slots.at(std::size_t(number)); }
    const RegionState& operator[](int number) const { return slots.at(std::size_t(number)); }

    void clear() { slots = {}; }
};

} // namespace report
