#pragma once

#include <array>
#include <functional>

// The colours of the factory status label while it waits for a disk: red, green and
// blue each walk by their own step between 0 and 255; at either end a component stops
// there and takes a new random step (0..29) back the other way. A step of 0 keeps that
// component still from then on.
class StatusColourCycle
{
public:
    // Gives a non-negative number; the step taken is its remainder by 30.
    using RandomSource = std::function<int()>;

    explicit StatusColourCycle(RandomSource random = {});

    // One tick: red, then green, then blue.
    void Step();

    int Red() const { return m_value[0]; }
    int Green() const { return m_value[1]; }
    int Blue() const { return m_value[2]; }
    const std::array<int, 3> &Values() const { return m_value; }
    const std::array<int, 3> &Steps() const { return m_step; }

private:
    RandomSource m_random;
    std::array<int, 3> m_value{0, 0, 0};
    std::array<int, 3> m_step{1, 3, 5};
};
