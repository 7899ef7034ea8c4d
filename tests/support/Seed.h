#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

// A random test's seed: from the test's name, so that a failure reruns the
// same cases, or from CURVANEL_SEED, which picks another run.
inline uint32_t Seed(const std::string& name)
{
    const char* seedText = std::getenv("CURVANEL_SEED");
    return seedText != nullptr ? static_cast<uint32_t>(std::strtoul(seedText, nullptr, 10))
                               : static_cast<uint32_t>(std::hash<std::string>{}(name));
}
