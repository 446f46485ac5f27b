/*
 * Walks the three components by their steps. At a bound, a component is clamped and takes a new
 * step from the random source, which defaults to std::rand.
 */
#include "ui/factory/StatusColourCycle.h"

#include <cstdlib>

StatusColourCycle::StatusColourCycle(RandomSource random) : m_random(std::move(random))
{
    if (!m_random)
        m_random = [] { return std::rand(); };
}

void StatusColourCycle::Step()
{
    for (std::size_t i = 0; i < m_value.size(); ++i) {
        m_value[i] += m_step[i];
        if (m_value[i] < 0) {
            m_value[i] = 0;
            m_step[i] = m_random() % 30;
        } else if (m_value[i] > 255) {
            m_value[i] = 255;
            // For example, 250 + 10 = 260 clamps to 255.
            m_step[i] = -(m_random() % 30);
        }
    }
}
