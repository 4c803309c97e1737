// A process-wide switch of the drawing code: on unless the environment
// variable it is named after reads "0" when first asked; tests turn it off
// and on again.
#pragma once

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace polyfold::detail {

class ProcessSwitch {
public:
    explicit ProcessSwitch(const char* variable)
    {
        const char* text = std::getenv(variable);
        on_.store(!(text && std::string_view(text) == "0"), std::memory_order_relaxed);
    }

    void set(bool on) { on_.store(on, std::memory_order_relaxed); }
    bool on() const { return on_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> on_{true};
};

} // namespace polyfold::detail
